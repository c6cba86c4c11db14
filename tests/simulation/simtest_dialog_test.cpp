/*
 * Drives the simtest dialog through real Qt widgets and key, paste, drag and input-method events.
 * It checks what the dialog shows, what it refuses, and what OK stores into the Module1 globals
 * and hands to a run. Message boxes go through the scripted UI and are read back from
 * seams::script().messagesShown, and runs_recorder catches each run instead of simulating it. The
 * fixture resets Module1, opens the data grid and clears the recorder before each test. Afterwards
 * it closes any dialog still alive and delivers pending deferred deletes, so the next
 * simtest::instance() builds a fresh dialog. Most tests fill two ten-row phases, call opened() to
 * run the open event, and fire Timer1 by hand where the estimates matter.
 */
#include "simulation/simtest_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "core/grid_model.h"
#include "core/module1.h"
#include "core/number_text.h"
#include "gui_support.h"
#include "shell/pixel_fonts.h"
#include "simulation/model_input.h"
#include "simulation/simulation_model.h"
#include "simulation_runs_recorder.h"

namespace {

using Module1::Integer;

// Expected when the grid offers no two phases to compare; the RefusedOpen cases give either no
// phase column or only phase 0.
const QString refusedSeriesMessage =
    "You must enter phase data or click on the figure to indicate which section(s) of the data you "
    "want to analyze.";
// Shown by a phase lag field when its lag is not below that phase's N-Size, or when that size is 0
// or empty; the lag field then returns to 1.
const QString lagMessage = "Lags cannot be equal to or greater than the N-size";

// Phase 0 in rows 1 to 10, phase 1 in rows 11 to 20. The lag autocorrelations (quickautocorr's
// formula, worked independently) of all 20 values at lags 0..9:
//   1, 0.8277946, 0.7931073, 0.6121675, 0.5061682, 0.3806647, 0.2178104, 0.07793013,
//   -0.1750587, -0.2543257;
// of phase A: 1, 0.6155419, 0.5362986, 0.1510371, ...; of phase B: 1, 0.579743, 0.4484127, ...
const std::vector<std::string> phaseAValues = {"3", "5", "4", "6", "8", "7", "9", "8", "10", "9"};
// Ten values per phase, so Event_Open shows 10 in both N-Size fields; the last phase B value, 18,
// is what the OK test finds in v1[20].
const std::vector<std::string> phaseBValues = {"12", "11", "13", "15", "14",
                                               "16", "15", "17", "16", "18"};

// Rows 1 to 10 get phase 0 and rows 11 to 20 get phase 1, giving the OK test n = 20 complete pairs
// and v2[11] = 1.
void fillTwoPhases() {
    for (int i = 0; i < 10; ++i) {
        dataGrid().setCell(i + 1, GridModel::dvColumn, phaseAValues[i]);
        dataGrid().setCell(i + 1, GridModel::phaseColumn, "0");
        dataGrid().setCell(i + 11, GridModel::dvColumn, phaseBValues[i]);
        dataGrid().setCell(i + 11, GridModel::phaseColumn, "1");
    }
}

// Values no dialog would store, to show that nothing was.
void storeSentinelModel() {
    using namespace Module1;
    n1 = -7;
    n2 = -8;
    intercept1 = 1.25;
    intercept2 = 2.25;
    slope1 = 3.25;
    slope2 = 4.25;
    progautocorr1 = 5.25;
    progautocorr2 = 6.25;
    simulag1 = 7.25;
    simulag2 = 8.25;
    errmean = 9.25;
    errstd = 10.25;
    // A design rebuilt for n1 = 10 puts 1 in levelvector[11], as the OK test shows, so 99 there
    // survives only if loadsimulationvectors never ran.
    levelvector[11] = 99;
}

// Fails on any global that an OK, a Cancel or a refused open has overwritten.
void expectSentinelModel() {
    using namespace Module1;
    EXPECT_EQ(n1, -7);
    EXPECT_EQ(n2, -8);
    EXPECT_EQ(intercept1, 1.25);
    EXPECT_EQ(intercept2, 2.25);
    EXPECT_EQ(slope1, 3.25);
    EXPECT_EQ(slope2, 4.25);
    EXPECT_EQ(progautocorr1, 5.25);
    EXPECT_EQ(progautocorr2, 6.25);
    EXPECT_EQ(simulag1, 7.25);
    EXPECT_EQ(simulag2, 8.25);
    EXPECT_EQ(errmean, 9.25);
    EXPECT_EQ(errstd, 10.25);
    EXPECT_EQ(levelvector[11], 99) << "the design vectors were rebuilt";
}

class SimtestDialog : public testing::Test {
  protected:
    // No dialog exists yet, so the open event of each test reads an empty grid unless the test
    // fills it first.
    void SetUp() override {
        Module1::reset();
        dataGrid().open();
        runs_recorder::reset();
    }
    void TearDown() override {
        // Only a dialog that outlived its test is closed here; tests that end through OK or Cancel
        // already leave existing() null.
        if (simtest* dialog = simtest::existing()) {
            dialog->close();
        }
        // Closing deletes the dialog only later, through a deferred delete; the OK test sees its
        // QPointer go null only after this call. The posted deletes are therefore sent before the
        // next test asks for an instance.
        flushDeletes();
        runs_recorder::restore();
    }
    // Delivers only the DeferredDelete events, for every receiver, without running a full event
    // loop.
    static void flushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // A new dialog after its open event, as the user first sees it.
    simtest* opened() {
        simtest* dialog = simtest::instance();
        // Event_Open fills the two N-Size fields from the grid's phases. The estimate fields keep
        // their design text 0 until Timer1 fires.
        dialog->Event_Open();
        return dialog;
    }
    // The dialog shown and active, so that keys move the focus as they do for the user.
    static void showActive(simtest* dialog) {
        dialog->show();
        dialog->activateWindow();
        // Key presses only move the focus as the user sees it in an active window, so the test
        // stops here if the window never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    static QString focusName() {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : "(no focus)";
    }
    // The focus after each of `count` presses of `key`.
    static QStringList focusAfterPresses(int count, Qt::Key key,
                                         Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QStringList visited;
        // Stops early if no widget has the focus, so the returned list may be shorter than count.
        for (int i = 0; i < count && QApplication::focusWidget(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            visited << focusName();
        }
        return visited;
    }
    static QLineEdit* field(simtest* dialog, const char* name) {
        auto* found = dialog->findChild<QLineEdit*>(name);
        // Uses EXPECT rather than ASSERT, since gtest's ASSERT macros can only return from a void
        // function. A missing name fails the test, and the caller then receives null.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QAbstractButton* box(simtest* dialog, const char* name) {
        auto* found = dialog->findChild<QAbstractButton*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The texts of every message box the scripted UI answered, in the order shown; a test that
    // opens a second dialog clears it in between.
    static QStringList& messages() { return seams::script().messagesShown; }

    ScriptedUi ui;
};

// --- The form ---

enum class Kind { Label, Field, Button, CheckBox, Radio, Group };
// System is the application font at systemFontPixels, System11 is the same family at 11 pixels,
// and Times is the Times family at 12 pixels.
enum class Face { System, System11, Times };

struct ControlCase {
    const char* name;
    Kind kind;
    const char* caption;  // the text of a field is its design value
    // The design rectangle, compared through atDesignBox.
    QRect box;
    bool checked;
    Face face;
    bool bold;
    bool italic;
};

// One row per direct child widget of the dialog. The build test also counts those children, so any
// control added to the dialog needs its row here.
const ControlCase controls[] = {
    {"StaticText15",
     Kind::Label,
     "Use the controls in this window to build custom simulation models and to select the tests "
     "you want to run. OR, leave the settings alone to run the default model(s) and tests.",
     {17, 9, 340, 49},
     false,
     Face::System11,
     false,
     false},
    {"PushButton1", Kind::Button, "OK", {460, 9, 69, 20}, false, Face::Times, false, false},
    {"PushButton2", Kind::Button, "Cancel", {460, 37, 69, 20}, false, Face::Times, false, false},
    {"GroupBox5",
     Kind::Group,
     "Simulation Model Characteristics",
     {10, 70, 407, 18},
     false,
     Face::Times,
     true,
     true},
    {"Label1", Kind::Label, "PHASE-A", {29, 87, 64, 20}, false, Face::System, true, false},
    {"Label2", Kind::Label, "PHASE-B", {190, 87, 64, 20}, false, Face::System, true, false},
    {"Label3", Kind::Label, "ERRORS", {404, 87, 64, 20}, false, Face::System, true, false},
    {"StaticText9", Kind::Label, "N-Size", {13, 109, 64, 20}, false, Face::System, false, false},
    {"EditField7", Kind::Field, "0", {89, 109, 50, 18}, false, Face::System11, false, false},
    {"StaticText7",
     Kind::Label,
     "Intercept:",
     {13, 129, 64, 20},
     false,
     Face::System,
     false,
     false},
    {"EditField5", Kind::Field, "0", {89, 132, 50, 18}, false, Face::System11, false, false},
    {"StaticText8", Kind::Label, "Slope:", {10, 149, 64, 20}, false, Face::System, false, false},
    {"EditField6", Kind::Field, "0", {89, 155, 50, 18}, false, Face::System11, false, false},
    {"StaticText10",
     Kind::Label,
     "Autocorr:",
     {13, 170, 64, 20},
     false,
     Face::System,
     false,
     false},
    {"EditField8", Kind::Field, "0", {89, 178, 50, 18}, false, Face::System11, false, false},
    {"StaticText11", Kind::Label, "Lag:", {13, 194, 64, 20}, false, Face::System, false, false},
    {"EditField9", Kind::Field, "1", {89, 202, 50, 18}, false, Face::System11, false, false},
    {"StaticText14", Kind::Label, "N-Size", {177, 109, 64, 20}, false, Face::System, false, false},
    {"EditField12", Kind::Field, "0", {244, 110, 50, 18}, false, Face::System11, false, false},
    {"StaticText12",
     Kind::Label,
     "Intercept:",
     {177, 132, 64, 20},
     false,
     Face::System,
     false,
     false},
    {"EditField10", Kind::Field, "0", {244, 133, 50, 18}, false, Face::System11, false, false},
    {"StaticText13", Kind::Label, "Slope:", {177, 153, 64, 20}, false, Face::System, false, false},
    {"EditField11", Kind::Field, "0", {244, 154, 50, 18}, false, Face::System11, false, false},
    {"StaticText4",
     Kind::Label,
     "Autocorr:",
     {177, 178, 64, 20},
     false,
     Face::System,
     false,
     false},
    {"EditField4", Kind::Field, "0", {244, 179, 50, 18}, false, Face::System11, false, false},
    {"StaticText5", Kind::Label, "Lag:", {177, 199, 64, 20}, false, Face::System, false, false},
    {"EditField13", Kind::Field, "1", {244, 200, 50, 18}, false, Face::System11, false, false},
    {"StaticText1", Kind::Label, "Mean:", {390, 112, 64, 20}, false, Face::System, false, false},
    {"EditField1", Kind::Field, "0", {457, 111, 40, 18}, false, Face::System11, false, false},
    {"StaticText2", Kind::Label, "StDev:", {390, 138, 64, 20}, false, Face::System, false, false},
    {"EditField2", Kind::Field, "1", {457, 139, 40, 18}, false, Face::System11, false, false},
    {"StaticText3",
     Kind::Label,
     "Overall AR Estimate:",
     {333, 178, 121, 20},
     false,
     Face::System11,
     false,
     true},
    {"EditField3", Kind::Field, "0", {459, 179, 50, 18}, false, Face::System11, false, false},
    {"StaticText6", Kind::Label, "Lag:", {390, 201, 64, 20}, false, Face::System11, false, false},
    {"EditField14", Kind::Field, "1", {459, 202, 50, 18}, false, Face::System11, false, false},
    {"CheckBox1",
     Kind::CheckBox,
     "Use indiv. phase AR estimates",
     {349, 228, 172, 20},
     false,
     Face::Times,
     false,
     false},
    {"Label4", Kind::Label, "STATISTIC", {29, 233, 64, 20}, false, Face::System, true, false},
    {"RadioButton4",
     Kind::Radio,
     "Partial Correlation",
     {29, 260, 124, 20},
     false,
     Face::Times,
     false,
     false},
    {"RadioButton1", Kind::Radio, "Pearson R", {29, 280, 80, 20}, true, Face::Times, false, false},
    {"RadioButton2",
     Kind::Radio,
     "Spearman Rho",
     {29, 300, 101, 20},
     false,
     Face::Times,
     false,
     false},
    {"CheckBox8",
     Kind::CheckBox,
     "Test last data point",
     {169, 280, 121, 20},
     true,
     Face::Times,
     false,
     false},
    {"StaticText17",
     Kind::Label,
     "Number of simulations:",
     {317, 281, 130, 19},
     false,
     Face::System11,
     false,
     false},
    {"EditField15", Kind::Field, "5000", {452, 281, 57, 18}, false, Face::System11, false, false},
    {"Label5",
     Kind::Label,
     "TESTS AND OUTPUT OPTIONS",
     {29, 332, 205, 20},
     false,
     Face::System,
     true,
     false},
    {"CheckBox3",
     Kind::CheckBox,
     "Test for level change",
     {36, 354, 151, 20},
     true,
     Face::Times,
     false,
     false},
    {"CheckBox2",
     Kind::CheckBox,
     "Test for slope change",
     {36, 376, 151, 20},
     true,
     Face::Times,
     false,
     false},
    {"CheckBox6",
     Kind::CheckBox,
     "Use PHASE vector",
     {193, 354, 135, 20},
     false,
     Face::Times,
     false,
     false},
    {"CheckBox4",
     Kind::CheckBox,
     "Show significance table(s)",
     {193, 376, 155, 20},
     false,
     Face::Times,
     false,
     false},
    {"CheckBox5",
     Kind::CheckBox,
     "Test all slope vectors",
     {353, 376, 156, 20},
     false,
     Face::Times,
     false,
     false},
};

TEST_F(SimtestDialog, BuildsEveryControlWithItsDesignValues) {
    simtest* dialog = simtest::instance();
    EXPECT_EQ(dialog->objectName(), "simtest");
    EXPECT_EQ(dialog->windowTitle(), "Simulation Model");
    EXPECT_EQ(dialog->minimumSize(), QSize(596, 430));
    EXPECT_EQ(dialog->maximumSize(), QSize(596, 430));
    // The window may have a title but no close, minimize or maximize button; the modal test still
    // treats a close as Cancel in case the system offers one.
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowTitleHint);

    const QFont system = QApplication::font();
    int widgets = 0;
    // Counts only widgets, so Timer1 and any other non-widget child stay out of the total compared
    // with the table.
    for (QObject* child : dialog->children()) {
        widgets += child->isWidgetType() ? 1 : 0;
    }
    EXPECT_EQ(widgets, static_cast<int>(std::size(controls)));
    for (const ControlCase& c : controls) {
        SCOPED_TRACE(c.name);
        auto* widget = dialog->findChild<QWidget*>(c.name, Qt::FindDirectChildrenOnly);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(atDesignBox(widget, c.box));
        EXPECT_TRUE(widget->isEnabled());
        QString caption;
        switch (c.kind) {
            case Kind::Label: {
                auto* label = qobject_cast<QLabel*>(widget);
                ASSERT_NE(label, nullptr);
                caption = label->text();
                // StaticText15, the instructions, is the one label that wraps and aligns left;
                // every other label aligns its text right, toward its field.
                const bool wraps = std::string(c.name) == "StaticText15";
                EXPECT_EQ(label->wordWrap(), wraps);
                EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask,
                          wraps ? Qt::AlignLeft : Qt::AlignRight);
                break;
            }
            case Kind::Field: {
                auto* edit = qobject_cast<QLineEdit*>(widget);
                ASSERT_NE(edit, nullptr);
                caption = edit->text();
                EXPECT_TRUE(edit->hasFrame());
                EXPECT_FALSE(edit->isReadOnly());
                EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
                break;
            }
            case Kind::Button: {
                auto* button = qobject_cast<QPushButton*>(widget);
                ASSERT_NE(button, nullptr);
                caption = button->text();
                EXPECT_FALSE(button->isDefault());
                EXPECT_FALSE(button->autoDefault());
                break;
            }
            case Kind::CheckBox:
            case Kind::Radio: {
                auto* button = qobject_cast<QAbstractButton*>(widget);
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(c.kind == Kind::Radio, qobject_cast<QRadioButton*>(widget) != nullptr);
                EXPECT_EQ(c.kind == Kind::CheckBox, qobject_cast<QCheckBox*>(widget) != nullptr);
                caption = button->text();
                EXPECT_EQ(button->isChecked(), c.checked);
                break;
            }
            case Kind::Group: {
                auto* group = qobject_cast<QGroupBox*>(widget);
                ASSERT_NE(group, nullptr);
                caption = group->title();
                // The group box is a caption only. The fields under it are direct children of the
                // dialog, which the direct-children search above needs.
                EXPECT_TRUE(group->findChildren<QWidget*>().isEmpty());
                break;
            }
        }
        EXPECT_EQ(caption, c.caption);
        const QFont font = widget->font();
        switch (c.face) {
            case Face::System:
                EXPECT_EQ(font.family(), system.family());
                EXPECT_EQ(font.pixelSize(), systemFontPixels);
                break;
            case Face::System11:
                EXPECT_EQ(font.family(), system.family());
                EXPECT_EQ(font.pixelSize(), 11);
                break;
            case Face::Times:
                EXPECT_EQ(font.family(), "Times");
                EXPECT_EQ(font.pixelSize(), 12);
                break;
        }
        EXPECT_EQ(font.bold(), c.bold);
        EXPECT_EQ(font.italic(), c.italic);
        EXPECT_FALSE(font.underline());
    }

