#include "simulation/simtest_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <limits>

#include "core/module1.h"
#include "core/number_text.h"
#include "shell/key_filter.h"
#include "shell/radio_group.h"
#include "shell/run_helper.h"
#include "shell/seams.h"
#include "shell/window_instance.h"
#include "simulation/design_vectors.h"
#include "simulation/model_input.h"
#include "simulation/simulation_runs.h"

QPointer<simtest> simtest::current_;

namespace {

const QString refusedSeriesMessage =
    "You must enter phase data or click on the figure to indicate which section(s) of the data you "
    "want to analyze.";
const QString lagMessage = "Lags cannot be equal to or greater than the N-size";

std::string text(const QLineEdit* field) {
    return field->text().toStdString();
}

// A lag as a field gives it: its text read as a number and truncated toward zero.
Module1::Integer lagOf(const QLineEdit* field) {
    return toInteger(val(text(field)));
}

// The lag autocorrelation of phase p (0 the whole series) at a lag, as the fields show it.
QString estimateText(Module1::Integer phase, Module1::Integer lag) {
    return QString::fromStdString(str(Module1::quickautocorr(phase, lag)));
}

// An estimate is wider than its field: shown from its first digit, not scrolled to its end.
void showEstimate(QLineEdit* field, const QString& estimate) {
    field->setText(estimate);
    field->setCursorPosition(0);
}

// Sizes are in pixels, as the layout's positions are: a point-sized font grows with the screen's
// dots per inch and would no longer fit its box.
QFont sized(QFont font, int pixelSize, bool bold = false, bool italic = false) {
    if (pixelSize > 0) {
        font.setPixelSize(pixelSize);
    }
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

}  // namespace

simtest::simtest() {
    setObjectName("simtest");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Simulation Model");
    // A movable modal dialog without any title-bar box; only its own buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(596, 430);

    const QFont system = font();
    const QFont times = sized(QFont("Times"), 12);

    const auto label = [&](const char* name, const char* caption, QRect box, int pixelSize = 0,
                           bool bold = false, bool italic = false) {
        auto* control = new QLabel(caption, this);
        control->setObjectName(name);
        control->setFont(sized(system, pixelSize, bold, italic));
        control->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        control->setTextInteractionFlags(Qt::NoTextInteraction);
        // A caption wider than its box in this system's font widens the box to the left, so it
        // still ends where the layout ends it and shows whole.
        const int width = control->fontMetrics().horizontalAdvance(caption);
        if (width > box.width()) {
            box.setLeft(box.left() - (width - box.width()));
        }
        control->setGeometry(box);
        return control;
    };
    // Design text first; the key filter and any change handler are bound once all controls exist.
    const auto field = [&](const char* name, QRect box, const char* designText) {
        auto* control = new QLineEdit(designText, this);
        control->setObjectName(name);
        control->setGeometry(box);
        control->setFont(sized(system, 11));
        control->setMaxLength(std::numeric_limits<int>::max());
        return control;
    };
    const auto button = [&](const char* name, const char* caption, QRect box) {
        auto* control = new QPushButton(caption, this);
        control->setObjectName(name);
        control->setGeometry(box);
        control->setFont(times);
        // Neither is the default nor the cancel button: Return and Escape press neither.
        control->setAutoDefault(false);
        control->setDefault(false);
        return control;
    };
    const auto checkBox = [&](const char* name, const char* caption, QRect box, bool checked) {
        auto* control = new QCheckBox(caption, this);
        control->setObjectName(name);
        control->setGeometry(box);
        control->setFont(times);
        control->setChecked(checked);
        return control;
    };
    const auto radioButton = [&](const char* name, const char* caption, QRect box, bool checked) {
        auto* control = new QRadioButton(caption, this);
        control->setObjectName(name);
        control->setGeometry(box);
        control->setFont(times);
        control->setChecked(checked);
        return control;
    };

    // The one label that wraps, left-aligned, over several lines.
    StaticText15 = new QLabel(
        "Use the controls in this window to build custom simulation models and to select the "
        "tests you want to run. OR, leave the settings alone to run the default model(s) and "
        "tests.",
        this);
    StaticText15->setObjectName("StaticText15");
    StaticText15->setGeometry(17, 9, 340, 49);
    StaticText15->setFont(sized(system, 11));
    StaticText15->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText15->setWordWrap(true);
    StaticText15->setTextInteractionFlags(Qt::NoTextInteraction);
    PushButton1 = button("PushButton1", "OK", {460, 9, 69, 20});
    PushButton2 = button("PushButton2", "Cancel", {460, 37, 69, 20});
    GroupBox5 = new QGroupBox("Simulation Model Characteristics", this);
    GroupBox5->setObjectName("GroupBox5");
    GroupBox5->setGeometry(10, 70, 407, 18);
    GroupBox5->setFont(sized(times, 0, true, true));

    Label1 = label("Label1", "PHASE-A", {29, 87, 64, 20}, 0, true);
    Label2 = label("Label2", "PHASE-B", {190, 87, 64, 20}, 0, true);
    Label3 = label("Label3", "ERRORS", {404, 87, 64, 20}, 0, true);

    StaticText9 = label("StaticText9", "N-Size", {13, 109, 64, 20});
    EditField7 = field("EditField7", {89, 109, 50, 18}, "0");
    StaticText7 = label("StaticText7", "Intercept:", {13, 129, 64, 20});
    EditField5 = field("EditField5", {89, 132, 50, 18}, "0");
    StaticText8 = label("StaticText8", "Slope:", {10, 149, 64, 20});
    EditField6 = field("EditField6", {89, 155, 50, 18}, "0");
    StaticText10 = label("StaticText10", "Autocorr:", {13, 170, 64, 20});
    EditField8 = field("EditField8", {89, 178, 50, 18}, "0");
    StaticText11 = label("StaticText11", "Lag:", {13, 194, 64, 20});
    EditField9 = field("EditField9", {89, 202, 50, 18}, "1");

    StaticText14 = label("StaticText14", "N-Size", {177, 109, 64, 20});
    EditField12 = field("EditField12", {244, 110, 50, 18}, "0");
    StaticText12 = label("StaticText12", "Intercept:", {177, 132, 64, 20});
    EditField10 = field("EditField10", {244, 133, 50, 18}, "0");
    StaticText13 = label("StaticText13", "Slope:", {177, 153, 64, 20});
    EditField11 = field("EditField11", {244, 154, 50, 18}, "0");
    StaticText4 = label("StaticText4", "Autocorr:", {177, 178, 64, 20});
    EditField4 = field("EditField4", {244, 179, 50, 18}, "0");
    StaticText5 = label("StaticText5", "Lag:", {177, 199, 64, 20});
    EditField13 = field("EditField13", {244, 200, 50, 18}, "1");

    StaticText1 = label("StaticText1", "Mean:", {390, 112, 64, 20});
    EditField1 = field("EditField1", {457, 111, 40, 18}, "0");
    StaticText2 = label("StaticText2", "StDev:", {390, 138, 64, 20});
    EditField2 = field("EditField2", {457, 139, 40, 18}, "1");

    StaticText3 =
        label("StaticText3", "Overall AR Estimate:", {333, 178, 121, 20}, 11, false, true);
    EditField3 = field("EditField3", {459, 179, 50, 18}, "0");
    StaticText6 = label("StaticText6", "Lag:", {390, 201, 64, 20}, 11);
    EditField14 = field("EditField14", {459, 202, 50, 18}, "1");
    CheckBox1 = checkBox("CheckBox1", "Use indiv. phase AR estimates", {349, 228, 172, 20}, false);

    Label4 = label("Label4", "STATISTIC", {29, 233, 64, 20}, 0, true);
    RadioButton4 = radioButton("RadioButton4", "Partial Correlation", {29, 260, 124, 20}, false);
    RadioButton1 = radioButton("RadioButton1", "Pearson R", {29, 280, 80, 20}, true);
    RadioButton2 = radioButton("RadioButton2", "Spearman Rho", {29, 300, 101, 20}, false);
    // One statistic at a time, and each of the three its own Tab stop.
    new RadioGroup(this, {RadioButton4, RadioButton1, RadioButton2});
    CheckBox8 = checkBox("CheckBox8", "Test last data point", {169, 280, 121, 20}, true);
    StaticText17 = label("StaticText17", "Number of simulations:", {317, 281, 130, 19}, 11);
    EditField15 = field("EditField15", {452, 281, 57, 18}, "5000");

    Label5 = label("Label5", "TESTS AND OUTPUT OPTIONS", {29, 332, 205, 20}, 0, true);
    CheckBox3 = checkBox("CheckBox3", "Test for level change", {36, 354, 151, 20}, true);
    CheckBox2 = checkBox("CheckBox2", "Test for slope change", {36, 376, 151, 20}, true);
    CheckBox6 = checkBox("CheckBox6", "Use PHASE vector", {193, 354, 135, 20}, false);
    CheckBox4 = checkBox("CheckBox4", "Show significance table(s)", {193, 376, 155, 20}, false);
    CheckBox5 = checkBox("CheckBox5", "Test all slope vectors", {353, 376, 156, 20}, false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    Timer1->setInterval(250);

    QWidget* const focusOrder[] = {
        EditField15,  PushButton1, PushButton2, EditField3, EditField14, CheckBox1,    CheckBox8,
        EditField9,   EditField8,  EditField6,  EditField5, EditField7,  EditField13,  EditField4,
        EditField11,  EditField10, EditField12, EditField2, EditField1,  RadioButton2, RadioButton1,
        RadioButton4, CheckBox5,   CheckBox4,   CheckBox6,  CheckBox2,   CheckBox3,
    };
    for (std::size_t i = 1; i < std::size(focusOrder); ++i) {
        setTabOrder(focusOrder[i - 1], focusOrder[i]);
    }

    // Handlers are bound only now, so no design value above ran one. The change signals fire on
    // the program's own changes too, and never when the text or state stays the same.
    for (QLineEdit* digits :
         {EditField15, EditField3, EditField14, EditField9, EditField7, EditField13, EditField12}) {
        FieldKeyFilter::install(digits, digitsKeySet,
                                [this](const QString& key) { return EditField15_KeyDown(key); });
    }
    for (QLineEdit* decimals : {EditField8, EditField4}) {
        FieldKeyFilter::install(decimals, signedDecimalKeySet,
                                [this](const QString& key) { return EditField8_KeyDown(key); });
    }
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
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2_Action(CheckBox2); });
    connect(CheckBox3, &QCheckBox::toggled, this, [this] { CheckBox2_Action(CheckBox3); });

