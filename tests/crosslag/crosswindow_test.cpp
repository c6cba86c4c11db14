/*
 * Exercises the cross-lag dialog, crosswindow, against the data grid and the shared Module1 state.
 * The tests cover building its controls, filtering and capping what its fields take, filling pair
 * counts and autocorrelation estimates on open, refusing bad lags and inputs, and handing one
 * CrossLagOptions to the run on OK. The Crosswindow fixture resets Module1 and swaps the run hook
 * for recordRun, so OK only records its options. TearDown closes any dialog and output window,
 * flushes deferred deletes and restores Module1::crosscorr. CrossLagRun keeps the real run and
 * checks the progress window, the appended report and cancelling by the Control key.
 */
#include "crosslag/crosswindow.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/block_runner.h"
#include "core/grid_model.h"
#include "core/module1.h"
#include "core/number_text.h"
#include "core/statistics.h"
#include "crosslag/cross_correlation.h"
#include "crosslag/crosslag_analysis.h"
#include "crosslag/crosslag_run.h"
#include "gui_support.h"
#include "shell/prog.h"
#include "shell/run_helper.h"
#include "shell/stats.h"
#include "thread_count.h"

namespace {

using namespace std::chrono_literals;

// Options of every run started while recordRun is the hook, in call order; SetUp empties it so
// each test counts only its own runs.
std::vector<crosslag::CrossLagOptions> recordedRuns;

// Installed by SetUp as Module1::crossLagRun(), so OK copies its options here instead of
// simulating.
void recordRun(const crosslag::CrossLagOptions& options) {
    recordedRuns.push_back(options);
}

// Complete pairs in rows 1..count: DV 1, 4, 2, 8, ... and Var2 a second pattern.
std::vector<double> column1(int count) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        // Value i is (i * 7) % 11, so rows 1 to 5 hold 0, 7, 3, 10, 6; fillPairs writes this to
        // the DV column.
        values.push_back(static_cast<double>((i * 7) % 11));
    }
    return values;
}
std::vector<double> column2(int count) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        // Value i is ((i * 5) % 13) / 2, so rows 1 to 5 hold 0, 2.5, 5, 1, 3.5; fillPairs writes
        // this to the phase column.
        values.push_back(static_cast<double>((i * 5) % 13) / 2);
    }
    return values;
}

// Index i of the vectors goes to grid row i + 1, so rows 1 to count each hold a complete pair.
void fillPairs(int count) {
    const auto a = column1(count);
    const auto b = column2(count);
    for (int i = 0; i < count; ++i) {
        dataGrid().setCell(i + 1, GridModel::dvColumn, str(a[static_cast<std::size_t>(i)]));
        dataGrid().setCell(i + 1, GridModel::phaseColumn, str(b[static_cast<std::size_t>(i)]));
    }
}

// Builds the text an Autocorr field is expected to show: str of statistics::autocorrelation at the
// given lag, as a QString.
QString estimate(const std::vector<double>& values, Module1::Integer lag) {
    return QString::fromStdString(str(statistics::autocorrelation(values, lag)));
}

class Crosswindow : public testing::Test {
  protected:
    void SetUp() override {
        // Module1 is reset before the grid is opened and the hook swapped, so no state of an
        // earlier test reaches the dialog.
        Module1::reset();
        Module1::cps = "\r\n";
        dataGrid().open();
        recordedRuns.clear();
        // From here on OK calls recordRun, not the simulation.
        Module1::crossLagRun() = recordRun;
    }
    void TearDown() override {
        // A leftover dialog is closed so the next test's crosswindow::instance() builds a new one.
        if (crosswindow* dialog = crosswindow::existing()) {
            dialog->close();
        }
        if (stats* window = stats::existing()) {
            // The output is marked saved before the stats window's PushButton3 action runs.
            Module1::outputsaved = true;
            window->PushButton3_Action();
        }
        // Closed windows are deleted later; flushing deferred deletes here makes existing() return
        // null before the next test starts.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Restores the real run that SetUp replaced; reopening the grid and resetting Module1
        // leave no data behind.
        Module1::crossLagRun() = Module1::crosscorr;
        dataGrid().open();
        Module1::reset();
    }
    // instance() alone gives the design values; Event_Open then fills the pair counts and
    // estimates from the grid, as OpenFillsThePairCountAndEstimates checks.
    static crosswindow* opened() {
        crosswindow* dialog = crosswindow::instance();
        dialog->Event_Open();
        return dialog;
    }
    // Beeps and shown messages are counted by the scripted UI seams, so tests read refusals from
    // these counts.
    static int beeps() { return seams::script().beeps; }
    static QStringList& messages() { return seams::script().messagesShown; }