    // Building alone starts the single-shot 250 ms timer that later writes the estimates; the
    // tests call fireTimer instead of waiting for it.
    EXPECT_EQ(dialog->Timer1->objectName(), "Timer1");
    EXPECT_TRUE(dialog->Timer1->isSingleShot());
    EXPECT_EQ(dialog->Timer1->interval(), 250);
    EXPECT_TRUE(dialog->Timer1->isActive());
}

TEST_F(SimtestDialog, BuildingRunsNoHandler) {
    // With an empty grid every estimate is NaN and every lag fails its N-Size of 0: a lag or box
    // handler run during the build would have shown the lag message or written an estimate.
    simtest* dialog = simtest::instance();
    EXPECT_TRUE(messages().isEmpty());
    for (const char* name : {"EditField3", "EditField8", "EditField4"}) {
        EXPECT_EQ(field(dialog, name)->text(), "0") << name;
    }
    EXPECT_TRUE(runs_recorder::calls().empty());
}

// Every control that takes the focus, in the order the Tab key visits them.
const QStringList focusOrder = {
    "EditField15", "PushButton1",  "PushButton2",  "EditField3",   "EditField14", "CheckBox1",
    "CheckBox8",   "EditField9",   "EditField8",   "EditField6",   "EditField5",  "EditField7",
    "EditField13", "EditField4",   "EditField11",  "EditField10",  "EditField12", "EditField2",
    "EditField1",  "RadioButton2", "RadioButton1", "RadioButton4", "CheckBox5",   "CheckBox4",
    "CheckBox6",   "CheckBox2",    "CheckBox3"};

// Real key presses, because Qt's own handling lets Tab into a group of radio buttons at one button
// only: every statistic button has its stop, forward and backward, around the whole dialog.
// The design values, the caps of the counts and the estimates show whole in their fields.
TEST_F(SimtestDialog, FieldsShowTheirValuesCapsAndEstimatesWhole) {
    // The N-Size fields must show the cap maxSimulatedPoints whole. The count field must show both
    // a seven-digit count and maxSimulations, and the estimate fields the texts in estimateTexts.
    const QString size = QString::number(simulation::maxSimulatedPoints);
    expectFieldsShowWhole(
        simtest::instance(),
        {{"EditField7", {size}},
         {"EditField12", {size}},
         {"EditField15", {"1000000", QString::number(simulation::maxSimulations)}},
         {"EditField3", estimateTexts},
         {"EditField8", estimateTexts},
         {"EditField4", estimateTexts}});
}

TEST_F(SimtestDialog, TabAndShiftTabVisitEveryControlInTheDesignOrder) {
    const QStringList& order = focusOrder;
    simtest* dialog = simtest::instance();
    showActive(dialog);
    field(dialog, "EditField15")->setFocus();
    ASSERT_EQ(focusName(), "EditField15");

    // After the first Tab from EditField15, the visits start at the second entry and, after one
    // press per entry, end back on EditField15. Shift+Tab visits the list in reverse and also ends
    // on EditField15. The second round shows that the cycle holds from there.
    QStringList forward = order.mid(1);
    forward << order.first();
    QStringList backward = order;
    std::reverse(backward.begin(), backward.end());
    for (int round = 1; round <= 2; ++round) {
        EXPECT_EQ(focusAfterPresses(order.size(), Qt::Key_Tab), forward) << "round " << round;
        EXPECT_EQ(focusAfterPresses(order.size(), Qt::Key_Backtab, Qt::ShiftModifier), backward)
            << "round " << round;
    }
    EXPECT_TRUE(box(dialog, "RadioButton1")->isChecked()) << "Tab chooses no statistic";
}

// Up and down move the choice within the statistic buttons, Space keeps it, and exactly one stays
// chosen; Tab then goes on from wherever the arrows left the focus.
TEST_F(SimtestDialog, ArrowKeysMoveTheOneChosenStatisticAndTabStillReachesEachButton) {
    fillTwoPhases();
    simtest* dialog = opened();
    showActive(dialog);
    // Gives the focus with the Tab reason, as if the user had tabbed to the chosen button.
    box(dialog, "RadioButton1")->setFocus(Qt::TabFocusReason);
    struct Step {
        Qt::Key key;
        const char* chosen;
    };
    // The buttons run RadioButton4, RadioButton1, RadioButton2 from top to bottom, and arrows move
    // and choose without wrapping. So a second Down at RadioButton2 and a second Up at
    // RadioButton4 change nothing, and Space on the chosen button keeps it.
    const Step steps[] = {{Qt::Key_Down, "RadioButton2"},  {Qt::Key_Down, "RadioButton2"},
                          {Qt::Key_Space, "RadioButton2"}, {Qt::Key_Up, "RadioButton1"},
                          {Qt::Key_Up, "RadioButton4"},    {Qt::Key_Up, "RadioButton4"},
                          {Qt::Key_Space, "RadioButton4"}};
    for (const Step& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        QStringList chosen;
        for (const char* name : {"RadioButton4", "RadioButton1", "RadioButton2"}) {
            if (box(dialog, name)->isChecked()) {
                chosen << name;
            }
        }
        EXPECT_EQ(chosen, QStringList{step.chosen}) << "after key " << step.key;
        EXPECT_EQ(focusName(), step.chosen);
    }
    // From RadioButton4, Tab goes on to CheckBox5, and four Shift+Tabs walk back through all three
    // statistic buttons to EditField1, as focusOrder lists them.
    EXPECT_EQ(focusAfterPresses(1, Qt::Key_Tab), QStringList{"CheckBox5"});
    EXPECT_EQ(focusAfterPresses(4, Qt::Key_Backtab, Qt::ShiftModifier),
              (QStringList{"RadioButton4", "RadioButton1", "RadioButton2", "EditField1"}));
    EXPECT_TRUE(messages().isEmpty());
}

// --- Keys ---

struct KeyCase {
    const char* field;
    bool signedDecimal;
};

TEST_F(SimtestDialog, KeyFiltersPassTheirCharactersAndTheEditingKeys) {
    // The first seven fields take digits only; the others also take a minus sign and a decimal
    // point. Typing "-5.a7 x" therefore drops the letter and the space, leaving "57" or "-5.7".
    const KeyCase cases[] = {
        {"EditField15", false}, {"EditField3", false}, {"EditField14", false},
        {"EditField9", false},  {"EditField7", false}, {"EditField13", false},
        {"EditField12", false}, {"EditField8", true},  {"EditField4", true},
        {"EditField6", true},   {"EditField5", true},  {"EditField11", true},
        {"EditField10", true},  {"EditField2", true},  {"EditField1", true},
    };
    fillTwoPhases();
    simtest* dialog = opened();
    dialog->show();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.field);
        // Large N-sizes, so the typed lags pass their check.
        field(dialog, "EditField7")->setText("199");
        field(dialog, "EditField12")->setText("199");
        QLineEdit* edit = field(dialog, c.field);
        edit->setText("");
        QTest::keyClicks(edit, "-5.a7 x");
        EXPECT_EQ(edit->text(), c.signedDecimal ? "-5.7" : "57");

