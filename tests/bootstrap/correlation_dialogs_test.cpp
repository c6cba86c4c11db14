/*
 * Tests the two correlation dialogs, pearson and spearman, through one parameterized suite in
 * which each Twin carries its accessors and its design geometry. SetUp swaps each kind's
 * correlation run for a recorder, so pressing OK logs the kind and count instead of computing.
 * TearDown closes any dialog still open, flushes deferred deletes and puts the real runs back. The
 * tests cover layout, tab order, opening focus, key filtering in the field, how OK reads and
 * clamps or refuses the count, Cancel and the close box, and modal showing from the menu.
 */
#include "bootstrap/correlation_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "bootstrap/bootstrap_correlation.h"
#include "bootstrap/bootstrap_correlation_runs.h"
#include "core/module1.h"
#include "gui_support.h"

namespace {

using bootstrap::CorrelationKind;
using Module1::Integer;

// The runs the dialogs start, recorded instead of run.
struct Call {
    CorrelationKind kind;
    Integer iterations;
};
// Every recorded run in order. recordRuns and restoreRuns clear it, and the OK test also clears it
// per case.
std::vector<Call> calls;
// Called from inside a recorded run, so a test can probe the dialog while the run is still going.
// When empty, nothing extra happens.
std::function<void()> duringRun;

void recordRuns() {
    calls.clear();
    duringRun = {};
    // Each kind's run slot is assigned a recorder that logs the count first and then calls
    // duringRun, if one is set.
    Module1::correlationRun(CorrelationKind::Pearson) = [](Integer iterations) {
        calls.push_back({CorrelationKind::Pearson, iterations});
        if (duringRun) {
            duringRun();
        }
    };
    Module1::correlationRun(CorrelationKind::Spearman) = [](Integer iterations) {
        calls.push_back({CorrelationKind::Spearman, iterations});
        if (duringRun) {
            duringRun();
        }
    };
}

void restoreRuns() {
    calls.clear();
    duringRun = {};
    // Restores the real computations so that later tests are unaffected by the recorders.
    Module1::correlationRun(CorrelationKind::Pearson) = Module1::runpearson;
    Module1::correlationRun(CorrelationKind::Spearman) = Module1::spearmanrho;
}

// One twin, reached through its class.
struct Twin {
    const char* name;
    CorrelationKind kind;
    // instance is used to obtain a dialog; existing only reports the open one, and the tests
    // expect nullptr once it has closed.
    std::function<CorrelationDialog*()> instance;
    std::function<CorrelationDialog*()> existing;
    // Blocks until the dialog closes. Tests queue their actions with a zero-delay timer before
    // calling it.
    std::function<void()> showModal;
    const char* title;
    QSize size;
    QRect ok;
    QRect cancel;
    QRect field;
    QRect label;  // its right edge is the field's
};

const Twin pearsonTwin{"pearson",
                       CorrelationKind::Pearson,
                       [] { return pearson::instance(); },
                       [] { return pearson::existing(); },
                       [] { pearson::showModal(); },
                       "Bootstrapped Pearson-r",
                       {243, 83},
                       {147, 11, 69, 20},
                       {147, 40, 69, 20},
                       {60, 36, 66, 18},
                       {5, 11, 121, 20}};
const Twin spearmanTwin{"spearman",
                        CorrelationKind::Spearman,
                        [] { return spearman::instance(); },
                        [] { return spearman::existing(); },
                        [] { spearman::showModal(); },
                        "Bootstrapped Rho",
                        {241, 71},
                        {153, 9, 69, 20},
                        {153, 38, 69, 20},
                        {49, 33, 66, 18},
                        {-6, 9, 121, 20}};

// Lets gtest print a parameter by its name.
void PrintTo(const Twin& twin, std::ostream* os) {
    *os << twin.name;
}

class CorrelationDialogs : public testing::TestWithParam<Twin> {
  protected:
    void SetUp() override { recordRuns(); }
    void TearDown() override {
        // A dialog left open by a test is closed here; flushDeletes then destroys it, so the next
        // test builds a fresh one.
        if (CorrelationDialog* dialog = GetParam().existing()) {
            dialog->close();
        }
        flushDeletes();
        restoreRuns();
    }
    // Delivers pending DeferredDelete events at once rather than on a later event-loop pass. Tests
    // rely on this to see a QPointer go null and to get a new dialog from instance().
    static void flushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static QStringList& messages() { return seams::script().messagesShown; }