    Timer1->start();

    centreOnMainScreen(this);
}

simtest* simtest::instance() {
    if (!current_) {
        current_ = new simtest();
    }
    return current_;
}

simtest* simtest::existing() {
    return current_;
}

void simtest::showModal() {
    // One dialog at a time: a caller reached while it is up finds it open already.
    if (current_ && current_->isVisible()) {
        return;
    }
    QPointer<simtest> dialog = instance();
    dialog->Event_Open();
    // Refused: it closed in its open event and is never shown.
    if (!dialog || current_ != dialog) {
        return;
    }
    dialog->exec();
}

bool simtest::EditField15_KeyDown(const QString& key) {
    return !keyPasses(digitsKeySet, key);
}

bool simtest::EditField8_KeyDown(const QString& key) {
    return !keyPasses(signedDecimalKeySet, key);
}

bool simtest::EditField6_KeyDown(const QString& key) {
    return !keyPasses(signedDecimalKeySet, key);
}

void simtest::Event_Open() {
    Module1::loadinfo();
    Module1::loadphases();
    EditField7->setText(QString::fromStdString(str(Module1::phasen[1])));
    EditField12->setText(QString::fromStdString(str(Module1::phasen[2])));
    if (Module1::phasen[2] == 0) {
        seams::plainMessage(this, refusedSeriesMessage);
        close();
    }
}

