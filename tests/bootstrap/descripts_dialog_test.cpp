/*
 * Tests the Descriptives dialog: its layout and tab order, the digits-only iteration field, Cancel
 * and refusals, how OK reads the options into one run call, the report it appends, the progress
 * counter, cancelling with the held Control key, and the alert for too few values. The fixture
 * resets Module1 and the data grid around each test and puts the real run entry point back
 * afterwards. Tests about options swap that entry for recordRun, which stores each
 * DescriptivesOptions. The others let the engine run, then compare the output window with a direct
 * engine call under the same seed, or steer the run through the control-key override it polls.
 */
#include "bootstrap/descripts_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bootstrap/descriptives.h"
#include "bootstrap/descriptives_run.h"
#include "core/block_runner.h"
#include "core/grid_model.h"
#include "core/module1.h"
#include "core/random.h"
#include "gui_support.h"
#include "shell/prog.h"
#include "shell/run_helper.h"
#include "shell/stats.h"
#include "thread_count.h"

namespace {

using namespace std::chrono_literals;
using bootstrap::DescriptivesOptions;
using Module1::Integer;

std::vector<DescriptivesOptions>& recorded() {
    // A function-local static keeps one vector for the whole test binary, so SetUp must clear it
    // for each test to see only its own calls.
    static std::vector<DescriptivesOptions> calls;
    return calls;
}

// Installed as Module1::descriptivesRun by recordRuns, so OK stores the options it would have run
// with instead of running the engine.
void recordRun(const DescriptivesOptions& options) {
    recorded().push_back(options);
}

// F1: nine values, phase "0" in rows 1-4 and "1" in rows 5-9.
void fillF1() {
    const char* values[] = {"2", "4", "3", "5", "9", "8", "10", "12", "11"};
    // Rows are 1-based, so row r takes values[r - 1]; rows 1-4 hold 2, 4, 3, 5 and rows 5-9 hold
    // 9, 8, 10, 12, 11.
    for (int r = 1; r <= 9; ++r) {
        dataGrid().setCell(r, GridModel::dvColumn, values[r - 1]);
        dataGrid().setCell(r, GridModel::phaseColumn, r <= 4 ? "0" : "1");
    }
}

// Fixture shared by every test here and by the parameterised suites derived from it.
class DescriptsDialog : public testing::Test {
  protected:
    void SetUp() override {
        Module1::reset();
        // Reports end their lines with CRLF here, which shown() later turns into the newlines the
        // output widget gives back.
        Module1::cps = "\r\n";
        // Starting from true lets tests see OK clear the flag, and a cancelled run leave it set.
        Module1::outputsaved = true;
        dataGrid().open();
        recorded().clear();
        // The key as the offscreen platform last saw it may be a test's Control + V.
        seams::setControlKeyOverride([] { return false; });
    }
    void TearDown() override {
        // The real run entry is restored first, so a test that recorded runs cannot leave
        // recordRun in place for the next test.
        Module1::descriptivesRun() = Module1::descriptives;
        if (descripts* dialog = descripts::existing()) {
            dialog->close();
        }
        closeRunWindows();
        dataGrid().open();
        Module1::reset();
    }
    static void recordRuns() { Module1::descriptivesRun() = recordRun; }
    // Focus and key tests need the dialog to be the active window; a failed wait is marked as a
    // failure but still returns the dialog.
    static descripts* shownActive() {
        descripts* dialog = descripts::instance();
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        return dialog;
    }
    // Empty when no stats window exists, so a test can compare the output without first checking
    // for the window.
    static QString outputText() {
        return stats::existing() ? stats::existing()->out->toPlainText() : QString();
    }

