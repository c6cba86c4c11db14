#pragma once
// Test helpers for the windows: modal questions answered from a script instead of a user, timers
// driven instead of waited for.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/block_runner.h"
#include "core/module1.h"
#include "shell/form_builder.h"
#include "shell/prog.h"
#include "shell/run_helper.h"
#include "shell/seams.h"
#include "shell/stats.h"
#include "thread_count.h"

// While alive, alerts, message boxes and file choosers answer from seams::script().
struct ScriptedUi {
    ScriptedUi() {
        seams::resetScript();
        seams::script().active = true;
    }
    ~ScriptedUi() {
        seams::resetScript();
        seams::setControlKeyOverride({});
    }
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;
};

// How a widget answered each step of a drag of text onto it: the action it took, or IgnoreAction.
struct DragAnswers {
    Qt::DropAction enter;
    Qt::DropAction move;
    Qt::DropAction drop;
};

// Drags text onto a widget, moves it there and drops it, as a drag from another program arrives,
// with the actions its source allows; Shift asks for a move where the source allows one. In a real
// drag no step after a refused one reaches the widget; here a drag of "1", which it takes, makes it
// the target again first, so that every answer is the widget's own.
inline DragAnswers dragText(QWidget* target, const QString& text, Qt::DropActions possible,
                            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const auto answer = [](const QDropEvent& event) {
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    };
    const auto retarget = [target] {
        QMimeData one;
        one.setText("1");
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &one, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
    };
    QMimeData dragged;
    dragged.setText(text);
    DragAnswers answers{};
    QDragEnterEvent enter(QPoint(5, 5), possible, &dragged, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &enter);
    answers.enter = answer(enter);
    if (!enter.isAccepted()) {
        retarget();
    }
    QDragMoveEvent move(QPoint(5, 5), possible, &dragged, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &move);
    answers.move = answer(move);
    if (!move.isAccepted()) {
        retarget();
    }
    QDropEvent drop(QPointF(5, 5), possible, &dragged, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &drop);
    answers.drop = answer(drop);
    return answers;
}

// Drags text onto a widget and drops it there, as a drop from another program arrives.
inline void dropText(QWidget* target, const QString& text) {
    dragText(target, text, Qt::CopyAction);
}

// Whether a field shows a text whole, which it is given (so use it on fields whose text change
// runs no handler). In the field's font the text fits inside the frame and the text margins, less
// the 2 pixels QLineEdit keeps inside them on either side and a pixel for the caret; and with the
// caret at its end the text starts where it starts with the caret at its start, not scrolled.
inline testing::AssertionResult showsWhole(QLineEdit* field, const QString& text) {
    const int room = fieldTextRoom(field);
    const int advance = field->fontMetrics().horizontalAdvance(text);
    if (advance + 1 > room) {
        return testing::AssertionFailure()
               << field->objectName().toStdString() << " has " << room << " pixels for \""
               << text.toStdString() << "\", " << advance << " wide";
    }
    field->setText(text);
    field->setCursorPosition(0);
    field->grab();  // painting sets the scroll
    const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    field->setSelection(0, static_cast<int>(text.size()));  // the caret at the end
    field->grab();
    const int startNow = field->inputMethodQuery(Qt::ImAnchorRectangle).toRect().left();
    if (startNow != start) {
        return testing::AssertionFailure()
               << field->objectName().toStdString() << " scrolls \"" << text.toStdString()
               << "\" by " << start - startNow << " pixels";
    }
    return testing::AssertionSuccess();
}

// Expects every field of a window to show its present text whole, and each named field the given
// texts as well (the cap of its count, the estimates written into it).
inline void expectFieldsShowWhole(QWidget* window,
                                  const std::vector<std::pair<const char*, QStringList>>& wider) {
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        EXPECT_TRUE(showsWhole(field, field->text()));
    }
    for (const auto& [name, texts] : wider) {
        auto* field = window->findChild<QLineEdit*>(name);
        ASSERT_NE(field, nullptr) << name;
        for (const QString& text : texts) {
            EXPECT_TRUE(showsWhole(field, text));
        }
    }
}