void simtest::Timer1_Action() {
    showEstimate(EditField3, estimateText(0, 1));
    showEstimate(EditField8, estimateText(0, 1));
    showEstimate(EditField4, estimateText(0, 1));
}

void simtest::EditField14_TextChange() {
    showEstimate(EditField3, estimateText(0, lagOf(EditField14)));
}

void simtest::EditField9_TextChange() {
    checkPhaseLag(EditField9, EditField7, EditField8, 1);
}

void simtest::EditField13_TextChange() {
    checkPhaseLag(EditField13, EditField12, EditField4, 2);
}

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
    const Module1::Integer lagValue = lagOf(lagField);
    showEstimate(autocorrField, estimateText(CheckBox1->isChecked() ? phase : 0, lagValue));
}

void simtest::CheckBox1_Action() {
    showEstimate(EditField3, estimateText(0, lagOf(EditField14)));
    const bool individual = CheckBox1->isChecked();
    showEstimate(EditField8, estimateText(individual ? 1 : 0, lagOf(EditField9)));
    showEstimate(EditField4, estimateText(individual ? 2 : 0, lagOf(EditField13)));
}

// The partial-correlation test takes the phase column or the level vector as its predictor and
// reads no slope box; while it is chosen, the boxes are kept to match.
void simtest::RadioButton4_Action() {
    if (!RadioButton4->isChecked()) {
        return;
    }
    CheckBox6->setChecked(false);
    CheckBox5->setChecked(false);
    CheckBox3->setChecked(true);
    CheckBox2->setChecked(false);
}