    EveryIterationPolls polls;
    ScriptedUi ui;
};

// One expected direct child of the dialog; checked is compared only for check boxes.
struct ControlRow {
    const char* name;
    const char* kind;  // the Qt class
    const char* text;
    QRect box;
    bool checked;
};

// Rows follow the order the dialog creates its children, because the test pairs them index by
// index with findChildren's list of direct children.
const ControlRow controlTable[] = {
    {"CheckBox1", "QCheckBox", "N-Sizes", {20, 6, 97, 20}, true},
    {"CheckBox2", "QCheckBox", "Means", {20, 40, 134, 20}, true},
    {"CheckBox3", "QCheckBox", "Std Dev's", {20, 74, 108, 20}, true},
    {"CheckBox4", "QCheckBox", "Slopes", {20, 108, 108, 19}, true},
    {"CheckBox5", "QCheckBox", "Intercepts", {20, 142, 108, 20}, true},
    {"PushButton1", "QPushButton", "OK", {292, 12, 69, 20}, false},
    {"PushButton2", "QPushButton", "Cancel", {292, 42, 69, 20}, false},
    {"CheckBox6", "QCheckBox", "Show 90% CI", {140, 107, 138, 20}, false},
    {"CheckBox7", "QCheckBox", "Show 95% CI", {140, 128, 138, 20}, true},
    {"CheckBox8", "QCheckBox", "Show 97.5% CI", {140, 149, 138, 20}, false},
    {"CheckBox9", "QCheckBox", "Show 99% CI", {140, 171, 138, 20}, false},
    {"EditField1", "QLineEdit", "5000", {160, 35, 66, 26}, false},
    {"StaticText2", "QLabel", "Number of Iterations:", {112, 15, 121, 20}, false},
    {"CheckBox10", "QCheckBox", "Medians", {20, 177, 70, 20}, true},
    {"Label4", "QLabel", "BOOT-STRAPPED CI's", {129, 83, 153, 20}, false},
};

QString textOf(QWidget* control) {
    // Check boxes and push buttons both pass this cast; a line edit is read by its text; anything
    // else is treated as a QLabel, so each kind in the table must be one of these.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return button->text();
    }
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
        return field->text();
    }
    return qobject_cast<QLabel*>(control)->text();
}

}  // namespace

TEST_F(DescriptsDialog, ControlsWindowAndTabOrderFollowTheDesign) {
    descripts* dialog = shownActive();
    EXPECT_EQ(dialog->windowTitle(), "Descriptives");
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->size(), QSize(380, 213));
    EXPECT_EQ(dialog->minimumSize(), QSize(64, 64));
    EXPECT_EQ(dialog->maximumSize(), QSize(32000, 32000));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));

    const QList<QWidget*> children = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // ASSERT stops the test before indexing past either list when the counts differ.
    ASSERT_EQ(children.size(), std::size(controlTable));
    for (std::size_t i = 0; i < std::size(controlTable); ++i) {
        const ControlRow& row = controlTable[i];
        QWidget* control = children[static_cast<qsizetype>(i)];
        EXPECT_EQ(control->objectName(), row.name) << "creation order at " << i;
        EXPECT_STREQ(control->metaObject()->className(), row.kind) << row.name;
        EXPECT_EQ(textOf(control), row.text) << row.name;
        EXPECT_TRUE(atDesignBox(control, row.box));
        if (auto* box = qobject_cast<QCheckBox*>(control)) {
            EXPECT_EQ(box->isChecked(), row.checked) << row.name;
        }
    }
    EXPECT_TRUE(dialog->Label4->font().bold());
    EXPECT_TRUE(dialog->Label4->alignment().testFlag(Qt::AlignRight));
    // Neither button is the default, which is why Return in the field presses nothing later on.
    EXPECT_FALSE(dialog->PushButton1->isDefault());
    EXPECT_FALSE(dialog->PushButton2->isDefault());

    // Focus starts on the first box and Tab visits the thirteen controls in turn.
    EXPECT_EQ(QApplication::focusWidget(), dialog->CheckBox1);
    QStringList visited;
    // Fifteen children less the two labels leave thirteen focusable controls, so thirteen Tabs
    // must end back on CheckBox1 and close the cycle.
    for (int i = 0; i < 13; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited,
              (QStringList{"CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "PushButton1",
                           "PushButton2", "CheckBox6", "CheckBox7", "CheckBox8", "CheckBox9",
                           "EditField1", "CheckBox10", "CheckBox1"}));
}

TEST_F(DescriptsDialog, TheFieldShowsItsValueAndCapWhole) {
    // The cap, bootstrap::maxResamples, is handed over as the text the field must be able to show.
    expectFieldsShowWhole(descripts::instance(),
                          {{"EditField1", {QString::number(bootstrap::maxResamples)}}});
}