    ScriptedUi ui;
};

TEST_P(CorrelationDialogs, TheFieldShowsItsValueAndCapWhole) {
    // Checks that the field holds the largest count, bootstrap::maxIterations, shown in full.
    expectFieldsShowWhole(GetParam().instance(),
                          {{"EditField1", {QString::number(bootstrap::maxIterations)}}});
}

TEST_P(CorrelationDialogs, BuildsItsControlsWithTheirDesignValues) {
    const Twin& twin = GetParam();
    CorrelationDialog* dialog = twin.instance();
    EXPECT_EQ(dialog->objectName(), twin.name);
    EXPECT_EQ(dialog->windowTitle(), twin.title);
    EXPECT_EQ(dialog->size(), twin.size);
    EXPECT_EQ(dialog->minimumSize(), QSize(64, 64));
    EXPECT_EQ(dialog->maximumSize(), QSize(32000, 32000));
    EXPECT_TRUE(dialog->isModal());
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);

    // Counts only widget children. Exactly four are expected: the two buttons, the field and the
    // caption.
    int widgets = 0;
    for (QObject* child : dialog->children()) {
        widgets += child->isWidgetType() ? 1 : 0;
    }
    EXPECT_EQ(widgets, 4);
    EXPECT_EQ(dialog->PushButton1->geometry(), twin.ok);
    EXPECT_EQ(dialog->PushButton2->geometry(), twin.cancel);
    EXPECT_EQ(dialog->EditField1->geometry(), twin.field);
    // A caption wider than its room in this font takes room on its left only, within the window.
    EXPECT_EQ(dialog->StaticText1->geometry().right(), twin.field.right());
    EXPECT_EQ(dialog->StaticText1->geometry().top(), twin.label.top());
    // The design left edge is clamped to 0. For spearman, max(-6, 0) = 0, so its caption must
    // start exactly at 0; pearson's may start anywhere from 0 to 5.
    EXPECT_LE(dialog->StaticText1->geometry().left(), std::max(twin.label.left(), 0));
    EXPECT_GE(dialog->StaticText1->geometry().left(), 0);

    EXPECT_EQ(dialog->PushButton1->text(), "OK");
    EXPECT_EQ(dialog->PushButton2->text(), "Cancel");
    EXPECT_EQ(dialog->EditField1->text(), "5000");
    EXPECT_EQ(dialog->StaticText1->text(), "Number of Iterations:");
    EXPECT_EQ(dialog->StaticText1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    for (QPushButton* button : {dialog->PushButton1, dialog->PushButton2}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
        EXPECT_EQ(button->font().family(), "Times");
        EXPECT_EQ(button->font().pixelSize(), 12);
    }
    EXPECT_TRUE(dialog->EditField1->hasFrame());
    EXPECT_FALSE(dialog->EditField1->isReadOnly());
    for (QWidget* small :
         std::initializer_list<QWidget*>{dialog->EditField1, dialog->StaticText1}) {
        EXPECT_EQ(small->font().family(), QApplication::font().family());
        EXPECT_EQ(small->font().pixelSize(), 11);
        EXPECT_FALSE(small->font().bold());
    }
    // Building the dialog starts no run.
    EXPECT_TRUE(calls.empty());
}

TEST_P(CorrelationDialogs, TabVisitsOkCancelAndTheField) {
    CorrelationDialog* dialog = GetParam().instance();
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // Starting from OK, three Tabs must come back to OK.
    dialog->PushButton1->setFocus();
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, (QStringList{"PushButton2", "EditField1", "PushButton1"}));
}

// Digits typed as soon as the dialog opens replace the count shown, selected on opening.
TEST_P(CorrelationDialogs, OpensWithTheFocusInTheField) {
    const Twin& twin = GetParam();
    QString focused;
    // The timer fires only once showModal's loop runs. An ASSERT failing here leaves only the
    // lambda, not the test.
    QTimer::singleShot(0, [&] {
        CorrelationDialog* dialog = twin.existing();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
        QTest::keyClicks(QApplication::focusWidget(), "250");
        dialog->PushButton1->click();
    });
    twin.showModal();
    // The count 250 replacing 5000 shows that the design text was selected when the focus arrived.
    EXPECT_EQ(focused, "EditField1");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().iterations, 250);
}