    ScriptedUi ui;
};

// One expected direct child of the dialog; rows[] lists them in creation order.
struct ControlRow {
    const char* name;
    const char* text;
    QRect box;
    int fontSize;  // 0: the window's own
    bool bold;
};

// The design values, the caps of the counts and the estimates show whole in their fields.
TEST_F(Crosswindow, FieldsShowTheirValuesCapsAndEstimatesWhole) {
    // Each field must fit the widest text it can hold: the N-Size fields the cap
    // crosslag::maxLength, EditField15 the simulation cap, EditField4 the lag cap and both
    // Autocorr fields every text in estimateTexts.
    const QString size = QString::number(crosslag::maxLength);
    expectFieldsShowWhole(crosswindow::instance(),
                          {{"EditField7", {size}},
                           {"EditField12", {size}},
                           {"EditField15", {QString::number(crosslag::maxSimulations)}},
                           {"EditField4", {QString::number(crosslag::maxLags)}},
                           {"EditField8", estimateTexts},
                           {"EditField16", estimateTexts}});
}

TEST_F(Crosswindow, BuildsTheControlsInTableOrder) {
    const ControlRow rows[] = {
        {"StaticText1", "Mean:", {40, 176, 64, 20}, 0, false},
        {"StaticText2", "StDev:", {40, 200, 64, 20}, 0, false},
        {"EditField1", "0", {107, 177, 40, 18}, 11, false},
        {"EditField2", "1", {107, 201, 40, 18}, 11, false},
        {"StaticText7", "Intercept:", {25, 58, 64, 20}, 11, false},
        {"EditField5", "0", {92, 59, 40, 18}, 11, false},
        {"StaticText8", "Slope:", {25, 81, 64, 20}, 11, false},
        {"EditField6", "0", {92, 84, 40, 18}, 11, false},
        {"StaticText9", "N-Size", {25, 35, 64, 20}, 11, false},
        {"EditField7", "0", {92, 36, 40, 18}, 11, false},
        {"StaticText12", "Intercept:", {208, 61, 64, 20}, 11, false},
        {"EditField10", "0", {275, 62, 40, 18}, 11, false},
        {"StaticText13", "Slope:", {208, 84, 64, 20}, 11, false},
        {"EditField11", "0", {275, 85, 40, 18}, 11, false},
        {"StaticText14", "N-Size", {208, 38, 64, 20}, 11, false},
        {"EditField12", "0", {275, 39, 40, 18}, 11, false},
        {"EditField15", "5000", {324, 260, 50, 18}, 11, false},
        {"StaticText17", "Number of Simulations:", {192, 260, 130, 19}, 10, false},
        {"PushButton1", "OK", {391, 9, 69, 20}, 12, false},
        {"PushButton2", "Cancel", {391, 38, 69, 20}, 12, false},
        {"EditField4", "5", {166, 281, 25, 18}, 11, false},
        {"StaticText4", "Number of Lags:", {34, 281, 130, 19}, 10, false},
        {"CheckBox1", "Bonferroni Correct Significance", {20, 259, 178, 20}, 12, false},
        {"EditField3", ".05", {324, 281, 50, 18}, 11, false},
        {"StaticText18", "Nominal Alpha", {192, 281, 130, 19}, 10, false},
        {"CheckBox2", "Non-Parametric (Spearman Rho)", {20, 309, 358, 20}, 12, true},
        {"EditField9", "1", {107, 153, 40, 18}, 11, false},
        {"StaticText11", "Lag:", {40, 152, 64, 20}, 0, false},
        {"EditField8", "0", {107, 129, 40, 18}, 11, false},
        {"StaticText10", "Autocorr:", {40, 128, 64, 20}, 0, false},
        {"StaticText16", "Lag:", {215, 151, 64, 20}, 0, false},
        {"EditField17", "1", {282, 152, 40, 18}, 11, false},
        {"StaticText15", "Autocorr:", {215, 127, 64, 20}, 0, false},
        {"EditField16", "0", {282, 128, 40, 18}, 11, false},
        {"EditField14", "1", {282, 201, 40, 18}, 11, false},
        {"StaticText6", "StDev:", {215, 200, 64, 20}, 0, false},
        {"EditField13", "0", {282, 177, 40, 18}, 11, false},
        {"StaticText5", "Mean:", {215, 176, 64, 20}, 0, false},
        {"Label4", "DV1", {20, 9, 64, 20}, 0, true},
        {"Label5", "DV2", {208, 9, 64, 20}, 0, true},
    };
    // instance() without Event_Open, so every field shows its design value.
    crosswindow* dialog = crosswindow::instance();
    EXPECT_EQ(dialog->windowTitle(), "Simulation Model Cross Lags");
    EXPECT_EQ(dialog->size(), QSize(480, 349));
    EXPECT_EQ(dialog->minimumSize(), QSize(64, 64));
    EXPECT_EQ(dialog->maximumSize(), QSize(32000, 32000));
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);

    // Direct children come back in creation order, so child i must match rows[i].
    const QList<QWidget*> children = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Asserted before the loop because rows has 40 entries and children[i] is read for each of
    // them.
    ASSERT_EQ(children.size(), 40);
    QStringList focusOrder;
    for (int i = 0; i < 40; ++i) {
        const ControlRow& row = rows[i];
        QWidget* control = children[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(control->objectName(), row.name);
        EXPECT_EQ(control->geometry(), row.box);
        EXPECT_EQ(control->font().bold(), row.bold);
        // A fontSize of 0 leaves the pixel size unchecked.
        if (row.fontSize != 0) {
            EXPECT_EQ(control->font().pixelSize(), row.fontSize);
        }
        // Labels must be right-aligned; fields and buttons, check boxes included, go into
        // focusOrder in creation order, labels do not.
        if (auto* label = qobject_cast<QLabel*>(control)) {
            EXPECT_EQ(label->text(), row.text);
            EXPECT_TRUE(label->alignment() & Qt::AlignRight);
        } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
            EXPECT_EQ(field->text(), row.text);
            focusOrder << row.name;
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            EXPECT_EQ(button->text(), row.text);
            focusOrder << row.name;
        }
    }
    EXPECT_TRUE(dialog->CheckBox1->isChecked());
    EXPECT_FALSE(dialog->CheckBox2->isChecked());
    EXPECT_FALSE(dialog->PushButton1->isDefault() || dialog->PushButton1->autoDefault());
    EXPECT_FALSE(dialog->PushButton2->isDefault() || dialog->PushButton2->autoDefault());

    // The focus chain visits the fields, buttons and check boxes in creation order.
    QStringList chain;
    // Starts at the first focusable control and takes one name per entry of focusOrder, stepping
    // past widgets with no focus and past the dialog itself, so the chain must visit the controls
    // in creation order.
    QWidget* next = dialog->findChild<QWidget*>(focusOrder.front());
    for (int i = 0; i < focusOrder.size(); ++i) {
        chain << next->objectName();
        do {
            next = next->nextInFocusChain();
        } while (next->focusPolicy() == Qt::NoFocus || next == dialog);
    }
    EXPECT_EQ(chain, focusOrder);
    // A beep would mean a lag-change handler ran while the controls were built.
    EXPECT_EQ(beeps(), 0) << "building ran a lag handler";
}