        // Backspace, delete and the arrows pass; Home, like every other key, is swallowed.
        edit->setText("");
        // Trace of "123": two Lefts put the cursor after 1, Backspace removes 1 and Delete removes
        // 2. Up and Down move nothing visible, Right moves past 3, and the swallowed Home leaves
        // the cursor there, so 9 lands last. A Home that passed would give "93".
        QTest::keyClicks(edit, "123");
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_Up);
        QTest::keyClick(edit, Qt::Key_Down);
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, "9");
        EXPECT_EQ(edit->text(), "39");
    }
    EXPECT_TRUE(messages().isEmpty());
}

// Tab leaves the field for PushButton1, the next stop in focusOrder, and adds nothing to the text.
TEST_F(SimtestDialog, TabStillMovesTheFocusFromAFilteredField) {
    fillTwoPhases();
    simtest* dialog = opened();
    showActive(dialog);
    QLineEdit* edit = field(dialog, "EditField15");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), box(dialog, "PushButton1"));
    EXPECT_EQ(edit->text(), "5000");
}

// Text that is not typed is taken whole, its spaces around trimmed, or not at all, so a pasted
// number never changes its meaning: "-1.5e3" is neither 153 nor -1.53.
TEST_F(SimtestDialog, PastedDroppedAndComposedTextIsTakenOnlyIfTheFilterPassesAllOfIt) {
    fillTwoPhases();
    simtest* dialog = opened();
    dialog->show();
    QLineEdit* digits = field(dialog, "EditField15");
    QLineEdit* decimals = field(dialog, "EditField5");

    // Selects all first, so an accepted paste replaces the whole text and a refused one leaves the
    // text as it was.
    const auto paste = [](QLineEdit* edit, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        edit->selectAll();
        QTest::keySequence(edit, QKeySequence::Paste);
    };
    const QString digitsBefore = digits->text();
    const QString decimalsBefore = decimals->text();
    // The exponent letter makes the whole text fail both filters, so neither field changes and
    // none of the digits around it are kept.
    paste(digits, "-1.5e3");
    paste(decimals, "-1.5e3");
    EXPECT_EQ(digits->text(), digitsBefore);
    EXPECT_EQ(decimals->text(), decimalsBefore);
    // The spaces around " 153 " are trimmed before the digits filter sees it; "-1.53" passes the
    // decimal filter whole.
    paste(digits, " 153 ");
    paste(decimals, "-1.53");
    EXPECT_EQ(digits->text(), "153");
    EXPECT_EQ(decimals->text(), "-1.53");
    paste(digits, "abc");
    EXPECT_EQ(digits->text(), "153");

    // The program's own text stays as it was written; only what is pasted must pass the filter.
    QLineEdit* estimate = field(dialog, "EditField3");
    estimate->setText("-0.25");
    estimate->end(false);
    // Pasting "7" at the end is checked on its own and passes, so the result "-0.257" keeps the
    // program's sign and point. Pasting "-7" fails the digits-only filter, so nothing changes.
    QGuiApplication::clipboard()->setText("7");
    QTest::keySequence(estimate, QKeySequence::Paste);
    EXPECT_EQ(estimate->text(), "-0.257");
    QGuiApplication::clipboard()->setText("-7");
    QTest::keySequence(estimate, QKeySequence::Paste);
    EXPECT_EQ(estimate->text(), "-0.257");

    // The field's own menu pastes the same way.
    QGuiApplication::clipboard()->setText(" 42 ");
    digits->setText("");
    bool pasteFound = false;
    // Runs once the context menu's own event loop is running. It triggers the action whose text
    // starts with QLineEdit's translated Paste, then closes the menu so sendEvent returns.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
                pasteFound = true;
                action->trigger();
            }
        }
        menu->close();
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              digits->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(digits, &request);
    EXPECT_TRUE(pasteFound);
    EXPECT_EQ(digits->text(), "42");

    // A drag and its drop: a negative decimal is no count, refused while it moves over the field.
    for (QLineEdit* edit : {digits, decimals}) {
        edit->setText("");
        // dragText returns the answers the field gave to the enter, move and drop events. The
        // digits field ignores the text at every stage, and the decimal field copies it.
        const DragAnswers answers = dragText(edit, "-4.2", Qt::CopyAction);
        const Qt::DropAction answer = edit == decimals ? Qt::CopyAction : Qt::IgnoreAction;
        EXPECT_EQ(answers.enter, answer);
        EXPECT_EQ(answers.move, answer);
        EXPECT_EQ(answers.drop, answer);
    }
    EXPECT_EQ(digits->text(), "");
    EXPECT_EQ(decimals->text(), "-4.2");

    // An input method's committed text is filtered whole too: "é7-" is refused outright rather
    // than reduced to "7".
    QInputMethodEvent composed;
    composed.setCommitString("\u00e97-");
    QApplication::sendEvent(digits, &composed);
    EXPECT_EQ(digits->text(), "");
    composed.setCommitString("7");
    QApplication::sendEvent(digits, &composed);
    EXPECT_EQ(digits->text(), "7");
}