// Whether a control stands at its design box: exactly, or, for a caption that needed more room in
// this machine's face than its box gives, on the same line and holding the part of the design box
// that shows in the window, never beyond the window.
inline testing::AssertionResult atDesignBox(const QWidget* control, const QRect& design) {
    const QRect box = control->geometry();
    if (box == design) {
        return testing::AssertionSuccess();
    }
    const bool captioned = qobject_cast<const QLabel*>(control) != nullptr ||
                           (qobject_cast<const QAbstractButton*>(control) != nullptr &&
                            qobject_cast<const QPushButton*>(control) == nullptr);
    const QRect window = control->parentWidget()->rect();
    if (captioned && box.top() == design.top() && box.height() == design.height() &&
        box.contains(design & window) && window.contains(box)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << control->objectName().toStdString() << " is at (" << box.x() << ", " << box.y()
           << ") " << box.width() << " x " << box.height() << ", designed at (" << design.x()
           << ", " << design.y() << ") " << design.width() << " x " << design.height();
}

// A lag autocorrelation estimate of each sign, as the dialogs write them.
inline const QStringList estimateTexts = {"0.7044596", "-0.7044596"};

// Fires a running timer now, through its own timeout signal, as if its interval had passed; a
// timer that is not running (a single shot that fired already) is left alone.
inline void fireTimer(QTimer* timer) {
    if (timer->isActive()) {
        QTimerEvent due(timer->timerId());
        QCoreApplication::sendEvent(timer, &due);
    }
}

// While alive, a run polls the Control key and shows its count on every iteration, as the rules of
// the runs are written; the design interval comes back afterwards.
class EveryIterationPolls {
  public:
    EveryIterationPolls() : design_(RunHelper::pollInterval()) {
        RunHelper::setPollInterval(std::chrono::nanoseconds{0});
    }
    ~EveryIterationPolls() { RunHelper::setPollInterval(design_); }
    EveryIterationPolls(const EveryIterationPolls&) = delete;
    EveryIterationPolls& operator=(const EveryIterationPolls&) = delete;

  private:
    std::chrono::nanoseconds design_;
};

// Closes what a run leaves up: the output window (its text counted as saved, so closing asks
// nothing) and the progress window, both deleted at once.
inline void closeRunWindows() {
    if (stats* window = stats::existing()) {
        Module1::outputsaved = true;
        window->PushButton3_Action();
    }
    if (prog* window = prog::existing()) {
        window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// While alive, the Control key is down from the first poll at which prog shows a count of at
// least `from` (0: from the first poll on). It records the polls, and the count shown when the key
// went down (-1 while it is up).
class ControlHeldFromCount {
  public:
    explicit ControlHeldFromCount(std::int64_t from) {
        seams::setControlKeyOverride([this, from] {
            ++polls;
            const prog* window = prog::existing();
            const std::int64_t shown =
                window != nullptr ? window->prognum->text().toLongLong() : -1;
            if (shownWhenHeld < 0 && shown >= from) {
                shownWhenHeld = shown;
            }
            return shownWhenHeld >= 0;
        });
    }
    ~ControlHeldFromCount() { seams::setControlKeyOverride({}); }
    ControlHeldFromCount(const ControlHeldFromCount&) = delete;
    ControlHeldFromCount& operator=(const ControlHeldFromCount&) = delete;

    int polls = 0;
    std::int64_t shownWhenHeld = -1;
};

// Runs run(key) with the Control key held from each of the shown counts, on every thread count a
// run's result must not depend on. Each time the run must leave no report, prog closed and no
// worker thread, the output's saved flag as it was, having polled once when the key was down from
// the start.
template <class Run>
void expectHeldKeyCancels(std::initializer_list<std::int64_t> heldFrom, Run&& run) {
    for (const std::int64_t from : heldFrom) {
        for (const int threads : threadCountsToCompare) {
            SCOPED_TRACE(testing::Message()
                         << "held from " << from << ", " << threads << " threads");
            const ScopedThreads scoped(threads);
            const ControlHeldFromCount key(from);
            const bool outputSaved = Module1::outputsaved;
            run(key);
            EXPECT_GE(key.shownWhenHeld, from);
            if (from == 0) {
                EXPECT_EQ(key.polls, 1);
            }
            EXPECT_EQ(prog::existing(), nullptr);
            EXPECT_EQ(stats::existing(), nullptr);
            EXPECT_EQ(Module1::outputsaved, outputSaved);
            EXPECT_EQ(blockrun::runningWorkers(), 0);
        }
    }
}