// passes: the key's character becomes the field's whole text; otherwise the field stays empty.
struct KeyCase {
    const char* field;
    char key;
    bool passes;
};

TEST_F(Crosswindow, FiltersTheKeysOfItsFields) {
    crosswindow* dialog = opened();
    // Fields 1, 2, 5, 6, 10 and 11 refuse letters and '+' but take digits and '-' where tried; 7
    // takes digits but not '-'; 12 refuses '.'; 15 refuses letters; 9 refuses '-' and letters; 8
    // takes '-' but no letters; 17, 16, 13, 14, 4 and 3 pass every key tried.
    const KeyCase cases[] = {
        {"EditField1", 'a', false}, {"EditField1", '-', true},   {"EditField1", '.', true},
        {"EditField2", 'x', false}, {"EditField5", '7', true},   {"EditField6", 'e', false},
        {"EditField10", '-', true}, {"EditField11", '+', false}, {"EditField7", '-', false},
        {"EditField7", '3', true},  {"EditField12", '.', false}, {"EditField15", 'a', false},
        {"EditField9", '-', false}, {"EditField9", 'a', false},  {"EditField8", '-', true},
        {"EditField8", 'a', false}, {"EditField17", 'a', true},  {"EditField16", 'z', true},
        {"EditField13", 'q', true}, {"EditField14", 'w', true},  {"EditField4", 'k', true},
        {"EditField3", 'n', true},
    };
    for (const KeyCase& c : cases) {
        auto* field = dialog->findChild<QLineEdit*>(c.field);
        ASSERT_NE(field, nullptr) << c.field;
        // Cleared first so the expected text is the single key or nothing.
        field->clear();
        QTest::keyClick(field, c.key);
        EXPECT_EQ(field->text(), c.passes ? QString(QChar(c.key)) : QString())
            << c.field << " " << c.key;
    }
}