// Digits, deletion and arrows pass; letters, signs, points, spaces, Return and Escape are
// swallowed, and neither of the last two presses a button. Pasted text keeps its digits.
TEST_F(DescriptsDialog, TheFieldTakesDigitsOnly) {
    recordRuns();
    descripts* dialog = shownActive();
    QLineEdit* field = dialog->EditField1;
    field->setFocus();
    field->clear();
    // Only the digits survive: "1a -2.+3" becomes "123".
    QTest::keyClicks(field, "1a -2.+3");
    EXPECT_EQ(field->text(), "123");
    // Left puts the cursor between 2 and 3, so Backspace removes the 2 and leaves "13".
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), "13");
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Escape);
    QTest::keyClick(dialog, Qt::Key_Escape);
    // Return and Escape, sent to the field and to the dialog, leave the text unchanged, the dialog
    // open and no run recorded.
    EXPECT_EQ(field->text(), "13");
    EXPECT_EQ(descripts::existing(), dialog);
    EXPECT_TRUE(recorded().empty());

    // A paste is taken whole or not at all.
    QApplication::clipboard()->setText("4,5 x6");
    // "4,5 x6" has non-digits inside it, so the whole paste is refused and "13" stays selected.
    field->selectAll();
    QTest::keySequence(field, QKeySequence::Paste);
    EXPECT_EQ(field->text(), "13");
    QApplication::clipboard()->setText(" 456 ");
    // The refused paste left the selection in place, so this paste replaces "13"; the outer spaces
    // of " 456 " are dropped.
    QTest::keySequence(field, QKeySequence::Paste);
    EXPECT_EQ(field->text(), "456");
}

TEST_F(DescriptsDialog, CancelRunsNothingAndTheNextOpeningStartsFromTheDefaults) {
    recordRuns();
    descripts* dialog = shownActive();
    dialog->CheckBox10->setChecked(false);
    dialog->CheckBox9->setChecked(true);
    dialog->EditField1->setText("12");
    dialog->PushButton2->click();
    // Cancel's deletion is only observed once deferred deletes have been processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(descripts::existing(), nullptr);
    EXPECT_TRUE(recorded().empty());

    // The new instance shows the defaults again (Medians checked, 99% unchecked, 5000), not the
    // values left before Cancel.
    descripts* fresh = descripts::instance();
    EXPECT_TRUE(fresh->CheckBox10->isChecked());
    EXPECT_FALSE(fresh->CheckBox9->isChecked());
    EXPECT_EQ(fresh->EditField1->text(), "5000");

    // A close by the system is Cancel.
    fresh->close();
    // After close(), existing() is null without flushing deferred deletes.
    EXPECT_EQ(descripts::existing(), nullptr);
    EXPECT_TRUE(recorded().empty());
}

// The refusal in a real message box. Cancel pressed from outside while the box is up (as
// accessibility tools can) leaves the dialog open; deleted under the box, the dialog takes the box
// with it and nothing frees it again.
TEST_F(DescriptsDialog, ARefusalsBoxSurvivesCancelAndGoesWithTheDeletedDialog) {
    recordRuns();
    // Turning the scripted UI off makes the refusal appear in a real QMessageBox.
    seams::script().active = false;
    QPointer<descripts> dialog = shownActive();
    // 100001 is one above the 100,000 cap, so OK refuses.
    dialog->EditField1->setText("100001");
    QPointer<QMessageBox> box;
    // A zero-delay timer fires inside the message box's modal event loop, which is started by the
    // click below.
    QTimer::singleShot(0, [&] {
        box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(),
                  "The Number of Iterations must be a whole number from 0 to 100,000.");
        EXPECT_EQ(box->windowTitle(), "Velmor");
        dialog->PushButton2->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(descripts::existing(), dialog.data()) << "Cancel waits for the box";
        // Deleting the dialog from inside the box's loop takes the box with it, so click() returns
        // and both guarded pointers read null.
        delete dialog.data();
    });
    // This click blocks in the message box's loop until the timer callback deletes the dialog.
    dialog->PushButton1->click();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(box.isNull());
    EXPECT_TRUE(recorded().empty());
}

