/*
 * Runs the Bootstrapped Autocorrelation dialog, whose form is built from the controls table below
 * and whose two fields accept only keys from digitsKeySet. OK reads both fields, refuses a value
 * outside its whole-number range with a message and leaves the dialog open, and otherwise fills
 * AutocorrelationOptions from the fields and the checked radio button. The run is then handed to
 * runThenClose. Cancel only closes. No state is kept between presses; each OK reads the controls
 * afresh.
 */
#include "bootstrap/autocorr_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <string>

#include "bootstrap/autocorrelation_run.h"
#include "core/number_text.h"
#include "shell/form_builder.h"
#include "shell/key_filter.h"
#include "shell/seams.h"
#include "shell/window_instance.h"

namespace {

using Kind = ControlKind;

// The controls in creation order, which is also the focus order.
const FormControl controls[] = {
    {.kind = Kind::Field,
     .name = "EditField1",
     .text = "1000",
     .widest = "10000000",
     .box = {139, 14, 66, 22}},
    {.kind = Kind::Label,
     .name = "StaticText1",
     .text = "Number of Bootstraps:",
     .box = {15, 15, 121, 20},
     .fontSize = 11,
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField2",
     .text = "3",
     .widest = "205",
     .box = {139, 44, 30, 22}},
    {.kind = Kind::Label,
     .name = "StaticText2",
     .text = "Number of Lags:",
     .box = {15, 45, 121, 20},
     .fontSize = 11,
     .align = Qt::AlignRight},
    {.kind = Kind::Button, .name = "PushButton1", .text = "OK", .box = {227, 9, 69, 20}},
    {.kind = Kind::Button, .name = "PushButton2", .text = "Cancel", .box = {227, 34, 69, 20}},
    {.kind = Kind::Radio,
     .name = "RadioButton3",
     .text = "Use raw data",
     .box = {25, 89, 153, 20},
     .checked = true},
    {.kind = Kind::Radio,
     .name = "RadioButton4",
     .text = "Use residuals of fitted OLS model",
     .box = {25, 115, 201, 20}},
    {.kind = Kind::Radio,
     .name = "RadioButton1",
     .text = "Remove phase effect (algebraic)",
     .box = {25, 141, 180, 20}},
    {.kind = Kind::GroupBox, .name = "GroupBox1", .text = "Options", .box = {9, 66, 241, 110}},
};

// Shown by PushButton1_Action when the matching field fails its wholeNumberIn check; the
// bootstraps field is checked first, so only one message appears per press.
const QString bootstrapsRange =
    "The Number of Bootstraps must be a whole number from 0 to 10,000,000.";
const QString lagsRange = "The Number of Lags must be a whole number from 0 to 205.";

// Field text as std::string, the form wholeNumberIn and val take.
std::string text(const QLineEdit* field) {
    return field->text().toStdString();
}

}  // namespace

autocorr::autocorr() {
    setObjectName("autocorr");
    setWindowTitle("Bootstrapped Autocorrelation");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    resize(306, 181);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    // The pointers are looked up by the names in the controls table, so renaming an entry there
    // means renaming it in these lookups too.
    const Form form = buildForm(this, controls);
    EditField1 = form.get<QLineEdit>("EditField1");
    EditField2 = form.get<QLineEdit>("EditField2");
    PushButton1 = form.get<QPushButton>("PushButton1");
    PushButton2 = form.get<QPushButton>("PushButton2");
    RadioButton3 = form.get<QRadioButton>("RadioButton3");
    RadioButton4 = form.get<QRadioButton>("RadioButton4");
    RadioButton1 = form.get<QRadioButton>("RadioButton1");

    // Handlers are bound only now, so no design value above ran one.
    FieldKeyFilter::install(EditField1, digitsKeySet,
                            [this](const QString& key) { return EditField1_KeyDown(key); });
    FieldKeyFilter::install(EditField2, digitsKeySet,
                            [this](const QString& key) { return EditField2_KeyDown(key); });
    connect(PushButton1, &QPushButton::clicked, this, &autocorr::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &autocorr::PushButton2_Action);

    centreOnMainScreen(this);
}

// Returns true for any key that keyPasses refuses for digitsKeySet and false for one it lets
// through.
bool autocorr::EditField1_KeyDown(const QString& key) {
    return !keyPasses(digitsKeySet, key);
}

// Both fields follow the same digits-only rule, so this delegates rather than repeating the test.
bool autocorr::EditField2_KeyDown(const QString& key) {
    return EditField1_KeyDown(key);
}

void autocorr::PushButton1_Action() {
    const std::string bootstraps = text(EditField1);
    const std::string lags = text(EditField2);
    // Refused before anything changes; the dialog stays open for a correction.
    if (!wholeNumberIn(bootstraps, 0, static_cast<double>(bootstrap::maxBootstraps))) {
        seams::plainMessage(this, bootstrapsRange);
        return;
    }
    if (!wholeNumberIn(lags, 0, static_cast<double>(bootstrap::maxLags))) {
        seams::plainMessage(this, lagsRange);
        return;
    }
    // The run reads the options once, here; the dialog stays inert until it returns.
    bootstrap::AutocorrelationOptions options;
    // The range check admits 0, but fewer than minBootstraps is raised to it: entering 0 gives
    // max(minBootstraps, 0), which is minBootstraps. Lags are taken as entered, 0 included.
    options.bootstraps = std::max(bootstrap::minBootstraps, toInteger(val(bootstraps)));
    options.lags = toInteger(val(lags));
    using bootstrap::AutocorrelationSeries;
    // RadioButton4 is tested before RadioButton1, and raw is the fallback for RadioButton3, the
    // button checked by design.
    options.series = RadioButton4->isChecked()   ? AutocorrelationSeries::olsResiduals
                     : RadioButton1->isChecked() ? AutocorrelationSeries::phaseEffectRemoved
                                                 : AutocorrelationSeries::raw;
    runThenClose([&options] { Module1::autocorrelationRun()(options); });
}

// Closes without reading either field, so nothing entered reaches a run.
void autocorr::PushButton2_Action() {
    close();
}

// The dialog's meta-object code in its own object file, so that a program links the dialog, and
// the run it starts, only when it uses it.
#include "moc_autocorr_dialog.cpp"