// A pasted 1 MiB keeps what a data cell holds in every field, those that take any key included,
// where characters of several bytes fill the 255 bytes sooner.
TEST_F(Crosswindow, EveryFieldHoldsACellsBytes) {
    crosswindow* dialog = opened();
    // 1 << 20 characters, far past the 255 each field keeps.
    QGuiApplication::clipboard()->setText(QString(1 << 20, u'9'));
    const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
    // Seventeen QLineEdit children, so every field of the dialog gets the paste.
    ASSERT_EQ(fields.size(), 17);
    for (QLineEdit* field : fields) {
        field->selectAll();
        QTest::keySequence(field, QKeySequence::Paste);
        EXPECT_EQ(field->text(), QString(255, u'9')) << field->objectName().toStdString();
    }
    // The literal is three UTF-8 bytes long, so the 255-byte cap keeps 255 / 3 = 85 copies in
    // EditField4, a field that takes any key.
    const QString euro = QString::fromUtf8("\xE2\x82\xAC");
    QGuiApplication::clipboard()->setText(euro.repeated(1 << 18));
    dialog->EditField4->selectAll();
    QTest::keySequence(dialog->EditField4, QKeySequence::Paste);
    EXPECT_EQ(dialog->EditField4->text(), euro.repeated(85));
}

TEST_F(Crosswindow, OpenFillsThePairCountAndEstimates) {
    fillPairs(10);
    dataGrid().setCell(11, GridModel::dvColumn, "5");  // only one column: not a pair
    crosswindow* dialog = opened();
    // Both N-Size fields show the 10 complete pairs; row 11 is left out of the count.
    EXPECT_EQ(dialog->EditField7->text(), "10");
    EXPECT_EQ(dialog->EditField12->text(), "10");
    EXPECT_EQ(dialog->EditField8->text(), estimate(column1(10), 1));
    EXPECT_EQ(dialog->EditField16->text(), estimate(column2(10), 1));
    // Open also loads Module1: phasen holds 10 for each column and v[1] holds the second column by
    // 1-based row, so v[1][3] is column2(10)[2], which is 5.
    EXPECT_EQ(Module1::phasen[0], 10);
    EXPECT_EQ(Module1::phasen[1], 10);
    EXPECT_EQ(Module1::v[1][3], column2(10)[2]);
    EXPECT_EQ(beeps(), 0);
}

TEST_F(Crosswindow, LagChangesAcceptOnlyLagsBelowThePairsLessTwo) {
    // With 14 pairs a lag must be below 14 - 2 = 12.
    fillPairs(14);
    crosswindow* dialog = opened();
    const QString lag1Estimate2 = estimate(column2(14), 1);
    // Clearing reads as lag 0, whose estimate shows as "1".
    dialog->EditField9->clear();
    EXPECT_EQ(dialog->EditField8->text(), "1") << "an empty lag reads 0";
    // Typing into the emptied field gives "1", which is lag 1.
    QTest::keyClick(dialog->EditField9, '1');
    EXPECT_EQ(dialog->EditField8->text(), estimate(column1(14), 1));
    EXPECT_EQ(beeps(), 0);
    // The text becomes "12", which is not below 12: a beep, the text kept, and the estimate left
    // at lag 1.
    QTest::keyClick(dialog->EditField9, '2');
    EXPECT_EQ(beeps(), 1) << "12 is not below 12";
    EXPECT_EQ(dialog->EditField9->text(), "12");
    EXPECT_EQ(dialog->EditField8->text(), estimate(column1(14), 1));

    // setText bypasses the key filter that would refuse '-', so the lag handler itself must refuse
    // -1.
    dialog->EditField17->setText("-1");
    EXPECT_EQ(beeps(), 2) << "a negative lag";
    EXPECT_EQ(dialog->EditField16->text(), lag1Estimate2);
    // The refused lags stay unused when the other field changes and is accepted.
    dialog->EditField9->setText("2");
    EXPECT_EQ(dialog->EditField8->text(), estimate(column1(14), 2));
    EXPECT_EQ(dialog->EditField16->text(), lag1Estimate2);
}

