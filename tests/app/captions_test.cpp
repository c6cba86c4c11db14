// Every window and dialog of the program, built as the program builds them, shows each caption
// whole in whatever faces stand in for the ones it names: each check box, radio button, push button
// and one-line label has room for its caption in its own font, inside its window, and no caption
// runs into another control. Run under a machine's fonts and under the DejaVu-only set.

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bootstrap/autocorr_dialog.h"
#include "bootstrap/correlation_dialogs.h"
#include "bootstrap/descripts_dialog.h"
#include "crosslag/crosswindow.h"
#include "figure/window3.h"
#include "frame_fixture.h"
#include "shell/prog.h"
#include "shell/run_helper.h"
#include "shell/splashwin.h"
#include "shell/stats.h"
#include "shell/warning.h"
#include "simulation/simtest_dialog.h"

namespace {

// Where a caption is drawn, in its window's coordinates: the room the style gives it and the
// part of that room its text takes.
struct Caption {
    QWidget* control;
    QString text;
    QRect room;
    QRect ink;
};

// The room the style gives a button's caption: beside the indicator and the spacing after it, or
// a push button's contents.
QRect buttonRoom(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button) != nullptr) {
        element = QStyle::SE_CheckBoxContents;
    } else if (qobject_cast<QRadioButton*>(button) != nullptr) {
        element = QStyle::SE_RadioButtonContents;
    }
    return button->style()->subElementRect(element, &option, button);
}

// A one-line label's room: its contents less its margin, and its indent on the side it is aligned
// to (half an "x" for a framed label with no indent of its own).
QRect labelRoom(QLabel* label) {
    const int margin = label->margin();
    QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = label->indent();
    if (indent < 0) {
        indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance('x') / 2 : 0;
    }
    if (label->alignment() & Qt::AlignLeft) {
        room.setLeft(room.left() + indent);
    } else if (label->alignment() & Qt::AlignRight) {
        room.setRight(room.right() - indent);
    }
    return room;
}

// The caption of a control that has one on one line; none for the others.
std::optional<Caption> captionOf(QWidget* control) {
    QRect room;
    QString text;
    Qt::Alignment align = Qt::AlignLeft;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->wordWrap() || label->textFormat() == Qt::RichText) {
            return std::nullopt;
        }
        room = labelRoom(label);
        text = label->text();
        align = label->alignment();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        room = buttonRoom(button);
        text = button->text();
        if (qobject_cast<QPushButton*>(button) != nullptr) {
            align = Qt::AlignHCenter;
        }
    } else {
        return std::nullopt;
    }
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const QFontMetrics metrics = control->fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    int left = room.left();
    if (align & Qt::AlignRight) {
        left = room.right() + 1 - width;
    } else if (align & Qt::AlignHCenter) {
        left = room.left() + (room.width() - width) / 2;
    }
    // Across, the caption takes its advance; up and down, the ink of its glyphs on a line
    // centred in the room.
    const int baseline = room.top() + (room.height() - metrics.height()) / 2 + metrics.ascent();
    const QRect glyphs = metrics.tightBoundingRect(text);
    const QPoint origin = control->mapTo(control->window(), QPoint(0, 0));
    return Caption{control, text, room.translated(origin),
                   QRect(left, baseline + glyphs.top(), width, glyphs.height()).translated(origin)};
}

// What a caption must not run into: the other controls, as boxes, or as their captions where
// they have one; a frame only by its title line, since captions sit inside it.
QRect footprint(QWidget* other, const std::optional<Caption>& caption) {
    if (caption) {
        return caption->ink;
    }
    const QRect box(other->mapTo(other->window(), QPoint(0, 0)), other->size());
    if (qobject_cast<QGroupBox*>(other) != nullptr) {
        return QRect(box.topLeft(), QSize(box.width(), other->fontMetrics().height()));
    }
    return box;
}

std::string nameOf(const QWidget* control) {
    return control->objectName().toStdString();
}

void expectCaptionsWhole(QWidget* window) {
    SCOPED_TRACE(nameOf(window));
    std::vector<Caption> captions;
    std::vector<std::pair<QWidget*, QRect>> others;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->window() != window) {
            continue;
        }
        const std::optional<Caption> caption = captionOf(control);
        if (caption) {
            captions.push_back(*caption);
        }
        if (control->isVisibleTo(window) &&
            control->parentWidget() == window) {  // the parts of a composite are its own
            others.emplace_back(control, footprint(control, caption));
        }
    }
    for (const Caption& c : captions) {
        EXPECT_LE(c.ink.width(), c.room.width())
            << nameOf(c.control) << " has " << c.room.width() << " pixels for \""
            << c.text.toStdString() << "\", " << c.ink.width() << " wide in "
            << c.control->font().family().toStdString() << " at stretch "
            << c.control->font().stretch();
        EXPECT_TRUE(window->rect().contains(c.ink))
            << nameOf(c.control) << " draws \"" << c.text.toStdString() << "\" outside the window";
        if (!c.control->isVisibleTo(window)) {
            continue;
        }
        for (const auto& [other, rect] : others) {
            if (other != c.control && !other->isAncestorOf(c.control)) {
                EXPECT_FALSE(c.ink.intersects(rect))
                    << nameOf(c.control) << "'s \"" << c.text.toStdString() << "\" runs into "
                    << nameOf(other);
            }
        }
    }
}

using Captions = Frame;

TEST_F(Captions, EveryWindowShowsItsCaptionsWhole) {
    startFrame();
    // prog as a run shows it, with the widest texts a run writes into it: the longest activity and
    // a total beyond any analysis's cap, counted to its end.
    const EveryIterationPolls polls;
    RunHelper run("Running Bootstrapped Autocorrelations", 100'000'000, UpdateRule::EveryIteration);
    run.iteration(100'000'000);
    prog* progress = prog::existing();
    // The alert as the program opens it, with its longest action.
    warning* alert = warning::instance();
    Module1::message = "Are you sure you want to clear the data from the selected row?";
    Module1::button = "Delete";
    alert->Event_Open();
    QWidget* const windows[] = {
        Window1::existing(),
        Window3::existing(),
        splashwin::instance(),
        stats::instance(),
        progress,
        alert,
        simtest::instance(),
        descripts::instance(),
        autocorr::instance(),
        pearson::instance(),
        spearman::instance(),
        crosswindow::instance(),
    };
    for (QWidget* window : windows) {
        ASSERT_NE(window, nullptr);
        expectCaptionsWhole(window);
    }
}

}  // namespace