TEST_P(CorrelationDialogs, TheFieldTakesDigitsAndTheEditingKeysOnly) {
    CorrelationDialog* dialog = GetParam().instance();
    dialog->show();
    QLineEdit* edit = dialog->EditField1;
    edit->setText("");
    // Only the digits pass, giving "123". Return and Escape are swallowed by the field.
    QTest::keyClicks(edit, "1a.2- 3");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), "123");
    // Trace of the edits: Left puts the cursor before 3, and Backspace gives "13". Left moves to
    // the start, and Delete gives "3". Up and Down leave the text alone, Right moves past 3, and
    // "9" gives "39".
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_Up);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClicks(edit, "9");
    EXPECT_EQ(edit->text(), "39");
    // Returns false for a digit, which the field takes, and true for a letter, which it drops.
    EXPECT_FALSE(dialog->EditField1_KeyDown("7"));
    EXPECT_TRUE(dialog->EditField1_KeyDown("x"));
    // Neither Return nor Escape pressed a button or closed the dialog.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(GetParam().existing(), dialog);
}

TEST_P(CorrelationDialogs, OkRunsTheCountReadOnceAndCloses) {
    const Twin& twin = GetParam();
    struct Case {
        const char* text;
        Integer iterations;
    };
    // A blank field, 0 and 99 all run 100 iterations, so 100 is the floor. 100 and 101 are kept,
    // and 10,000,000 is the largest count accepted.
    for (const Case& c : {Case{"5000", 5000}, Case{"", 100}, Case{"0", 100}, Case{"99", 100},
                          Case{"100", 100}, Case{"101", 101}, Case{"10000000", 10'000'000}}) {
        SCOPED_TRACE(c.text);
        calls.clear();
        QPointer<CorrelationDialog> dialog = twin.instance();
        dialog->EditField1->setText(c.text);
        bool inertDuringRun = false;
        // While the run is going, the dialog must be disabled, refuse to close and still exist.
        // Setting "7" here must not change the count, because it was already read before the run
        // started.
        duringRun = [&] {
            dialog->EditField1->setText("7");
            inertDuringRun = !dialog->isEnabled() && !dialog->close() && twin.existing();
        };
        dialog->PushButton1->click();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls.front().kind, twin.kind);
        EXPECT_EQ(calls.front().iterations, c.iterations);
        EXPECT_TRUE(inertDuringRun);
        // After the run the dialog is gone from existing at once, and flushing deferred deletes
        // destroys it.
        EXPECT_EQ(twin.existing(), nullptr);
        flushDeletes();
        EXPECT_TRUE(dialog.isNull());
    }
    // None of these counts shows a message.
    EXPECT_TRUE(messages().isEmpty());
}

TEST_P(CorrelationDialogs, OkRefusesACountARunCannotTakeAndStaysOpen) {
    const Twin& twin = GetParam();
    // One more than the cap, and a string of 400 nines too long for any integer. Both must show
    // the message, start no run and leave the dialog open and enabled.
    for (const std::string& text : {std::string("10000001"), std::string(400, '9')}) {
        messages().clear();
        CorrelationDialog* dialog = twin.instance();
        dialog->EditField1->setText(QString::fromStdString(text));
        dialog->PushButton1->click();
        EXPECT_EQ(messages(),
                  QStringList{"The Number of Iterations must be a whole number from 0 to "
                              "10,000,000."});
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(twin.existing(), dialog);
        EXPECT_TRUE(dialog->isEnabled());
    }
}

TEST_P(CorrelationDialogs, CancelAndTheCloseBoxRunNothingAndReopeningShowsTheDesignCount) {
    const Twin& twin = GetParam();
    // The Cancel button and close() are each tried once.
    for (const bool closeBox : {false, true}) {
        CorrelationDialog* dialog = twin.instance();
        dialog->show();
        dialog->EditField1->setText("250");
        if (closeBox) {
            dialog->close();
        } else {
            dialog->PushButton2->click();
        }
        EXPECT_EQ(twin.existing(), nullptr);
        flushDeletes();
        // A reopened dialog is new, so it shows the design count rather than the 250 typed before.
        EXPECT_EQ(twin.instance()->EditField1->text(), "5000");
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_P(CorrelationDialogs, TheMenuShowsItModallyUntilItCloses) {
    const Twin& twin = GetParam();
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        CorrelationDialog* dialog = twin.existing();
        ASSERT_NE(dialog, nullptr);
        // Checked inside showModal's loop: the dialog must be visible and be the active modal
        // widget.
        wasModal = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
        dialog->PushButton1->click();
    });
    twin.showModal();
    EXPECT_TRUE(wasModal);
    ASSERT_EQ(calls.size(), 1u);
    // An untouched field runs the design count.
    EXPECT_EQ(calls.front().iterations, 5000);
    EXPECT_EQ(twin.existing(), nullptr);
}

// Runs every test for both twins, naming each instance after its twin.
INSTANTIATE_TEST_SUITE_P(Twins, CorrelationDialogs, testing::Values(pearsonTwin, spearmanTwin),
                         [](const testing::TestParamInfo<Twin>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