// A field takes one field of pasted or dropped text: a copied column never merges into one number.
TEST_F(SimtestDialog, PastedAndDroppedTextStopsAtTheFirstTabOrLineEnd) {
    fillTwoPhases();
    simtest* dialog = opened();
    dialog->show();
    QLineEdit* digits = field(dialog, "EditField15");
    QLineEdit* decimals = field(dialog, "EditField5");

    // Only the text before the first line end is taken, so the pasted column gives its first
    // value, "3"; CR LF cuts the text the same way.
    QGuiApplication::clipboard()->setText("3\n5\n4\n");
    digits->selectAll();
    QTest::keySequence(digits, QKeySequence::Paste);
    EXPECT_EQ(digits->text(), "3");
    QGuiApplication::clipboard()->setText("-0.5\r\n0.7\r\n");
    decimals->selectAll();
    QTest::keySequence(decimals, QKeySequence::Paste);
    EXPECT_EQ(decimals->text(), "-0.5");

    // A dropped text is cut at its first tab, so "20\t30" gives "20", not "2030".
    QMimeData dragged;
    dragged.setText("20\t30");
    digits->setText("");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(digits, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(digits, &drop);
    EXPECT_EQ(digits->text(), "20");
}

// A dropped lag that the field's change refuses raises the lag's message box inside the drop.
// What reaches the field while the box is up is filtered as ever: a pasted column gives its first
// number.
TEST_F(SimtestDialog, APasteWhileADropsMessageIsUpIsFiltered) {
    fillTwoPhases();
    simtest* dialog = opened();
    showActive(dialog);
    QLineEdit* lag = field(dialog, "EditField9");
    seams::script().active = false;  // a real box, answered below
    QString shownWhileUp;
    QString pastedWhileUp;
    // Fires inside the message box's own event loop, which the refused drop opens. It records the
    // box text, pastes a column with Ctrl+V while the box is up, then accepts the box so the drop
    // can return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownWhileUp = box->text();
        QGuiApplication::clipboard()->setText("3\r\n5\r\n4");
        lag->selectAll();
        QTest::keyClick(lag, Qt::Key_V, Qt::ControlModifier);
        pastedWhileUp = lag->text();
        box->accept();
    });
    QMimeData dragged;
    dragged.setText("12");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lag, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    // Dropping 12 on the PHASE-A lag, whose N-Size is 10, is refused and raises the lag message.
    QApplication::sendEvent(lag, &drop);
    EXPECT_EQ(shownWhileUp, lagMessage);
    EXPECT_EQ(pastedWhileUp, "3");
    EXPECT_EQ(lag->text(), "1") << "the refused drop's lag is reset after its box";

    // The filter is on again for the next drop.
    seams::script().active = true;
    lag->clear();
    dragged.setText(" 4 \n2");
    QApplication::sendEvent(lag, &enter);
    QApplication::sendEvent(lag, &drop);
    EXPECT_EQ(lag->text(), "4");
}

