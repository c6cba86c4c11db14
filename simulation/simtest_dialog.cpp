/*
 * Builds the simulation model dialog from a table of controls, keeps its fields to digits or
 * signed decimals, and on OK turns them into a stored model and a simulation run. The constructor
 * wires key filters and change handlers once the form exists, and starts a single-shot timer that
 * fills the three autocorrelation estimates. opened() then loads the data's phases and refuses a
 * series whose second phase is empty. Lag edits are checked against their phase's N-Size and
 * refresh the estimates, and choosing Partial Correlation keeps the test boxes consistent.
 */
#include "simulation/simtest_dialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/module1.h"
#include "core/number_text.h"
#include "shell/form_builder.h"
#include "shell/key_filter.h"
#include "shell/seams.h"
#include "shell/window_instance.h"
#include "simulation/design_vectors.h"
#include "simulation/model_input.h"
#include "simulation/simulation_runs.h"

namespace {

// Shown by Event_Open when the data have no PHASE-B points; the dialog then closes.
const QString refusedSeriesMessage =
    "You must enter phase data or click on the figure to indicate which section(s) of the data you "
    "want to analyze.";
// Shown by checkPhaseLag when a phase lag is above that phase's N-Size minus 1.
const QString lagMessage = "Lags cannot be equal to or greater than the N-size";

// The field's text as std::string, the form that val and ModelTexts take.
std::string text(const QLineEdit* field) {
    return field->text().toStdString();
}

// A lag as a field gives it: its text read as a number and truncated toward zero.
Module1::Integer lagOf(const QLineEdit* field) {
    // Empty text reads 0, so a cleared lag field asks for lag 0.
    return toInteger(val(text(field)));
}

// The lag autocorrelation of phase p (0 the whole series) at a lag, as the fields show it.
QString estimateText(Module1::Integer phase, Module1::Integer lag) {
    // Callers pass phase 0 unless CheckBox1 is checked, and then 1 or 2 for the PHASE-A or PHASE-B
    // field.
    return QString::fromStdString(str(Module1::quickautocorr(phase, lag)));
}

// An estimate is wider than its field: shown from its first digit, not scrolled to its end.
void showEstimate(QLineEdit* field, const QString& estimate) {
    field->setText(estimate);
    field->setCursorPosition(0);
}

using Kind = ControlKind;

// The window's controls in creation order, with their design values; `tab` is the place in the
// focus order, which runs within each phase column from "Lag:" up to "N-Size".
const FormControl controls[] = {
    {.kind = Kind::Label,
     .name = "StaticText15",
     .text = "Use the controls in this window to build custom simulation models and to select the "
             "tests you want to run. OR, leave the settings alone to run the default model(s) and "
             "tests.",
     .box = {17, 9, 340, 49},
     .fontSize = 11,
     .wrap = true},
    {.kind = Kind::Button, .name = "PushButton1", .text = "OK", .box = {460, 9, 69, 20}, .tab = 1},
    {.kind = Kind::Button,
     .name = "PushButton2",
     .text = "Cancel",
     .box = {460, 37, 69, 20},
     .tab = 2},
    {.kind = Kind::GroupBox,
     .name = "GroupBox5",
     .text = "Simulation Model Characteristics",
     .box = {10, 70, 407, 18},
     .bold = true,
     .italic = true},

    {.kind = Kind::Label,
     .name = "Label1",
     .text = "PHASE-A",
     .box = {29, 87, 64, 20},
     .bold = true,
     .align = Qt::AlignRight},
    {.kind = Kind::Label,
     .name = "Label2",
     .text = "PHASE-B",
     .box = {190, 87, 64, 20},
     .bold = true,
     .align = Qt::AlignRight},
    {.kind = Kind::Label,
     .name = "Label3",
     .text = "ERRORS",
     .box = {404, 87, 64, 20},
     .bold = true,
     .align = Qt::AlignRight},

    // PHASE-A
    {.kind = Kind::Label,
     .name = "StaticText9",
     .text = "N-Size",
     .box = {13, 109, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField7",
     .text = "0",
     .widest = "205",
     .box = {89, 109, 50, 18},
     .fontSize = 11,
     .tab = 11},
    {.kind = Kind::Label,
     .name = "StaticText7",
     .text = "Intercept:",
     .box = {13, 129, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField5",
     .text = "0",
     .box = {89, 132, 50, 18},
     .fontSize = 11,
     .tab = 10},
    {.kind = Kind::Label,
     .name = "StaticText8",
     .text = "Slope:",
     .box = {10, 149, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField6",
     .text = "0",
     .box = {89, 155, 50, 18},
     .fontSize = 11,
     .tab = 9},
    {.kind = Kind::Label,
     .name = "StaticText10",
     .text = "Autocorr:",
     .box = {13, 170, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField8",
     .text = "0",
     .widest = widestEstimate,
     .box = {89, 178, 50, 18},
     .fontSize = 11,
     .tab = 8},
    {.kind = Kind::Label,
     .name = "StaticText11",
     .text = "Lag:",
     .box = {13, 194, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField9",
     .text = "1",
     .box = {89, 202, 50, 18},
     .fontSize = 11,
     .tab = 7},

    // PHASE-B
    {.kind = Kind::Label,
     .name = "StaticText14",
     .text = "N-Size",
     .box = {177, 109, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField12",
     .text = "0",
     .widest = "205",
     .box = {244, 110, 50, 18},
     .fontSize = 11,
     .tab = 16},
    {.kind = Kind::Label,
     .name = "StaticText12",
     .text = "Intercept:",
     .box = {177, 132, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField10",
     .text = "0",
     .box = {244, 133, 50, 18},
     .fontSize = 11,
     .tab = 15},
    {.kind = Kind::Label,
     .name = "StaticText13",
     .text = "Slope:",
     .box = {177, 153, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField11",
     .text = "0",
     .box = {244, 154, 50, 18},
     .fontSize = 11,
     .tab = 14},
    {.kind = Kind::Label,
     .name = "StaticText4",
     .text = "Autocorr:",
     .box = {177, 178, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField4",
     .text = "0",
     .widest = widestEstimate,
     .box = {244, 179, 50, 18},
     .fontSize = 11,
     .tab = 13},
    {.kind = Kind::Label,
     .name = "StaticText5",
     .text = "Lag:",
     .box = {177, 199, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField13",
     .text = "1",
     .box = {244, 200, 50, 18},
     .fontSize = 11,
     .tab = 12},

    // ERRORS
    {.kind = Kind::Label,
     .name = "StaticText1",
     .text = "Mean:",
     .box = {390, 112, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField1",
     .text = "0",
     .box = {457, 111, 40, 18},
     .fontSize = 11,
     .tab = 18},
    {.kind = Kind::Label,
     .name = "StaticText2",
     .text = "StDev:",
     .box = {390, 138, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField2",
     .text = "1",
     .box = {457, 139, 40, 18},
     .fontSize = 11,
     .tab = 17},

    // The overall AR estimate and its lag.
    {.kind = Kind::Label,
     .name = "StaticText3",
     .text = "Overall AR Estimate:",
     .box = {333, 178, 121, 20},
     .fontSize = 11,
     .italic = true,
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField3",
     .text = "0",
     .widest = widestEstimate,
     .box = {459, 179, 50, 18},
     .fontSize = 11,
     .tab = 3},
    {.kind = Kind::Label,
     .name = "StaticText6",
     .text = "Lag:",
     .box = {390, 201, 64, 20},
     .fontSize = 11,
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField14",
     .text = "1",
     .box = {459, 202, 50, 18},
     .fontSize = 11,
     .tab = 4},
    {.kind = Kind::CheckBox,
     .name = "CheckBox1",
     .text = "Use indiv. phase AR estimates",
     .box = {349, 228, 172, 20},
     .tab = 5},

    {.kind = Kind::Label,
     .name = "Label4",
     .text = "STATISTIC",
     .box = {29, 233, 64, 20},
     .bold = true,
     .align = Qt::AlignRight},
    {.kind = Kind::Radio,
     .name = "RadioButton4",
     .text = "Partial Correlation",
     .box = {29, 260, 124, 20},
     .tab = 21},
    {.kind = Kind::Radio,
     .name = "RadioButton1",
     .text = "Pearson R",
     .box = {29, 280, 80, 20},
     .checked = true,
     .tab = 20},
    {.kind = Kind::Radio,
     .name = "RadioButton2",
     .text = "Spearman Rho",
     .box = {29, 300, 101, 20},
     .tab = 19},
    {.kind = Kind::CheckBox,
     .name = "CheckBox8",
     .text = "Test last data point",
     .box = {169, 280, 121, 20},
     .checked = true,
     .tab = 6},
    {.kind = Kind::Label,
     .name = "StaticText17",
     .text = "Number of simulations:",
     .box = {317, 281, 130, 19},
     .fontSize = 11,
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField15",
     .text = "5000",
     .widest = "10000000",
     .box = {452, 281, 57, 18},
     .fontSize = 11,
     .tab = 0},

    {.kind = Kind::Label,
     .name = "Label5",
     .text = "TESTS AND OUTPUT OPTIONS",
     .box = {29, 332, 205, 20},
     .bold = true,
     .align = Qt::AlignRight},
    {.kind = Kind::CheckBox,
     .name = "CheckBox3",
     .text = "Test for level change",
     .box = {36, 354, 151, 20},
     .checked = true,
     .tab = 26},
    {.kind = Kind::CheckBox,
     .name = "CheckBox2",
     .text = "Test for slope change",
     .box = {36, 376, 151, 20},
     .checked = true,
     .tab = 25},
    {.kind = Kind::CheckBox,
     .name = "CheckBox6",
     .text = "Use PHASE vector",
     .box = {193, 354, 135, 20},
     .tab = 24},
    {.kind = Kind::CheckBox,
     .name = "CheckBox4",
     .text = "Show significance table(s)",
     .box = {193, 376, 155, 20},
     .tab = 23},
    {.kind = Kind::CheckBox,
     .name = "CheckBox5",
     .text = "Test all slope vectors",
     .box = {353, 376, 156, 20},
     .tab = 22},
};

}  // namespace

simtest::simtest() {
    setObjectName("simtest");
    setWindowTitle("Simulation Model");
    // A movable modal dialog without any title-bar box; only its own buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The size holds every box of the table; the farthest reach x 529 (OK and Cancel) and y 396
    // (the lower check boxes).
    setFixedSize(596, 430);

    // Controls are looked up by the names in the table above, so a name changed there must also be
    // changed here.
    const Form form = buildForm(this, controls);
    PushButton1 = form.get<QPushButton>("PushButton1");
    PushButton2 = form.get<QPushButton>("PushButton2");
    EditField7 = form.get<QLineEdit>("EditField7");
    EditField5 = form.get<QLineEdit>("EditField5");
    EditField6 = form.get<QLineEdit>("EditField6");
    EditField8 = form.get<QLineEdit>("EditField8");
    EditField9 = form.get<QLineEdit>("EditField9");
    EditField12 = form.get<QLineEdit>("EditField12");
    EditField10 = form.get<QLineEdit>("EditField10");
    EditField11 = form.get<QLineEdit>("EditField11");
    EditField4 = form.get<QLineEdit>("EditField4");
    EditField13 = form.get<QLineEdit>("EditField13");
    EditField1 = form.get<QLineEdit>("EditField1");
    EditField2 = form.get<QLineEdit>("EditField2");
    EditField3 = form.get<QLineEdit>("EditField3");
    EditField14 = form.get<QLineEdit>("EditField14");
    CheckBox1 = form.get<QCheckBox>("CheckBox1");
    RadioButton4 = form.get<QRadioButton>("RadioButton4");
    RadioButton1 = form.get<QRadioButton>("RadioButton1");
    RadioButton2 = form.get<QRadioButton>("RadioButton2");
    CheckBox8 = form.get<QCheckBox>("CheckBox8");
    EditField15 = form.get<QLineEdit>("EditField15");
    CheckBox3 = form.get<QCheckBox>("CheckBox3");
    CheckBox2 = form.get<QCheckBox>("CheckBox2");
    CheckBox6 = form.get<QCheckBox>("CheckBox6");
    CheckBox4 = form.get<QCheckBox>("CheckBox4");
    CheckBox5 = form.get<QCheckBox>("CheckBox5");

    // Parented to the dialog, so it is deleted with it; being single-shot, it fills the estimates
    // once, a quarter second after it is started.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(250);

    // Handlers are bound only now, so no design value above ran one. The change signals fire on
    // the program's own changes too, and never when the text or state stays the same.
    for (QLineEdit* digits :
         {EditField15, EditField3, EditField14, EditField9, EditField7, EditField13, EditField12}) {
        // Seven fields take digits only: the number of simulations, the overall estimate and its
        // lag, both phase lags and both N-Sizes. Each handler returns true for a key outside its
        // set.
        FieldKeyFilter::install(digits, digitsKeySet,
                                [this](const QString& key) { return EditField15_KeyDown(key); });
    }
    // The two phase Autocorr fields take signed decimals through a handler with the same body as
    // EditField6_KeyDown.
    for (QLineEdit* decimals : {EditField8, EditField4}) {
        FieldKeyFilter::install(decimals, signedDecimalKeySet,
                                [this](const QString& key) { return EditField8_KeyDown(key); });
    }
    // The intercepts, slopes, and the error Mean and StDev take signed decimals.
    for (QLineEdit* decimals :
         {EditField6, EditField5, EditField11, EditField10, EditField2, EditField1}) {
        FieldKeyFilter::install(decimals, signedDecimalKeySet,
                                [this](const QString& key) { return EditField6_KeyDown(key); });
    }
    connect(PushButton1, &QPushButton::clicked, this, &simtest::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &simtest::PushButton2_Action);
    connect(EditField14, &QLineEdit::textChanged, this, &simtest::EditField14_TextChange);
    connect(Timer1, &QTimer::timeout, this, &simtest::Timer1_Action);
    connect(CheckBox1, &QCheckBox::toggled, this, &simtest::CheckBox1_Action);
    connect(EditField9, &QLineEdit::textChanged, this, &simtest::EditField9_TextChange);
    connect(EditField13, &QLineEdit::textChanged, this, &simtest::EditField13_TextChange);
    connect(RadioButton4, &QRadioButton::toggled, this, &simtest::RadioButton4_Action);
    connect(CheckBox5, &QCheckBox::toggled, this, &simtest::CheckBox5_Action);
    connect(CheckBox6, &QCheckBox::toggled, this, &simtest::CheckBox6_Action);
    // Both test boxes share one handler, which is told which box changed, because under Partial
    // Correlation checking either one clears the phase vector and all-slopes boxes.
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2_Action(CheckBox2); });
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox2_Action(CheckBox3); });

    // Timer events are delivered only by the event loop, so the first fill runs after the
    // constructor and after whatever the caller does before returning to the loop.
    Timer1->start();

    // Centred after setFixedSize, so rect() already has the final 596 by 430 size.
    centreOnMainScreen(this);
}

bool simtest::opened() {
    Event_Open();
    // isClosed is read after Event_Open, so a close that Event_Open makes shows in the result.
    return !isClosed();
}

bool simtest::EditField15_KeyDown(const QString& key) {
    // True for any key outside the digit set; the two handlers below do the same with the
    // signed-decimal set.
    return !keyPasses(digitsKeySet, key);
}

bool simtest::EditField8_KeyDown(const QString& key) {
    return !keyPasses(signedDecimalKeySet, key);
}

bool simtest::EditField6_KeyDown(const QString& key) {
    return !keyPasses(signedDecimalKeySet, key);
}

void simtest::Event_Open() {
    // phasen is read only after loadinfo and loadphases have run. Setting the N-Size fields runs
    // no handler, since only the lag fields' text changes are connected, so the lags are not
    // rechecked against the new sizes.
    Module1::loadinfo();
    Module1::loadphases();
    EditField7->setText(QString::fromStdString(str(Module1::phasen[1])));
    EditField12->setText(QString::fromStdString(str(Module1::phasen[2])));
    // A PHASE-B size of 0 refuses the series: the message is shown, then close() runs, and
    // closeEvent stops the pending timer.
    if (Module1::phasen[2] == 0) {
        seams::plainMessage(this, refusedSeriesMessage);
        close();
    }
}

void simtest::Timer1_Action() {
    // All three fields show the whole-series estimate at lag 1, the design value of every lag
    // field, whatever CheckBox1 says.
    showEstimate(EditField3, estimateText(0, 1));
    showEstimate(EditField8, estimateText(0, 1));
    showEstimate(EditField4, estimateText(0, 1));
}

void simtest::EditField14_TextChange() {
    // Recomputed on every text change, so typing 12 shows the lag 1 estimate first and then the
    // lag 12 one.
    showEstimate(EditField3, estimateText(0, lagOf(EditField14)));
}

void simtest::EditField9_TextChange() {
    checkPhaseLag(EditField9, EditField7, EditField8, 1);
}

void simtest::EditField13_TextChange() {
    checkPhaseLag(EditField13, EditField12, EditField4, 2);
}

// Example with N-Size 10: lag 9 passes, while typing 10 shows the message, resets the field to 1
// and shows the lag 1 estimate. The nested run that setText starts checks lag 1; if that is
// refused too, setting "1" again fires no change, so the nesting stops.
void simtest::checkPhaseLag(QLineEdit* lagField, const QLineEdit* sizeField,
                            QLineEdit* autocorrField, int phase) {
    // Compared as read, not truncated: a lag equal to N - 1 passes.
    const double size = val(text(sizeField));
    const double lag = val(text(lagField));
    if (lag > size - 1) {
        seams::plainMessage(this, lagMessage);
        // Runs this handler again, nested, on "1" (unless the field holds "1" already).
        lagField->setText("1");
    }
    // Read after any reset, so the estimate matches what the lag field finally holds.
    const Module1::Integer lagValue = lagOf(lagField);
    showEstimate(autocorrField, estimateText(CheckBox1->isChecked() ? phase : 0, lagValue));
}

// Refreshes all three estimates because the box changes which phase the two phase fields describe;
// the overall field does not depend on it but is refreshed as well.
void simtest::CheckBox1_Action() {
    showEstimate(EditField3, estimateText(0, lagOf(EditField14)));
    const bool individual = CheckBox1->isChecked();
    showEstimate(EditField8, estimateText(individual ? 1 : 0, lagOf(EditField9)));
    showEstimate(EditField4, estimateText(individual ? 2 : 0, lagOf(EditField13)));
}

// The partial-correlation test takes the phase column or the level vector as its predictor and
// reads no slope box; while it is chosen, the boxes are kept to match.
void simtest::RadioButton4_Action() {
    // Also runs when the button is unchecked because another statistic was chosen; the boxes are
    // then left as they are.
    if (!RadioButton4->isChecked()) {
        return;
    }
    // Example: with Use PHASE vector and Test for slope change on, choosing Partial Correlation
    // clears both and sets Test for level change. The toggles this causes run the box handlers,
    // which change nothing further.
    CheckBox6->setChecked(false);
    CheckBox5->setChecked(false);
    CheckBox3->setChecked(true);
    CheckBox2->setChecked(false);
}

// Under Partial Correlation this box cannot stay checked: the handler unchecks it, and the nested
// toggle finds it already off, so setting it off again fires nothing.
void simtest::CheckBox5_Action() {
    if (RadioButton4->isChecked()) {
        CheckBox5->setChecked(false);
    }
}

// Checking the phase vector under Partial Correlation clears level change and all slope vectors;
// unchecking it does not restore them.
void simtest::CheckBox6_Action() {
    if (RadioButton4->isChecked() && CheckBox6->isChecked()) {
        CheckBox3->setChecked(false);
        CheckBox5->setChecked(false);
    }
}

// The converse of CheckBox6_Action: under Partial Correlation, checking either test box clears the
// phase vector and all-slopes boxes.
void simtest::CheckBox2_Action(QCheckBox* box) {
    if (RadioButton4->isChecked() && box->isChecked()) {
        CheckBox6->setChecked(false);
        CheckBox5->setChecked(false);
    }
}

void simtest::PushButton1_Action() {
    // Aggregate initialisation is positional, so this order must follow ModelTexts' members:
    // sizes, intercepts, slopes, autocorrelations, lags, error Mean, StDev, number of simulations.
    // The overall estimate and its lag are not part of the model.
    const simulation::ModelTexts texts{
        text(EditField7),  text(EditField12), text(EditField5), text(EditField10),
        text(EditField6),  text(EditField11), text(EditField8), text(EditField4),
        text(EditField9),  text(EditField13), text(EditField1), text(EditField2),
        text(EditField15),
    };
    // Nothing is stored unless the engine can hold all of it.
    const std::string refusal = simulation::modelTextsRefusal(texts);
    // A refusal shows the first failing field's message and keeps the dialog open, with the texts
    // as typed.
    if (!refusal.empty()) {
        seams::plainMessage(this, QString::fromStdString(refusal));
        return;
    }
    // The refusal check caps the two N-Sizes and their sum at the same 205 that the precondition
    // of loadsimulationvectors names.
    simulation::storeModel(simulation::modelFromTexts(texts));
    Module1::loadvectors();
    Module1::loadsimulationvectors();

    // The run reads the options once, here; the dialog stays inert until it returns.
    simulation::SimulationOptions options;
    using simulation::SimulationStatistic;
    // Any state with neither Pearson R nor Spearman Rho checked counts as Partial Correlation.
    options.statistic = RadioButton1->isChecked()   ? SimulationStatistic::PearsonR
                        : RadioButton2->isChecked() ? SimulationStatistic::SpearmanRho
                                                    : SimulationStatistic::PartialCorrelation;
    // Exact after the check, which admits only whole numbers from 0 to maxSimulations; 0 still
    // starts a run.
    options.numSimulations = toInteger(val(texts.numSimulations));
    options.usePhaseVector = CheckBox6->isChecked();
    options.testLevelChange = CheckBox3->isChecked();
    options.testSlopeChange = CheckBox2->isChecked();
    options.testAllSlopeVectors = CheckBox5->isChecked();
    options.showSignificanceTables = CheckBox4->isChecked();
    options.testLastDataPoint = CheckBox8->isChecked();

    // simulationRun(statistic) yields the routine for the chosen statistic, which is then called
    // with all the options, the statistic included.
    runThenClose([&] { Module1::simulationRun(options.statistic)(options); });
}

void simtest::PushButton2_Action() {
    // Only OK stores anything, so closing here leaves the stored model as it was.
    close();
}

void simtest::closeEvent(QCloseEvent* event) {
    // The close box, where the system offers one anyway, is Cancel: nothing is stored.
    OptionDialogOf::closeEvent(event);
    // The timer is stopped only when the dialog did end up closed, so a first fill still pending
    // does not run after a close, such as the one Event_Open makes.
    if (isClosed()) {
        Timer1->stop();
    }
}

// The dialog's meta-object code in its own object file, so that a program links the dialog, and
// the test runs it starts, only when it uses it.
#include "moc_simtest_dialog.cpp"