void simtest::CheckBox5_Action() {
    if (RadioButton4->isChecked()) {
        CheckBox5->setChecked(false);
    }
}

void simtest::CheckBox6_Action() {
    if (RadioButton4->isChecked() && CheckBox6->isChecked()) {
        CheckBox3->setChecked(false);
        CheckBox5->setChecked(false);
    }
}

void simtest::CheckBox2_Action(QCheckBox* box) {
    if (RadioButton4->isChecked() && box->isChecked()) {
        CheckBox6->setChecked(false);
        CheckBox5->setChecked(false);
    }
}

void simtest::PushButton1_Action() {
    const simulation::ModelTexts texts{
        text(EditField7),  text(EditField12), text(EditField5), text(EditField10),
        text(EditField6),  text(EditField11), text(EditField8), text(EditField4),
        text(EditField9),  text(EditField13), text(EditField1), text(EditField2),
        text(EditField15),
    };
    // Nothing is stored unless the engine can hold all of it.
    const std::string refusal = simulation::modelTextsRefusal(texts);
    if (!refusal.empty()) {
        seams::plainMessage(this, QString::fromStdString(refusal));
        return;
    }
    simulation::storeModel(simulation::modelFromTexts(texts));
    Module1::loadvectors();
    Module1::loadsimulationvectors();

    // The run reads the options once, here; the dialog stays inert until it returns.
    simulation::SimulationOptions options;
    using simulation::SimulationStatistic;
    options.statistic = RadioButton1->isChecked()   ? SimulationStatistic::PearsonR
                        : RadioButton2->isChecked() ? SimulationStatistic::SpearmanRho
                                                    : SimulationStatistic::PartialCorrelation;
    options.numSimulations = toInteger(val(texts.numSimulations));
    options.usePhaseVector = CheckBox6->isChecked();
    options.testLevelChange = CheckBox3->isChecked();
    options.testSlopeChange = CheckBox2->isChecked();
    options.testAllSlopeVectors = CheckBox5->isChecked();
    options.showSignificanceTables = CheckBox4->isChecked();
    options.testLastDataPoint = CheckBox8->isChecked();

    QPointer<simtest> self(this);
    {
        RunGuard guard(this);
        Module1::simulationRun(options.statistic)(options);
    }
    if (self) {
        close();
    }
}

void simtest::PushButton2_Action() {
    close();
}

void simtest::closeEvent(QCloseEvent* event) {
    // The close box, where the system offers one anyway, is Cancel: nothing is stored.
    QDialog::closeEvent(event);
    if (!event->isAccepted()) {
        return;
    }
    Timer1->stop();
    if (current_ == this) {
        current_ = nullptr;
    }
}

void simtest::keyPressEvent(QKeyEvent* event) {
    // Escape would reject the dialog and Return press a default button; here they do neither.
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

// The dialog's meta-object code in its own object file, so that a program links the dialog, and
// the test runs it starts, only when it uses it.
#include "moc_simtest_dialog.cpp"