TEST_F(SimtestDialog, ReturnAndEscapePressNeitherButton) {
    fillTwoPhases();
    simtest* dialog = opened();
    dialog->show();
    // The focus targets are both buttons, a field and a check box. After each key the same dialog
    // must still exist and be visible, so neither OK nor Cancel fired.
    for (const char* focus : {"PushButton1", "PushButton2", "EditField15", "CheckBox3"}) {
        SCOPED_TRACE(focus);
        QWidget* target = dialog->findChild<QWidget*>(focus);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(target, key);
            ASSERT_EQ(simtest::existing(), dialog);
            EXPECT_TRUE(dialog->isVisible());
        }
    }
    EXPECT_TRUE(runs_recorder::calls().empty());
    EXPECT_TRUE(messages().isEmpty());
}

// --- Open event, timer and estimates ---

TEST_F(SimtestDialog, OpenShowsThePhaseSizesAndTheTimerTheLagOneEstimates) {
    fillTwoPhases();
    simtest* dialog = opened();
    // Both N-Sizes come from the phase counts of the grid, 10 rows each.
    EXPECT_EQ(field(dialog, "EditField7")->text(), "10");
    EXPECT_EQ(field(dialog, "EditField12")->text(), "10");
    for (const char* name : {"EditField3", "EditField8", "EditField4"}) {
        EXPECT_EQ(field(dialog, name)->text(), "0") << name << " before the timer";
    }
    // With CheckBox1 clear, all three estimate fields show the lag-1 autocorrelation of all 20
    // values, 0.8277946.
    fireTimer(dialog->Timer1);
    for (const char* name : {"EditField3", "EditField8", "EditField4"}) {
        EXPECT_EQ(field(dialog, name)->text(), "0.8277946") << name;
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(SimtestDialog, TheOverallLagRefreshesTheOverallEstimateUnchecked) {
    fillTwoPhases();
    simtest* dialog = opened();
    QLineEdit* lag = field(dialog, "EditField14");
    QLineEdit* estimate = field(dialog, "EditField3");
    // EditField14 is never checked against an N-Size. Each text shows the overall autocorrelation
    // at that lag from the list above the values, and an empty lag reads as 0 and gives 1. No
    // message is shown, even for lags of 20 or more.
    const std::pair<const char*, const char*> cases[] = {
        {"2", "0.7931073"},
        {"0", "1"},
        {"", "1"},
        {"9", "-0.2543257"},
        // At and beyond the 20 values: whatever the estimate gives, and no message.
        {"20", "NaN"},
        {"25", "0"},
    };
    for (const auto& [lagText, expected] : cases) {
        lag->setText(lagText);
        EXPECT_EQ(estimate->text(), expected) << "lag " << lagText;
    }
    EXPECT_TRUE(messages().isEmpty());
}

// messages is how many times lagMessage is expected; lagAfter and autocorrAfter are the texts left
// in the lag field and the estimate field.
struct LagCase {
    const char* name;
    const char* lagField;
    const char* sizeField;
    const char* autocorrField;
    const char* sizeText;
    const char* lagText;
    bool individual;
    int messages;
    const char* lagAfter;
    const char* autocorrAfter;
};

void PrintTo(const LagCase& c, std::ostream* os) {
    *os << c.name;
}

class PhaseLagCheck : public SimtestDialog, public testing::WithParamInterface<LagCase> {};

TEST_P(PhaseLagCheck, RefusesLagsNotBelowTheNSize) {
    const LagCase& c = GetParam();
    fillTwoPhases();
    simtest* dialog = opened();
    // With CheckBox1 checked, the phase estimate is taken from that phase's ten values only.
    if (c.individual) {
        box(dialog, "CheckBox1")->click();
    }
    // The size is set first, since the lag's check reads the N-Size field at the moment the lag
    // changes.
    field(dialog, c.sizeField)->setText(c.sizeText);
    field(dialog, c.lagField)->setText(c.lagText);
    EXPECT_EQ(messages().size(), c.messages);
    for (const QString& shown : messages()) {
        EXPECT_EQ(shown, lagMessage);
    }
    EXPECT_EQ(field(dialog, c.lagField)->text(), c.lagAfter);
    EXPECT_EQ(field(dialog, c.autocorrField)->text(), c.autocorrAfter);
}

// A refused lag resets to 1 and shows the lag-1 estimate: 0.8277946 overall or, in
// A_RefusedOwnPhase, phase A's own 0.6155419. With an N-Size of 1, 0 or empty, the reset lag 1
// fails too, so the message appears twice and the field still ends at 1.
INSTANTIATE_TEST_SUITE_P(
    Lags, PhaseLagCheck,
    testing::Values(LagCase{"A_NMinus1Passes", "EditField9", "EditField7", "EditField8", "10", "9",
                            false, 0, "9", "-0.2543257"},
                    LagCase{"A_NRefused", "EditField9", "EditField7", "EditField8", "10", "10",
                            false, 1, "1", "0.8277946"},
                    LagCase{"A_OwnPhase", "EditField9", "EditField7", "EditField8", "10", "3", true,
                            0, "3", "0.1510371"},
                    LagCase{"A_RefusedOwnPhase", "EditField9", "EditField7", "EditField8", "10",
                            "12", true, 1, "1", "0.6155419"},
                    LagCase{"A_ZeroPasses", "EditField9", "EditField7", "EditField8", "10", "0",
                            false, 0, "0", "1"},
                    LagCase{"A_EmptyPasses", "EditField9", "EditField7", "EditField8", "10", "",
                            false, 0, "", "1"},
                    // The reset value fails too: the nested run shows the message a second time.
                    LagCase{"A_SizeOne", "EditField9", "EditField7", "EditField8", "1", "5", false,
                            2, "1", "0.8277946"},
                    LagCase{"A_SizeZero", "EditField9", "EditField7", "EditField8", "0", "0", false,
                            2, "1", "0.8277946"},
                    LagCase{"A_SizeEmpty", "EditField9", "EditField7", "EditField8", "", "0", false,
                            2, "1", "0.8277946"},
                    LagCase{"B_NMinus1Passes", "EditField13", "EditField12", "EditField4", "10",
                            "9", false, 0, "9", "-0.2543257"},
                    LagCase{"B_NRefused", "EditField13", "EditField12", "EditField4", "10", "10",
                            false, 1, "1", "0.8277946"},
                    LagCase{"B_OwnPhase", "EditField13", "EditField12", "EditField4", "10", "2",
                            true, 0, "2", "0.4484127"},
                    LagCase{"B_SizeOne", "EditField13", "EditField12", "EditField4", "1", "3",
                            false, 2, "1", "0.8277946"}),
    [](const testing::TestParamInfo<LagCase>& info) { return std::string(info.param.name); });

TEST_F(SimtestDialog, ATypedLagIsCheckedAsItChanges) {
    fillTwoPhases();
    simtest* dialog = opened();
    dialog->show();
    QLineEdit* lag = field(dialog, "EditField9");
    lag->selectAll();
    // "1" over "1" changes nothing; "12" is refused and the field returns to "1".
    QTest::keyClicks(lag, "12");
    // Exactly one message, since only the change to "12" ran the check.
    EXPECT_EQ(messages(), QStringList{lagMessage});
    EXPECT_EQ(lag->text(), "1");
    EXPECT_EQ(field(dialog, "EditField8")->text(), "0.8277946");
}

TEST_F(SimtestDialog, IndividualEstimatesFollowTheBoxAtEachLag) {
    fillTwoPhases();
    simtest* dialog = opened();
    // Lags 3 and 2 pass the N-Sizes of 10; lowering phase A's N-Size to 2 afterwards shows no
    // message.
    field(dialog, "EditField9")->setText("3");
    field(dialog, "EditField13")->setText("2");
    field(dialog, "EditField14")->setText("2");
    // Lowering an N-Size does not check an accepted lag again, nor does the box.
    field(dialog, "EditField7")->setText("2");

    // Once checked, the overall field keeps lag 2 of all values, 0.7931073. The phase fields
    // switch to their own series: phase A at lag 3 gives 0.1510371 and phase B at lag 2 gives
    // 0.4484127.
    box(dialog, "CheckBox1")->click();
    EXPECT_EQ(field(dialog, "EditField3")->text(), "0.7931073");
    EXPECT_EQ(field(dialog, "EditField8")->text(), "0.1510371");
    EXPECT_EQ(field(dialog, "EditField4")->text(), "0.4484127");

    // Once cleared, the phase fields return to all 20 values at their own lags: 0.6121675 at lag 3
    // and 0.7931073 at lag 2.
    box(dialog, "CheckBox1")->click();
    EXPECT_EQ(field(dialog, "EditField3")->text(), "0.7931073");
    EXPECT_EQ(field(dialog, "EditField8")->text(), "0.6121675");
    EXPECT_EQ(field(dialog, "EditField4")->text(), "0.7931073");
    EXPECT_TRUE(messages().isEmpty());
}

// --- Partial-correlation interlocks ---

struct InterlockCase {
    const char* name;
    std::vector<const char*> clicks;
    // "Test for level change", "Test for slope change", "Use PHASE vector", "Test all slope
    // vectors" afterwards.
    bool level, slope, phase, allSlopes;
};

void PrintTo(const InterlockCase& c, std::ostream* os) {
    *os << c.name;
}

class Interlocks : public SimtestDialog, public testing::WithParamInterface<InterlockCase> {};

// Across the cases, choosing Partial Correlation leaves only "Test for level change" checked.
// While it is chosen, the all-slope box stays clear, checking the PHASE vector clears the level
// box, and checking level or slope clears the PHASE vector. Pearson and Spearman constrain no box,
// and leaving Partial restores nothing.
TEST_P(Interlocks, KeepTheTestBoxesToMatchThePartialCorrelation) {
    const InterlockCase& c = GetParam();
    fillTwoPhases();
    simtest* dialog = opened();
    for (const char* name : c.clicks) {
        box(dialog, name)->click();
    }
    EXPECT_EQ(box(dialog, "CheckBox3")->isChecked(), c.level);
    EXPECT_EQ(box(dialog, "CheckBox2")->isChecked(), c.slope);
    EXPECT_EQ(box(dialog, "CheckBox6")->isChecked(), c.phase);
    EXPECT_EQ(box(dialog, "CheckBox5")->isChecked(), c.allSlopes);
    // The interlocks touch no other box, and exactly one statistic is chosen.
    EXPECT_TRUE(box(dialog, "CheckBox8")->isChecked());
    EXPECT_FALSE(box(dialog, "CheckBox4")->isChecked());
    EXPECT_FALSE(box(dialog, "CheckBox1")->isChecked());
    int chosen = 0;
    for (const char* radio : {"RadioButton1", "RadioButton2", "RadioButton4"}) {
        chosen += box(dialog, radio)->isChecked() ? 1 : 0;
    }
    EXPECT_EQ(chosen, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Interlocks,
    testing::Values(
        InterlockCase{"PartialFromDesign", {"RadioButton4"}, true, false, false, false},
        InterlockCase{
            "PartialKeepsAllSlopesClear", {"RadioButton4", "CheckBox5"}, true, false, false, false},
        InterlockCase{
            "PartialPhaseClearsLevel", {"RadioButton4", "CheckBox6"}, false, false, true, false},
        InterlockCase{"PartialLevelClearsPhase",
                      {"RadioButton4", "CheckBox6", "CheckBox3"},
                      true,
                      false,
                      false,
                      false},
        InterlockCase{"PartialSlopeClearsPhase",
                      {"RadioButton4", "CheckBox6", "CheckBox2"},
                      false,
                      true,
                      false,
                      false},
        InterlockCase{"PartialClearingChangesNothingElse",
                      {"RadioButton4", "CheckBox3"},
                      false,
                      false,
                      false,
                      false},
        InterlockCase{"BackToPearsonChangesNothing",
                      {"RadioButton4", "RadioButton1"},
                      true,
                      false,
                      false,
                      false},
        InterlockCase{"PearsonIsFree",
                      {"RadioButton4", "RadioButton1", "CheckBox5", "CheckBox6", "CheckBox2"},
                      true,
                      true,
                      true,
                      true},
        InterlockCase{"SpearmanIsFree",
                      {"RadioButton2", "CheckBox5", "CheckBox6", "CheckBox3"},
                      false,
                      true,
                      true,
                      true},
        InterlockCase{"PartialAfterFreeChoices",
                      {"CheckBox6", "CheckBox5", "CheckBox3", "RadioButton4"},
                      true,
                      false,
                      false,
                      false}),
    [](const testing::TestParamInfo<InterlockCase>& info) { return std::string(info.param.name); });

// --- OK and Cancel ---

TEST_F(SimtestDialog, OkOnTheDesignValuesStoresTheModelAndRunsThePearsonTestOnce) {
    fillTwoPhases();
    storeSentinelModel();
    // A QPointer, so the test can see the dialog deleted once the deferred deletes are sent.
    QPointer<simtest> dialog = opened();
    fireTimer(dialog->Timer1);
    bool inertDuringRun = false;
    // Called by the recorder while the run is in progress. The dialog must then be disabled, must
    // refuse to close, and must still be the existing instance.
    runs_recorder::duringRun() = [&] {
        inertDuringRun = !dialog->isEnabled() && !dialog->close() && simtest::existing();
    };
    box(dialog, "PushButton1")->click();

    ASSERT_EQ(runs_recorder::calls().size(), 1u);
    const runs_recorder::Call& call = runs_recorder::calls().front();
    EXPECT_EQ(call.run, "simtest2");
    EXPECT_EQ(call.options.statistic, simulation::SimulationStatistic::PearsonR);
    EXPECT_EQ(call.options.numSimulations, 5000);
    EXPECT_FALSE(call.options.usePhaseVector);
    EXPECT_TRUE(call.options.testLevelChange);
    EXPECT_TRUE(call.options.testSlopeChange);
    EXPECT_FALSE(call.options.testAllSlopeVectors);
    EXPECT_FALSE(call.options.showSignificanceTables);
    EXPECT_TRUE(call.options.testLastDataPoint);
    EXPECT_TRUE(inertDuringRun);

    using namespace Module1;
    // The stored model comes from the design field texts and from the estimates the timer wrote.
    EXPECT_EQ(n1, 10);
    EXPECT_EQ(n2, 10);
    EXPECT_EQ(intercept1, 0);
    EXPECT_EQ(intercept2, 0);
    EXPECT_EQ(slope1, 0);
    EXPECT_EQ(slope2, 0);
    // The coefficient that runs is the one shown.
    EXPECT_EQ(progautocorr1, 0.8277946);
    EXPECT_EQ(progautocorr2, 0.8277946);
    EXPECT_EQ(simulag1, 1);
    EXPECT_EQ(simulag2, 1);
    EXPECT_EQ(errmean, 0);
    EXPECT_EQ(errstd, 1);
    // The complete pairs and the design were loaded for the run.
    EXPECT_EQ(n, 20);
    EXPECT_EQ(v1[20], 18);
    EXPECT_EQ(v2[11], 1);
    EXPECT_EQ(levelvector[10], 0);
    EXPECT_EQ(levelvector[11], 1);
    EXPECT_EQ(prefabvector[6], "|0|0|0|0|0|0|0|0|0|0|1|1|1|1|1|1|1|1|1|1|");

    // OK closes the dialog, so existing() is null at once; the object itself goes only with the
    // deferred deletes.
    EXPECT_EQ(simtest::existing(), nullptr);
    flushDeletes();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(messages().isEmpty());
}

// Before Timer1 fires, the estimate fields still read 0, and OK stores that 0 rather than an
// estimate of its own.
TEST_F(SimtestDialog, OkBeforeTheTimerStoresTheCoefficientsShown) {
    fillTwoPhases();
    simtest* dialog = opened();
    box(dialog, "PushButton1")->click();
    ASSERT_EQ(runs_recorder::calls().size(), 1u);
    EXPECT_EQ(Module1::progautocorr1, 0);
    EXPECT_EQ(Module1::progautocorr2, 0);
}

struct DispatchCase {
    const char* name;
    std::vector<const char*> clicks;
    const char* simulations;
    const char* run;
    simulation::SimulationOptions options;
};

void PrintTo(const DispatchCase& c, std::ostream* os) {
    *os << c.name;
}

class Dispatch : public SimtestDialog, public testing::WithParamInterface<DispatchCase> {};

TEST_P(Dispatch, OkRunsTheChosenTestWithTheChosenOptions) {
    const DispatchCase& c = GetParam();
    fillTwoPhases();
    simtest* dialog = opened();
    // Boxes are clicked in order, so the interlocks apply: under Partial, checking CheckBox6
    // clears the level box, as the expected options show.
    for (const char* name : c.clicks) {
        box(dialog, name)->click();
    }
    field(dialog, "EditField15")->setText(c.simulations);
    box(dialog, "PushButton1")->click();
    ASSERT_EQ(runs_recorder::calls().size(), 1u);
    const runs_recorder::Call& call = runs_recorder::calls().front();
    EXPECT_EQ(call.run, c.run);
    EXPECT_EQ(call.options.statistic, c.options.statistic);
    EXPECT_EQ(call.options.numSimulations, c.options.numSimulations);
    EXPECT_EQ(call.options.usePhaseVector, c.options.usePhaseVector);
    EXPECT_EQ(call.options.testLevelChange, c.options.testLevelChange);
    EXPECT_EQ(call.options.testSlopeChange, c.options.testSlopeChange);
    EXPECT_EQ(call.options.testAllSlopeVectors, c.options.testAllSlopeVectors);
    EXPECT_EQ(call.options.showSignificanceTables, c.options.showSignificanceTables);
    EXPECT_EQ(call.options.testLastDataPoint, c.options.testLastDataPoint);
    EXPECT_EQ(simtest::existing(), nullptr);
}

simulation::SimulationOptions optionsOf(simulation::SimulationStatistic statistic, Integer count,
                                        bool phase, bool level, bool slope, bool allSlopes,
                                        bool tables, bool lastPoint) {
    // Fills the options by position, so the parameter names label each boolean in the dispatch
    // cases.
    return {statistic, count, phase, level, slope, allSlopes, tables, lastPoint};
}

// Each statistic goes to its own run: Pearson to simtest2, Spearman to runsimtest, and Partial
// Correlation to runpartialcorr. 10,000,000 is the largest count accepted.
INSTANTIATE_TEST_SUITE_P(
    Statistics, Dispatch,
    testing::Values(DispatchCase{"Pearson",
                                 {"CheckBox8", "CheckBox5", "CheckBox4"},
                                 "1",
                                 "simtest2",
                                 optionsOf(simulation::SimulationStatistic::PearsonR, 1, false,
                                           true, true, true, true, false)},
                    DispatchCase{"Spearman",
                                 {"RadioButton2", "CheckBox3", "CheckBox6"},
                                 "250",
                                 "runsimtest",
                                 optionsOf(simulation::SimulationStatistic::SpearmanRho, 250, true,
                                           false, true, false, false, true)},
                    DispatchCase{"Partial",
                                 {"RadioButton4", "CheckBox6"},
                                 "10000000",
                                 "runpartialcorr",
                                 optionsOf(simulation::SimulationStatistic::PartialCorrelation,
                                           10'000'000, true, false, false, false, false, true)}),
    [](const testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    // Field texts set in order; the lag fields' own check runs on each.
    std::vector<std::pair<const char*, std::string>> texts;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class Refusal : public SimtestDialog, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, OkRefusesWhatTheEngineCannotHoldAndStoresNothing) {
    const RefusalCase& c = GetParam();
    fillTwoPhases();
    storeSentinelModel();
    simtest* dialog = opened();
    for (const auto& [name, text] : c.texts) {
        field(dialog, name)->setText(QString::fromStdString(text));
    }
    ASSERT_TRUE(messages().isEmpty());
    // A refused OK shows exactly one message, naming the first bad field. It leaves the dialog
    // open and enabled, and leaves every Module1 global untouched.
    box(dialog, "PushButton1")->click();
    EXPECT_EQ(messages(), QStringList{c.message});
    EXPECT_TRUE(runs_recorder::calls().empty());
    expectSentinelModel();
    EXPECT_EQ(simtest::existing(), dialog);
    EXPECT_TRUE(dialog->isEnabled());
}

// A field holds 255 bytes, too few digits to pass a Double's range: an exponent does.
const std::string tooLarge = "1e999";

// N-Sizes must be whole numbers from 0 to 205, each alone and both together. The other decimal
// fields must read as finite numbers, and lags as whole numbers within a Double's range. "1" +
// tooLarge gives "11e999", which is still past that range.
INSTANTIATE_TEST_SUITE_P(
    Fields, Refusal,
    testing::Values(
        RefusalCase{"NSizeA",
                    {{"EditField7", "206"}, {"EditField12", "0"}},
                    "The PHASE-A N-Size must be a whole number from 0 to 205."},
        RefusalCase{"NSizeATooLargeForADouble",
                    {{"EditField7", tooLarge}},
                    "The PHASE-A N-Size must be a whole number from 0 to 205."},
        RefusalCase{"NSizeB",
                    {{"EditField12", "99999999999999999999"}},
                    "The PHASE-B N-Size must be a whole number from 0 to 205."},
        RefusalCase{"NSizeSum",
                    {{"EditField7", "200"}, {"EditField12", "6"}},
                    "The PHASE-A and PHASE-B N-Sizes together cannot be greater than 205."},
        RefusalCase{"InterceptB",
                    {{"EditField10", "Inf"}},
                    "The PHASE-B Intercept must be a finite number."},
        RefusalCase{"SlopeA",
                    {{"EditField6", "1" + tooLarge}},
                    "The PHASE-A Slope must be a finite number."},
        RefusalCase{"SlopeB",
                    {{"EditField11", "-" + tooLarge}},
                    "The PHASE-B Slope must be a finite number."},
        RefusalCase{
            "AutocorrB", {{"EditField4", "-Inf"}}, "The PHASE-B Autocorr must be a finite number."},
        RefusalCase{"LagBTooLargeForADouble",
                    {{"EditField13", tooLarge}},
                    "The PHASE-B Lag must be a whole number of 0 or more."},
        RefusalCase{
            "ErrorMean", {{"EditField1", "NaN"}}, "The ERRORS Mean must be a finite number."},
        RefusalCase{
            "ErrorStDev", {{"EditField2", "Inf"}}, "The ERRORS StDev must be a finite number."},
        RefusalCase{"TooManySimulations",
                    {{"EditField15", "10000001"}},
                    "The Number of simulations must be a whole number from 0 to 10,000,000."},
        // The first field out of range is named, in the order the model is stored.
        RefusalCase{"FirstInOrder",
                    {{"EditField15", "0"}, {"EditField2", "NaN"}, {"EditField5", "Inf"}},
                    "The PHASE-A Intercept must be a finite number."}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(SimtestDialog, AnEstimateWithoutSpreadIsRefusedUntilANumberIsTyped) {
    fillTwoPhases();
    // Twenty equal values have no spread, so every estimate reads NaN after the timer.
    for (int row = 1; row <= 20; ++row) {
        dataGrid().setCell(row, GridModel::dvColumn, "5");
    }
    storeSentinelModel();
    simtest* dialog = opened();
    fireTimer(dialog->Timer1);
    EXPECT_EQ(field(dialog, "EditField8")->text(), "NaN");
    box(dialog, "PushButton1")->click();
    EXPECT_EQ(messages(), QStringList{"The PHASE-A Autocorr must be a finite number."});
    EXPECT_TRUE(runs_recorder::calls().empty());
    expectSentinelModel();

    field(dialog, "EditField8")->setText("0.3");
    // "-.2", without a leading 0, reads as -0.2.
    field(dialog, "EditField4")->setText("-.2");
    // EditField3 still reads NaN here, yet the run goes ahead, so only the phase estimates in
    // EditField8 and EditField4 must be finite.
    box(dialog, "PushButton1")->click();
    ASSERT_EQ(runs_recorder::calls().size(), 1u);
    EXPECT_EQ(Module1::progautocorr1, 0.3);
    EXPECT_EQ(Module1::progautocorr2, -0.2);
}

// Equal values whose two-pass mean is not exactly their value have no spread all the same: the
// estimates read NaN, not a clamped 1, and OK refuses them.
TEST_F(SimtestDialog, AFlatSeriesWithAnInexactMeanGivesNaNEstimates) {
    for (const char* value : {"0.1", "-7.3"}) {
        fillTwoPhases();
        for (int row = 1; row <= 20; ++row) {
            dataGrid().setCell(row, GridModel::dvColumn, value);
        }
        simtest* dialog = opened();
        fireTimer(dialog->Timer1);
        for (const char* name : {"EditField3", "EditField8", "EditField4"}) {
            EXPECT_EQ(field(dialog, name)->text(), "NaN") << value << " " << name;
        }
        box(dialog, "PushButton1")->click();
        EXPECT_EQ(messages(), QStringList{"The PHASE-A Autocorr must be a finite number."})
            << value;
        EXPECT_TRUE(runs_recorder::calls().empty());
        // Each pass closes its dialog, delivers its deletion and clears the recorded messages, so
        // the next opened() builds a fresh dialog and the expected list has one entry.
        dialog->close();
        flushDeletes();
        messages().clear();
    }
}

TEST_F(SimtestDialog, OkAcceptsTheLimitsTheEngineCanHold) {
    fillTwoPhases();
    simtest* dialog = opened();
    // A lag of 205 is accepted while the N-Size is larger; the N-Sizes then add up to 205.
    field(dialog, "EditField7")->setText("300");
    field(dialog, "EditField9")->setText("205");
    field(dialog, "EditField7")->setText("200");
    field(dialog, "EditField12")->setText("5");
    // An empty lag, a lone minus sign and an empty StDev are accepted and store 0. The slope text
    // is 1e-401, finite as written but too small for a double, so it stores 0 as well.
    field(dialog, "EditField13")->setText("");
    field(dialog, "EditField5")->setText("-");
    field(dialog, "EditField6")
        ->setText(QString::fromStdString("0." + std::string(400, '0') + "1"));
    field(dialog, "EditField1")->setText("-1.5");
    field(dialog, "EditField2")->setText("");
    field(dialog, "EditField15")->setText("10000000");
    ASSERT_TRUE(messages().isEmpty());
    box(dialog, "PushButton1")->click();
    EXPECT_TRUE(messages().isEmpty());
    ASSERT_EQ(runs_recorder::calls().size(), 1u);
    EXPECT_EQ(runs_recorder::calls().front().options.numSimulations, 10'000'000);
    using namespace Module1;
    EXPECT_EQ(n1, 200);
    EXPECT_EQ(n2, 5);
    EXPECT_EQ(simulag1, 205);
    EXPECT_EQ(simulag2, 0);
    EXPECT_EQ(intercept1, 0);
    EXPECT_EQ(slope1, 0);
    EXPECT_EQ(errmean, -1.5);
    EXPECT_EQ(errstd, 0);
    // levelvector[205], the last phase B point of 200 + 5, is 1, so the design was built up to the
    // last slot.
    EXPECT_EQ(levelvector[205], 1);
}

// No simulations runs a test all the same (its p texts read NaN); a lag accepted before its
// N-Size was lowered is stored as typed, past every series or not.
TEST_F(SimtestDialog, OkRunsWithNoSimulationsAndAnyAcceptedLag) {
    // A count of "0" and an empty count both run with 0 simulations.
    for (const char* simulations : {"0", ""}) {
        SCOPED_TRACE(simulations);
        runs_recorder::calls().clear();
        fillTwoPhases();
        simtest* dialog = opened();
        field(dialog, "EditField7")->setText("300");
        // 206 is accepted while the N-Size is 300. Lowering the size to 10 does not check the lag
        // again, so OK stores 206.
        field(dialog, "EditField9")->setText("206");
        field(dialog, "EditField7")->setText("10");
        field(dialog, "EditField15")->setText(simulations);
        box(dialog, "PushButton1")->click();
        EXPECT_TRUE(messages().isEmpty());
        ASSERT_EQ(runs_recorder::calls().size(), 1u);
        EXPECT_EQ(runs_recorder::calls().front().options.numSimulations, 0);
        EXPECT_EQ(Module1::simulag1, 206);
        EXPECT_EQ(simtest::existing(), nullptr);
    }
}

TEST_F(SimtestDialog, CancelStoresNothingAndTheNextOpeningShowsTheDesignValues) {
    fillTwoPhases();
    storeSentinelModel();
    simtest* dialog = opened();
    field(dialog, "EditField9")->setText("5");
    field(dialog, "EditField15")->setText("99");
    // Cancel drops the changes to a lag, the count and the statistic alike.
    box(dialog, "RadioButton4")->click();
    box(dialog, "PushButton2")->click();
    EXPECT_TRUE(runs_recorder::calls().empty());
    expectSentinelModel();
    EXPECT_EQ(simtest::existing(), nullptr);
    flushDeletes();

    // A fresh dialog, built after the deferred deletes, shows the design values again rather than
    // the edits made before Cancel.
    simtest* again = simtest::instance();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(field(again, "EditField9")->text(), "1");
    EXPECT_EQ(field(again, "EditField15")->text(), "5000");
    EXPECT_TRUE(box(again, "RadioButton1")->isChecked());
    EXPECT_TRUE(box(again, "CheckBox2")->isChecked());
}

// --- Shown modally ---

// Records whether a window of the given name is ever shown.
struct ShowWatch : QObject {
    bool shown = false;
    // Sees the events of every object in the application, since it is installed on qApp, and never
    // consumes an event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == "simtest") {
            shown = true;
        }
        return false;
    }
};

struct OpenRefusalCase {
    const char* name;
    std::vector<const char*> phases;  // phase cells of rows 1.., every DV cell filled
};

void PrintTo(const OpenRefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedOpen : public SimtestDialog, public testing::WithParamInterface<OpenRefusalCase> {};

// Six rows with DV values 1, 4, 9, 16, 25 and 36, and either no phase cells or phase 0 in all of
// them.
TEST_P(RefusedOpen, TellsTheUserAndIsNeverShown) {
    for (int row = 1; row <= 6; ++row) {
        dataGrid().setCell(row, GridModel::dvColumn, std::to_string(row * row));
    }
    const auto& phases = GetParam().phases;
    for (std::size_t i = 0; i < phases.size(); ++i) {
        dataGrid().setCell(static_cast<int>(i) + 1, GridModel::phaseColumn, phases[i]);
    }
    storeSentinelModel();
    ShowWatch watch;
    qApp->installEventFilter(&watch);
    // Should the dialog come up after all, this ends its modal showing.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [] {
        if (simtest* dialog = simtest::existing()) {
            dialog->close();
        }
    });
    // Two seconds: if the dialog ever opened, closing it ends showModal, so the test fails rather
    // than hangs.
    rescue.start(2000);
    // Must show the refusal message and return without showing the dialog, storing a value or
    // calling a run.
    simtest::showModal();
    qApp->removeEventFilter(&watch);
    EXPECT_FALSE(watch.shown);
    EXPECT_EQ(messages(), QStringList{refusedSeriesMessage});
    EXPECT_EQ(simtest::existing(), nullptr);
    EXPECT_TRUE(runs_recorder::calls().empty());
    expectSentinelModel();
}

INSTANTIATE_TEST_SUITE_P(Series, RefusedOpen,
                         testing::Values(OpenRefusalCase{"NoPhaseColumn", {}},
                                         OpenRefusalCase{"OnePhase",
                                                         {"0", "0", "0", "0", "0", "0"}}),
                         [](const testing::TestParamInfo<OpenRefusalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SimtestDialog, ShownModallyUntilOkOrTheCloseBox) {
    fillTwoPhases();
    bool wasModal = false;
    // Fires inside the modal loop that showModal runs, where the dialog must be visible and the
    // active modal widget. Clicking OK there ends the loop with one run.
    QTimer::singleShot(0, [&] {
        simtest* dialog = simtest::existing();
        ASSERT_NE(dialog, nullptr);
        wasModal = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
        box(dialog, "PushButton1")->click();
    });
    simtest::showModal();
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(runs_recorder::calls().size(), 1u);
    flushDeletes();

    // The close box, should the system offer one, is Cancel.
    storeSentinelModel();
    // Closing the window without a button acts as Cancel: no second run and no stored values.
    QTimer::singleShot(0, [] { simtest::existing()->close(); });
    simtest::showModal();
    EXPECT_EQ(runs_recorder::calls().size(), 1u);
    expectSentinelModel();
    EXPECT_EQ(simtest::existing(), nullptr);
}

}  // namespace
