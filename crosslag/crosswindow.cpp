/*
 * The dialog that sets up and starts a cross-lag run. Its controls come from the table below, and
 * the constructor fetches the ones it needs by name, installs key filters and connects the buttons
 * and lag fields. Event_Open loads the grid's data, copies the complete pairs into series 0 and 1,
 * and shows each series' autocorrelation at the lag in its lag field; editing either lag field
 * repeats the reload and re-estimates. OK reloads the pairs and refuses the first unusable field
 * with a message. Otherwise it converts the texts and hands them to crossLagRun through
 * runThenClose, while Cancel just closes the dialog.
 */
#include "crosslag/crosswindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/module1.h"
#include "core/number_text.h"
#include "crosslag/crosslag_run.h"
#include "shell/form_builder.h"
#include "shell/key_filter.h"
#include "shell/seams.h"
#include "shell/window_instance.h"

namespace {

// Returns the plain text of a field, as the number helpers read it.
std::string text(const QLineEdit* field) {
    return field->text().toStdString();
}

// The lag autocorrelation of series p (0 the first column, 1 the second) at a field's lag,
// truncated toward zero, shown from its first digit.
void showEstimate(QLineEdit* field, Module1::Integer series, const QLineEdit* lagField) {
    // val parses the lag text and toInteger truncates it, so a lag field reading "2.7" estimates
    // at lag 2.
    field->setText(QString::fromStdString(
        str(Module1::quickautocorr(series, toInteger(val(text(lagField)))))));
    field->setCursorPosition(0);
}

using Kind = ControlKind;

// The window's controls in creation order, which is also the focus order, with their design
// values.
const FormControl controls[] = {
    {.kind = Kind::Label,
     .name = "StaticText1",
     .text = "Mean:",
     .box = {40, 176, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Label,
     .name = "StaticText2",
     .text = "StDev:",
     .box = {40, 200, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField1",
     .text = "0",
     .box = {107, 177, 40, 18},
     .fontSize = 11},
    {.kind = Kind::Field,
     .name = "EditField2",
     .text = "1",
     .box = {107, 201, 40, 18},
     .fontSize = 11},
    {.kind = Kind::Label,
     .name = "StaticText7",
     .text = "Intercept:",
     .box = {25, 58, 64, 20},
     .fontSize = 11,
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField5",
     .text = "0",
     .box = {92, 59, 40, 18},
     .fontSize = 11},
    {.kind = Kind::Label,
     .name = "StaticText8",
     .text = "Slope:",
     .box = {25, 81, 64, 20},
     .fontSize = 11,
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField6",
     .text = "0",
     .box = {92, 84, 40, 18},
     .fontSize = 11},
    {.kind = Kind::Label,
     .name = "StaticText9",
     .text = "N-Size",
     .box = {25, 35, 64, 20},
     .fontSize = 11,
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField7",
     .text = "0",
     .widest = "205",
     .box = {92, 36, 40, 18},
     .fontSize = 11},
    {.kind = Kind::Label,
     .name = "StaticText12",
     .text = "Intercept:",
     .box = {208, 61, 64, 20},
     .fontSize = 11,
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField10",
     .text = "0",
     .box = {275, 62, 40, 18},
     .fontSize = 11},
    {.kind = Kind::Label,
     .name = "StaticText13",
     .text = "Slope:",
     .box = {208, 84, 64, 20},
     .fontSize = 11,
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField11",
     .text = "0",
     .box = {275, 85, 40, 18},
     .fontSize = 11},
    {.kind = Kind::Label,
     .name = "StaticText14",
     .text = "N-Size",
     .box = {208, 38, 64, 20},
     .fontSize = 11,
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField12",
     .text = "0",
     .widest = "205",
     .box = {275, 39, 40, 18},
     .fontSize = 11},
    {.kind = Kind::Field,
     .name = "EditField15",
     .text = "5000",
     .widest = "1000000",
     .box = {324, 260, 50, 18},
     .fontSize = 11},
    {.kind = Kind::Label,
     .name = "StaticText17",
     .text = "Number of Simulations:",
     .box = {192, 260, 130, 19},
     .fontSize = 10,
     .align = Qt::AlignRight},
    {.kind = Kind::Button, .name = "PushButton1", .text = "OK", .box = {391, 9, 69, 20}},
    {.kind = Kind::Button, .name = "PushButton2", .text = "Cancel", .box = {391, 38, 69, 20}},
    {.kind = Kind::Field,
     .name = "EditField4",
     .text = "5",
     .widest = "149",
     .box = {166, 281, 25, 18},
     .fontSize = 11},
    {.kind = Kind::Label,
     .name = "StaticText4",
     .text = "Number of Lags:",
     .box = {34, 281, 130, 19},
     .fontSize = 10,
     .align = Qt::AlignRight},
    {.kind = Kind::CheckBox,
     .name = "CheckBox1",
     .text = "Bonferroni Correct Significance",
     .box = {20, 259, 178, 20},
     .checked = true},
    {.kind = Kind::Field,
     .name = "EditField3",
     .text = ".05",
     .box = {324, 281, 50, 18},
     .fontSize = 11},
    {.kind = Kind::Label,
     .name = "StaticText18",
     .text = "Nominal Alpha",
     .box = {192, 281, 130, 19},
     .fontSize = 10,
     .align = Qt::AlignRight},
    {.kind = Kind::CheckBox,
     .name = "CheckBox2",
     .text = "Non-Parametric (Spearman Rho)",
     .box = {20, 309, 358, 20},
     .bold = true},
    {.kind = Kind::Field,
     .name = "EditField9",
     .text = "1",
     .box = {107, 153, 40, 18},
     .fontSize = 11},
    {.kind = Kind::Label,
     .name = "StaticText11",
     .text = "Lag:",
     .box = {40, 152, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField8",
     .text = "0",
     .widest = widestEstimate,
     .box = {107, 129, 40, 18},
     .fontSize = 11},
    {.kind = Kind::Label,
     .name = "StaticText10",
     .text = "Autocorr:",
     .box = {40, 128, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Label,
     .name = "StaticText16",
     .text = "Lag:",
     .box = {215, 151, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField17",
     .text = "1",
     .box = {282, 152, 40, 18},
     .fontSize = 11},
    {.kind = Kind::Label,
     .name = "StaticText15",
     .text = "Autocorr:",
     .box = {215, 127, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField16",
     .text = "0",
     .widest = widestEstimate,
     .box = {282, 128, 40, 18},
     .fontSize = 11},
    {.kind = Kind::Field,
     .name = "EditField14",
     .text = "1",
     .box = {282, 201, 40, 18},
     .fontSize = 11},
    {.kind = Kind::Label,
     .name = "StaticText6",
     .text = "StDev:",
     .box = {215, 200, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField13",
     .text = "0",
     .box = {282, 177, 40, 18},
     .fontSize = 11},
    {.kind = Kind::Label,
     .name = "StaticText5",
     .text = "Mean:",
     .box = {215, 176, 64, 20},
     .align = Qt::AlignRight},
    {.kind = Kind::Label,
     .name = "Label4",
     .text = "DV1",
     .box = {20, 9, 64, 20},
     .bold = true,
     .align = Qt::AlignRight},
    {.kind = Kind::Label,
     .name = "Label5",
     .text = "DV2",
     .box = {208, 9, 64, 20},
     .bold = true,
     .align = Qt::AlignRight},
};

}  // namespace

crosswindow::crosswindow() {
    setObjectName("crosswindow");
    setWindowTitle("Simulation Model Cross Lags");
    // This makes a dialog with a title bar and close, minimise and maximise buttons;
    // CustomizeWindowHint keeps Qt from adding any other title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // This is the design size; the limits below allow nearly any resize.
    resize(480, 349);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    // Each get<> below must name a control of the table with the matching widget kind.
    const Form form = buildForm(this, controls);
    PushButton1 = form.get<QPushButton>("PushButton1");
    PushButton2 = form.get<QPushButton>("PushButton2");
    // Field roles: EditField7 is DV1's N-Size, 5 and 6 its intercept and slope, 8 and 9 its
    // autocorrelation and lag, and 1 and 2 its mean and StDev. DV2 uses 12, 10, 11, 16, 17, 13 and
    // 14 the same way. EditField15 holds the simulations, 4 the lags and 3 the alpha.
    EditField7 = form.get<QLineEdit>("EditField7");
    EditField5 = form.get<QLineEdit>("EditField5");
    EditField6 = form.get<QLineEdit>("EditField6");
    EditField8 = form.get<QLineEdit>("EditField8");
    EditField9 = form.get<QLineEdit>("EditField9");
    EditField1 = form.get<QLineEdit>("EditField1");
    EditField2 = form.get<QLineEdit>("EditField2");
    EditField12 = form.get<QLineEdit>("EditField12");
    EditField10 = form.get<QLineEdit>("EditField10");
    EditField11 = form.get<QLineEdit>("EditField11");
    EditField16 = form.get<QLineEdit>("EditField16");
    EditField17 = form.get<QLineEdit>("EditField17");
    EditField13 = form.get<QLineEdit>("EditField13");
    EditField14 = form.get<QLineEdit>("EditField14");
    EditField15 = form.get<QLineEdit>("EditField15");
    EditField4 = form.get<QLineEdit>("EditField4");
    EditField3 = form.get<QLineEdit>("EditField3");
    CheckBox1 = form.get<QCheckBox>("CheckBox1");
    CheckBox2 = form.get<QCheckBox>("CheckBox2");

    // Handlers are bound only now, so no design value above ran one.
    for (QLineEdit* decimals :
         {EditField1, EditField2, EditField5, EditField6, EditField10, EditField11}) {
        // DV1's mean, StDev, intercept and slope and DV2's intercept and slope take signed
        // decimals, all through EditField1_KeyDown.
        FieldKeyFilter::install(decimals, signedDecimalKeySet,
                                [this](const QString& key) { return EditField1_KeyDown(key); });
    }
    // Both N-Size fields, the simulations field and DV1's lag take digits only, through
    // EditField7_KeyDown.
    for (QLineEdit* digits : {EditField7, EditField12, EditField15, EditField9}) {
        FieldKeyFilter::install(digits, digitsKeySet,
                                [this](const QString& key) { return EditField7_KeyDown(key); });
    }
    // DV1's autocorrelation field takes signed decimals through its own handler.
    FieldKeyFilter::install(EditField8, signedDecimalKeySet,
                            [this](const QString& key) { return EditField8_KeyDown(key); });
    connect(PushButton1, &QPushButton::clicked, this, &crosswindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &crosswindow::PushButton2_Action);
    // Both lag fields share one handler, which is told which field changed.
    connect(EditField9, &QLineEdit::textChanged, this,
            [this] { EditField9_TextChange(EditField9); });
    connect(EditField17, &QLineEdit::textChanged, this,
            [this] { EditField9_TextChange(EditField17); });

    centreOnMainScreen(this);
}

// Returns true for a key outside the signed-decimal set; EditField8_KeyDown tests the same set.
bool crosswindow::EditField1_KeyDown(const QString& key) {
    return !keyPasses(signedDecimalKeySet, key);
}

// Returns true for a key outside the digit set.
bool crosswindow::EditField7_KeyDown(const QString& key) {
    return !keyPasses(digitsKeySet, key);
}

bool crosswindow::EditField8_KeyDown(const QString& key) {
    return !keyPasses(signedDecimalKeySet, key);
}

// The complete pairs become series 0 and 1 of the series store, where quickautocorr reads them.
void crosswindow::copyPairs() {
    using namespace Module1;
    // Series indices start at 1, so slot 0 of each store stays untouched.
    for (Integer i = 1; i <= n; ++i) {
        v[0][static_cast<std::size_t>(i)] = v1[static_cast<std::size_t>(i)];
        v[1][static_cast<std::size_t>(i)] = v2[static_cast<std::size_t>(i)];
    }
    // Both entries are set to n, the count just copied.
    phasen[0] = n;
    phasen[1] = n;
}

// loadvectors comes before copyPairs, which reads the v1, v2 and n it sets, and copyPairs comes
// before the estimates, which read series 0 and 1.
void crosswindow::Event_Open() {
    Module1::loadinfo();
    Module1::loadphases();
    Module1::loadvectors();
    copyPairs();
    showEstimate(EditField8, 0, EditField9);
    showEstimate(EditField16, 1, EditField17);
    // Both N-Size fields start at the number of complete pairs.
    const QString pairs = QString::fromStdString(str(Module1::n));
    EditField7->setText(pairs);
    EditField12->setText(pairs);
}

// A lag from 0 up to below the pairs minus 2, compared as typed; a negative lag would reach before
// the series.
bool crosswindow::lagAccepted(const QLineEdit* lagField) const {
    // The raw value is compared before truncation: with n = 10 a lag of 7.9 passes (and is
    // estimated at lag 7), while 8 is refused.
    const double lag = val(text(lagField));
    return lag >= 0 && static_cast<double>(Module1::n - 2) > lag;
}

void crosswindow::EditField9_TextChange(QLineEdit* field) {
    // A refused lag beeps and changes nothing, not even the other field's estimate.
    if (!lagAccepted(field)) {
        seams::beep();
        return;
    }
    // The pairs are reloaded first, so the estimates read the grid as it stands now.
    Module1::loadvectors();
    copyPairs();
    // A refused lag left in the other field is never estimated: its estimate stays as it was.
    if (lagAccepted(EditField9)) {
        showEstimate(EditField8, 0, EditField9);
    }
    if (lagAccepted(EditField17)) {
        showEstimate(EditField16, 1, EditField17);
    }
}

void crosswindow::PushButton1_Action() {
    // The vectors are reloaded here so that runCrossLag reads the current v1, v2 and n; the series
    // store is not recopied.
    Module1::loadvectors();
    // The texts follow the member order of OptionTexts: EditField8 and EditField16, the displayed
    // estimates, serve as the two models' autocorrelations, and DV2's N-Size is not among them.
    const crosslag::OptionTexts texts{
        text(EditField7),  text(EditField5),  text(EditField6),  text(EditField8),
        text(EditField1),  text(EditField2),  text(EditField10), text(EditField11),
        text(EditField16), text(EditField13), text(EditField14), text(EditField15),
        text(EditField4),  text(EditField3),
    };
    const std::string refusal = crosslag::optionTextsRefusal(texts);
    if (!refusal.empty()) {
        // Nothing runs after a refusal, and the dialog stays open for a correction.
        seams::plainMessage(this, QString::fromStdString(refusal));
        return;
    }
    // The run reads the options once, here; the dialog stays inert until it returns.
    const crosslag::CrossLagOptions options =
        crosslag::optionsFromTexts(texts, CheckBox1->isChecked(), CheckBox2->isChecked());
    // crossLagRun() is looked up at the call, so a test that replaced it receives exactly these
    // options.
    runThenClose([&options] { Module1::crossLagRun()(options); });
}

void crosswindow::PushButton2_Action() {
    // Cancel closes the dialog without running or reading any field.
    close();
}

// The dialog's meta-object code in its own object file, so that a program links the dialog, and
// the run it starts, only when it uses it.
#include "moc_crosswindow.cpp"