namespace {

// intervals holds the 90%, 95%, 97.5% and 99% boxes (CheckBox6 to CheckBox9) in that order.
struct OptionsCase {
    const char* name;
    std::array<bool, 4> intervals;
    const char* field;
    std::optional<Integer> resamples;  // nullopt: refused, nothing runs
};

// Gives gtest the case name to print, instead of the struct's bytes.
void PrintTo(const OptionsCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadsOptions : public DescriptsDialog, public testing::WithParamInterface<OptionsCase> {};

}  // namespace

// The field counts only with an interval box checked; then it must be a whole number from 0 to
// 100,000, or the dialog refuses and stays open.
TEST_P(ReadsOptions, OnceAtOkAndRefusesACountBeyondTheStore) {
    const OptionsCase& c = GetParam();
    recordRuns();
    descripts* dialog = descripts::instance();
    dialog->CheckBox6->setChecked(c.intervals[0]);
    dialog->CheckBox7->setChecked(c.intervals[1]);
    dialog->CheckBox8->setChecked(c.intervals[2]);
    dialog->CheckBox9->setChecked(c.intervals[3]);
    // Unchecking only Std Dev's shows that each statistic box is read on its own: stdDevs must
    // come back false while the others keep their checked defaults.
    dialog->CheckBox3->setChecked(false);
    dialog->EditField1->setText(c.field);
    dialog->PushButton1->click();
    // The refused branch: one message, no run, and the dialog still open and enabled.
    if (!c.resamples) {
        EXPECT_TRUE(recorded().empty());
        EXPECT_EQ(
            seams::script().messagesShown,
            QStringList{"The Number of Iterations must be a whole number from 0 to 100,000."});
        EXPECT_EQ(descripts::existing(), dialog);
        EXPECT_TRUE(dialog->isEnabled());
        return;
    }
    // Exactly one call shows that OK runs once.
    ASSERT_EQ(recorded().size(), 1u);
    const DescriptivesOptions& options = recorded().front();
    EXPECT_EQ(options.resamples, *c.resamples);
    EXPECT_EQ(options.intervals, c.intervals);
    EXPECT_TRUE(options.nSizes && options.means && options.slopes && options.intercepts &&
                options.medians);
    EXPECT_FALSE(options.stdDevs);
    EXPECT_EQ(descripts::existing(), nullptr);
}

// "NoIntervalLeavesTheFieldUnread" gives 0 despite a 20-digit field, "Empty" reads as 0, and "007"
// gives 7. 100000 is taken, but 100001 and the 20-digit value (too large for a 64-bit integer) are
// refused, not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Fields, ReadsOptions,
    testing::Values(
        OptionsCase{"Default", {false, true, false, false}, "5000", 5000},
        OptionsCase{"NoIntervalLeavesTheFieldUnread", {}, "99999999999999999999", 0},
        OptionsCase{"Empty", {true, false, false, false}, "", 0},
        OptionsCase{"LeadingZeros", {false, false, false, true}, "007", 7},
        OptionsCase{"TheBound", {true, true, true, true}, "100000", 100000},
        OptionsCase{"AboveTheBound", {false, true, false, false}, "100001", std::nullopt},
        OptionsCase{"Huge", {false, false, true, false}, "99999999999999999999", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The engine's report for the same seed and options over the grid as it is.
std::string engineReport(const DescriptivesOptions& options) {
    // The info and phases are loaded from the grid as it stands, so the caller must seed the
    // generator just as it did before the dialog's run.
    Module1::loadinfo();
    Module1::loadphases();
    NoProgress quiet;
    return bootstrap::runDescriptives(options, quiet).report;
}

QString shown(const std::string& report) {
    // Turns the CRLF line ends set in SetUp into the plain newlines the output widget returns.
    return QString::fromStdString(report).replace("\r\n", "\n");
}

}  // namespace

TEST_F(DescriptsDialog, OkAppendsTheEnginesReportOnceAndCloses) {
    fillF1();
    // The earlier text must stay at the head of the output, which shows that OK appends and does
    // not replace.
    appendReport("Earlier report\r\n");
    descripts* dialog = descripts::instance();
    dialog->EditField1->setText("200");
    // Together with the default 95% box this gives intervals {true, true, false, false}, the
    // options rebuilt below.
    dialog->CheckBox6->setChecked(true);
    // Seeding 31 both here and before engineReport makes the two runs draw the same resamples.
    seedRandom(31);
    dialog->PushButton1->click();
    EXPECT_EQ(descripts::existing(), nullptr);
    EXPECT_EQ(prog::existing(), nullptr);
    // An appended report marks the output as unsaved.
    EXPECT_FALSE(Module1::outputsaved);

    DescriptivesOptions options;
    options.intervals = {true, true, false, false};
    options.resamples = 200;
    seedRandom(31);
    EXPECT_EQ(outputText(), "Earlier report\n" + shown(engineReport(options)));
}

// Values whose sums overflow: the dialog's report shows their mean, spread and line.
TEST_F(DescriptsDialog, ValuesNearTheLargestDoubleReportFiniteStatistics) {
    // 1e308 + 1e308 overflows a double; the expected mean is 1e+308, the spread 0, the slope 0 and
    // the intercept 1e+308.
    dataGrid().setCell(1, GridModel::dvColumn, "1e308");
    dataGrid().setCell(2, GridModel::dvColumn, "1e308");
    descripts* dialog = descripts::instance();
    dialog->EditField1->setText("100");
    dialog->PushButton1->click();
    const QString shown = outputText();
    for (const char* line :
         {"\nMedian = 1e+308\n", "\nMean = 1e+308\n", "\n95% C.I. = 1e+308 TO 1e+308\n",
          "\nStdDev = 0\n", "\nOLS Slope = 0\n", "\nIntercept = 1e+308\n"}) {
        EXPECT_TRUE(shown.contains(line)) << line << shown.toStdString();
    }
}

namespace {

// phases keeps or clears the phase column, goal is the expected "of" figure, and lastShown is the
// last tenth count the counter should display.
struct ProgressCase {
    const char* name;
    bool phases;
    const char* resamples;
    Integer goal;
    Integer lastShown;
};

void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class Progress : public DescriptsDialog, public testing::WithParamInterface<ProgressCase> {};

}  // namespace

// The counter shows every tenth mean across the blocks up to the goal (numphases + 1) * R, and
// between a block's means the window names the sort, where the run polls as well.
TEST_P(Progress, CountsEveryTenthMeanAndNamesTheSort) {
    const ProgressCase& c = GetParam();
    fillF1();
    // Clearing every phase cell leaves the series as one block.
    if (!c.phases) {
        for (int r = 1; r <= 9; ++r) {
            dataGrid().setCell(r, GridModel::phaseColumn, "");
        }
    }
    std::vector<Integer> counts;
    int sortPolls = 0;
    // Called at each poll: it checks the window's labels, counts sort polls, and records each new
    // nonzero counter value once, so repeated polls of one count add nothing.
    seams::setControlKeyOverride([&] {
        prog* window = prog::existing();
        EXPECT_NE(window, nullptr);
        if (window == nullptr) {
            return false;
        }
        EXPECT_EQ(window->sublabel->text(), "Number of iterations completed");
        EXPECT_EQ(window->proggoal->text(), "of " + QString::number(c.goal));
        if (window->main->text() == "Sorting Data") {
            ++sortPolls;
            return false;
        }
        EXPECT_EQ(window->main->text(), "Running Bootstrapped Means");
        const Integer count = window->prognum->text().toLongLong();
        // Zero is skipped so that only counts reached by the run are compared.
        if (count != 0 && (counts.empty() || counts.back() != count)) {
            counts.push_back(count);
        }
        return false;
    });
    descripts* dialog = descripts::instance();
    dialog->EditField1->setText(c.resamples);
    dialog->PushButton1->click();
    std::vector<Integer> expected;
    // The expected counts are 10, 20 and so on, up to lastShown.
    for (Integer count = 10; count <= c.lastShown; count += 10) {
        expected.push_back(count);
    }
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(sortPolls, c.phases ? 6 : 2);  // the values' and the means' sort of each block
    EXPECT_EQ(prog::existing(), nullptr);
    EXPECT_NE(stats::existing(), nullptr);
}

// Two phases give a goal of (2 + 1) * 5000 = 15000 and three blocks with two sorts each, 6 sort
// polls. One block of 25 gives a goal of 25, a last tenth of 20, and 2 sort polls.
INSTANTIATE_TEST_SUITE_P(Runs, Progress,
                         testing::Values(ProgressCase{"TwoPhases", true, "5000", 15000, 15000},
                                         ProgressCase{"OneBlock", false, "25", 25, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct CancelCase {
    const char* name;
    // With heldFromMean N above 0, the key reads as held from the Nth mean poll on.
    int heldFromMean;  // 0: held at the first poll of a sort
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class Cancel : public DescriptsDialog, public testing::WithParamInterface<CancelCase> {};

}  // namespace

TEST_P(Cancel, LeavesNoReportAndClosesProgAndTheDialog) {
    const CancelCase& c = GetParam();
    fillF1();
    int means = 0;
    // During a sort the key is held only in the AtTheSort case; otherwise it counts mean polls and
    // is held from the heldFromMean-th one.
    seams::setControlKeyOverride([&] {
        if (prog::existing()->main->text() == "Sorting Data") {
            return c.heldFromMean == 0;
        }
        return ++means >= c.heldFromMean && c.heldFromMean > 0;
    });
    descripts* dialog = descripts::instance();
    dialog->EditField1->setText("30");
    dialog->PushButton1->click();
    // The count matches exactly, so the run stopped at the first poll that saw the key held.
    if (c.heldFromMean > 0) {
        EXPECT_EQ(means, c.heldFromMean);
    }
    EXPECT_EQ(prog::existing(), nullptr);
    EXPECT_EQ(stats::existing(), nullptr);
    // No report was appended, so the output still reads as saved.
    EXPECT_TRUE(Module1::outputsaved);
    EXPECT_EQ(descripts::existing(), nullptr);
}

// With 30 resamples and two phases there are (2 + 1) * 30 = 90 means, so 90 holds the key only at
// the very last mean poll.
INSTANTIATE_TEST_SUITE_P(Held, Cancel,
                         testing::Values(CancelCase{"FromTheFirstMean", 1},
                                         CancelCase{"FromTheLastMean", 90},
                                         CancelCase{"AtTheSort", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Means above the one-block limit, on one thread and on several: the key held from the first poll,
// or from a late one in the second block's run (at the latest its last poll, after the workers
// have ended), cancels with no report, prog and the dialog closed and no worker left.
TEST_F(DescriptsDialog, ControlCancelsASplitRun) {
    fillF1();
    // Seven and a half blocks of blockrun::blockSize; the ASSERT makes sure this is above
    // oneBlockLimit, so the run is split.
    const Integer resamples = 7 * blockrun::blockSize + blockrun::blockSize / 2;
    ASSERT_GT(resamples, blockrun::oneBlockLimit);
    // The key is held either from count 0 or from 1.5 * resamples, a count inside the second
    // block's run, which covers counts resamples to 2 * resamples.
    expectHeldKeyCancels({0, resamples + resamples / 2}, [&](const ControlHeldFromCount& key) {
        descripts* dialog = descripts::instance();
        dialog->EditField1->setText(QString::number(resamples));
        dialog->PushButton1->click();
        // A counter below 3 * resamples, the goal for two phases, shows the run was stopped before
        // it finished.
        EXPECT_LT(key.shownWhenHeld, 3 * resamples);
        EXPECT_EQ(descripts::existing(), nullptr);
    });
}

// Only the whole series is checked: fewer than two values there is refused with an alert, before
// any progress is shown; the dialog closes afterwards.
TEST_F(DescriptsDialog, FewerThanTwoValuesGetTheAlertAndNoProgress) {
    // Two passes: first a single value in row 3, then no values at all.
    for (const bool oneValue : {true, false}) {
        dataGrid().open();
        if (oneValue) {
            dataGrid().setCell(3, GridModel::dvColumn, "5");
        }
        // A phase cell with no value beside it does not add a value to the series that is checked.
        dataGrid().setCell(4, GridModel::phaseColumn, "1");
        // The scripted alert and button records are cleared so each pass compares only its own
        // alert.
        seams::script().alertsShown.clear();
        seams::script().buttonsShown.clear();
        bool polled = false;
        seams::setControlKeyOverride([&] {
            polled = true;
            return false;
        });
        descripts* dialog = descripts::instance();
        dialog->PushButton1->click();
        EXPECT_EQ(seams::script().alertsShown, QStringList{"Not enough data to analyze."});
        EXPECT_EQ(seams::script().buttonsShown, QStringList{"OK"});
        // The key was never polled, so the refusal came before any progress window.
        EXPECT_FALSE(polled);
        EXPECT_EQ(prog::existing(), nullptr);
        EXPECT_EQ(stats::existing(), nullptr);
        EXPECT_EQ(descripts::existing(), nullptr);
    }
}