TEST_F(Crosswindow, FractionalLagIsComparedAsTypedAndUsedTruncated) {
    // With 6 pairs the limit is 6 - 2 = 4: 3.5 passes because 3.5 < 4 and the estimate then uses
    // lag 3, while 4 is not below 4 and beeps.
    fillPairs(6);
    crosswindow* dialog = opened();
    dialog->EditField17->setText("3.5");
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(dialog->EditField16->text(), estimate(column2(6), 3));
    dialog->EditField17->setText("4");
    EXPECT_EQ(beeps(), 1);
}

TEST_F(Crosswindow, OkRunsWithOneSnapshotAndCloses) {
    fillPairs(12);
    crosswindow* dialog = opened();
    // "2.7" gives lags 2 while lagsText keeps the typed text; checking CheckBox2 chooses Spearman,
    // and unchecking CheckBox1 turns the Bonferroni option off.
    dialog->EditField4->setText("2.7");
    dialog->EditField15->setText("300");
    dialog->CheckBox2->setChecked(true);
    dialog->CheckBox1->setChecked(false);
    dialog->EditField13->setText("0.5");
    // The QPointer turns null once the dialog is deleted, which shows that OK closed and freed it.
    QPointer<crosswindow> watched(dialog);
    QTest::mouseClick(dialog->PushButton1, Qt::LeftButton);
    ASSERT_EQ(recordedRuns.size(), 1u);
    const crosslag::CrossLagOptions& options = recordedRuns.front();
    // The length is the pair count from Event_Open; alpha comes from EditField3's design text
    // ".05", which the test never edits.
    EXPECT_EQ(options.model.length, 12);
    EXPECT_EQ(options.model.lags, 2);
    EXPECT_EQ(options.lagsText, "2.7");
    EXPECT_EQ(options.numSimulations, 300);
    EXPECT_EQ(options.model.method, crosslag::CorrelationMethod::Spearman);
    EXPECT_FALSE(options.bonferroni);
    EXPECT_EQ(options.model.second.mean, 0.5);
    EXPECT_EQ(options.alpha, 0.05);
    // The dialog goes through a deferred delete, so it is gone only after posted events are
    // flushed.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

// An empty message marks a text that OK accepts.
struct RefusalCase {
    const char* field;
    const char* text;
    const char* message;
};

TEST_F(Crosswindow, RefusesWhatTheRunCannotTake) {
    const RefusalCase cases[] = {
        {"EditField7", "206", "The DV1 N-Size must be a whole number from 0 to 205."},
        {"EditField8", "NaN", "The DV1 Autocorr must be a finite number."},
        {"EditField16", "Inf", "The DV2 Autocorr must be a finite number."},
        {"EditField14", "abc1e999", ""},
        {"EditField15", "2000000",
         "The Number of Simulations must be a whole number from 0 to 1,000,000."},
        {"EditField4", "150", "The Number of Lags must be a number below 150."},
        {"EditField4", "-1", "The Number of Lags must be a number of 0 or more."},
        {"EditField4", "-3", "The Number of Lags must be a number of 0 or more."},
        {"EditField4", "nan", "The Number of Lags must be a finite number."},
        {"EditField4", "inf", "The Number of Lags must be a finite number."},
        {"EditField4", "-inf", "The Number of Lags must be a finite number."},
        {"EditField3", "NaN", "The Nominal Alpha must be a finite number."},
    };
    // Eight complete pairs, so only the edited field can cause a refusal.
    fillPairs(8);
    for (const RefusalCase& c : cases) {
        // Each case opens a fresh dialog, the one before having been closed and flushed.
        crosswindow* dialog = opened();
        dialog->findChild<QLineEdit*>(c.field)->setText(c.text);
        // Cleared after setText, so only the messages from OK are compared.
        messages().clear();
        dialog->PushButton1_Action();
        // "abc1e999" reads as 0 in EditField14, so OK runs with no message; the accepted dialog
        // closed itself, and the flush lets the next opened() build a new one.
        if (*c.message == '\0') {
            EXPECT_TRUE(messages().isEmpty()) << c.field;
            EXPECT_EQ(recordedRuns.size(), 1u) << "letters read 0";
            recordedRuns.clear();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            continue;
        }
        EXPECT_EQ(messages(), QStringList{c.message}) << c.field;
        EXPECT_TRUE(recordedRuns.empty()) << c.field;
        // A refused OK leaves the same dialog open, so it is closed here before the next case.
        EXPECT_EQ(crosswindow::existing(), dialog) << "the dialog stays open";
        dialog->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Crosswindow, ConstantColumnEstimateIsRefusedUntilTyped) {
    // With a DV column of 5 in every row, Event_Open fills EditField8 with "NaN", and OK refuses
    // it until a finite value is typed.
    for (int i = 1; i <= 6; ++i) {
        dataGrid().setCell(i, GridModel::dvColumn, "5");
        dataGrid().setCell(i, GridModel::phaseColumn, str(static_cast<double>(i)));
    }
    crosswindow* dialog = opened();
    EXPECT_EQ(dialog->EditField8->text(), "NaN");
    dialog->PushButton1_Action();
    EXPECT_EQ(messages(), QStringList{"The DV1 Autocorr must be a finite number."});
    dialog->EditField8->setText("0.2");
    dialog->PushButton1_Action();
    EXPECT_EQ(recordedRuns.size(), 1u);
}

TEST_F(Crosswindow, CancelAndTheCloseBoxRunNothing) {
    fillPairs(8);
    crosswindow* dialog = opened();
    // Cancel closes and deletes the dialog, so the next opened() builds one with its design
    // values.
    dialog->PushButton2_Action();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(crosswindow::existing(), nullptr);
    dialog = opened();
    EXPECT_EQ(dialog->EditField9->text(), "1") << "a new dialog with its design values";
    // The close box, like Cancel, leaves recordedRuns empty.
    dialog->close();
    EXPECT_TRUE(recordedRuns.empty());
}

// The real run, through prog and the output window.
class CrossLagRun : public Crosswindow {
  protected:
    // The real crosscorr comes back as the hook, loadvectors loads the 12 pairs into Module1, and
    // the random stream is seeded with 5 so each run repeats the same draws.
    void SetUp() override {
        Crosswindow::SetUp();
        Module1::crossLagRun() = Module1::crosscorr;
        fillPairs(12);
        Module1::loadvectors();
        seedRandom(5);
    }
    void TearDown() override {
        // The progress window is closed before the base TearDown resets Module1.
        if (prog* window = prog::existing()) {
            window->close();
        }
        Crosswindow::TearDown();
    }
    // Options that match fillPairs(12): length 12 and 2 lags, with every other field left at its
    // default.
    static crosslag::CrossLagOptions options(Module1::Integer simulations) {
        crosslag::CrossLagOptions chosen;
        chosen.model.length = 12;
        chosen.model.lags = 2;
        chosen.lagsText = "2";
        chosen.numSimulations = simulations;
        return chosen;
    }
    EveryIterationPolls polls;
};

TEST_F(CrossLagRun, ShowsEveryHundredthAndAppends) {
    std::vector<QString> shown;
    // The override runs at each poll of the Control key; here it records each new nonzero progress
    // count and never cancels.
    seams::setControlKeyOverride([&] {
        prog* window = prog::existing();
        EXPECT_NE(window, nullptr);
        if (window != nullptr) {
            EXPECT_EQ(window->main->text(), "Running Simulation Models");
            EXPECT_EQ(window->proggoal->text(), "of 250");
            const QString count = window->prognum->text();
            // Polls come more often than the count changes, so zero and repeated counts are
            // skipped.
            if (count != "0" && (shown.empty() || shown.back() != count)) {
                shown.push_back(count);
            }
        }
        return false;
    });
    Module1::crosscorr(options(250));
    // With 250 models the count is shown at each hundredth: 100 and 200.
    EXPECT_EQ(shown, (std::vector<QString>{"100", "200"}));
    EXPECT_EQ(prog::existing(), nullptr);
    ASSERT_NE(stats::existing(), nullptr);
    EXPECT_TRUE(
        stats::existing()->out->toPlainText().contains("Number of simulation models = 250"));
    // The run leaves Module1::n at the 12 pairs.
    EXPECT_EQ(Module1::n, 12);
}

// The report's widest lines, its text bars, are 76 characters; each shows on one line of the
// output window, so the bars stay readable.
TEST_F(CrossLagRun, EveryLineOfTheReportShowsUnwrapped) {
    Module1::crosscorr(options(100));
    ASSERT_NE(stats::existing(), nullptr);
    QPlainTextEdit* out = stats::existing()->out;
    qsizetype longest = 0;
    // Each paragraph of the report is one block; laying out each block tells whether it wraps, and
    // its length feeds the widest line.
    for (QTextBlock block = out->document()->begin(); block.isValid(); block = block.next()) {
        longest = std::max(longest, block.text().size());
        out->document()->documentLayout()->blockBoundingRect(block);  // lays the block out
        EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
    }
    EXPECT_EQ(longest, 76);
}

// A copied column pasted or dropped into Number of Lags runs with its first line, and the report
// shows that alone: the next line is the pair count, not the column's other values.
TEST_F(CrossLagRun, ALagCountPastedFromAColumnRunsAndReportsItsFirstLine) {
    // Selecting all first makes the paste replace what the field holds.
    const auto paste = [](QLineEdit* field, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        field->selectAll();
        QTest::keySequence(field, QKeySequence::Paste);
    };
    const auto drop = [](QLineEdit* field, const QString& text) {
        // Cleared so that only the dropped text remains.
        field->clear();
        dropText(field, text);
    };
    const struct {
        const char* name;
        void (*put)(QLineEdit*, const QString&);
        QString text;
    } cases[] = {
        {"PastedLines", paste, "3\r\n5\r\n4\r\n"},
        {"DroppedTabs", drop, "3\t5\t4"},
        {"PastedNul", paste, QString("3") + QChar(0) + "5"},
        {"PastedLineSeparators", paste, QString("3") + QChar(0x2028) + "5" + QChar(0x2028) + "4"},
        {"DroppedNextLine", drop, QString("3") + QChar(0x85) + "5"},
    };
    // The paste key's Control is no cancel.
    seams::setControlKeyOverride([] { return false; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        crosswindow* dialog = opened();
        dialog->EditField15->setText("100");
        // Each separator (CR LF, tab, NUL, U+2028 or U+0085) cuts the text down to its first line,
        // "3".
        c.put(dialog->EditField4, c.text);
        EXPECT_EQ(dialog->EditField4->text(), "3");
        dialog->PushButton1_Action();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(stats::existing(), nullptr);
        const QStringList lines = stats::existing()->out->toPlainText().split(u'\n');
        // The output window appends reports, so the last report is searched for the lag line.
        const qsizetype at = lines.lastIndexOf("Number of lags to display = 3");
        ASSERT_GE(at, 0);
        ASSERT_LT(at + 1, lines.size());
        // The line after the lag count is the pair count, not a further value of the pasted
        // column.
        EXPECT_EQ(lines[at + 1], "Valid pairwise N = 12");
        EXPECT_FALSE(lines.contains("5") || lines.contains("4"));
        // No separator character reaches the report.
        for (const QChar c : {QChar(0), QChar(0x85), QChar(0x2028), QChar(0x2029)}) {
            EXPECT_FALSE(stats::existing()->out->toPlainText().contains(c));
        }
    }
}

TEST_F(CrossLagRun, CancelAppendsNothing) {
    int replicate = 0;
    // Cancels at the 30th poll, well inside the run of 250.
    seams::setControlKeyOverride([&] { return ++replicate >= 30; });
    Module1::crosscorr(options(250));
    EXPECT_EQ(prog::existing(), nullptr);
    EXPECT_EQ(stats::existing(), nullptr);
}

// A run of more than one block, on one thread and on several: the key held from the first poll,
// or from a late one (the last poll, after the workers ended, shows the whole run, so the key is
// down by then at the latest), cancels it with no report, prog closed and no worker left.
TEST_F(CrossLagRun, ControlKeyCancelsASplitRun) {
    // One block's limit plus two and a half block sizes, so the run has to be split into blocks.
    const Module1::Integer simulations =
        blockrun::oneBlockLimit + 2 * blockrun::blockSize + blockrun::blockSize / 2;
    expectHeldKeyCancels({0, blockrun::oneBlockLimit + 1500}, [&](const ControlHeldFromCount&) {
        Module1::crosscorr(options(simulations));
    });
}

}  // namespace
