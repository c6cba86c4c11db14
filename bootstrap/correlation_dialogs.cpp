/*
 * Builds the two bootstrapped-correlation option dialogs with one constructor. A design supplies
 * what differs between them: the name, title, size, the top-left points of the four controls and
 * the correlation kind. The constructor creates the controls from a table and looks them up by
 * name, and only then binds the digit filter and the button handlers. OK checks the iteration text
 * once, hands the count to the run chosen by the stored kind, and closes; Cancel only closes.
 */
#include "bootstrap/correlation_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bootstrap/bootstrap_correlation_runs.h"
#include "shell/form_builder.h"
#include "shell/key_filter.h"
#include "shell/seams.h"
#include "shell/window_instance.h"

namespace {

using Kind = ControlKind;

// Points are top-left corners in the content area; control sizes are fixed in the constructor, so
// only these corners, size, name, title and kind vary between the dialogs.
const CorrelationDialogDesign pearsonDesign = {
    .name = "pearson",
    .title = "Bootstrapped Pearson-r",
    .size = {243, 83},
    .ok = {147, 11},
    .cancel = {147, 40},
    .field = {60, 36},
    .label = {5, 11},
    .kind = bootstrap::CorrelationKind::Pearson,
};

// The label starts 6 pixels left of the content area, as designed.
const CorrelationDialogDesign spearmanDesign = {
    .name = "spearman",
    .title = "Bootstrapped Rho",
    .size = {241, 71},
    .ok = {153, 9},
    .cancel = {153, 38},
    .field = {49, 33},
    .label = {-6, 9},
    .kind = bootstrap::CorrelationKind::Spearman,
};

}  // namespace

CorrelationDialog::CorrelationDialog(const CorrelationDialogDesign& design) : kind_(design.kind) {
    setObjectName(design.name);
    setWindowTitle(design.title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(design.size);

    // The field starts at 5000 iterations; each control's size is the same in both dialogs, and
    // only its corner comes from the design.
    const FormControl controls[] = {
        {.kind = Kind::Button,
         .name = "PushButton1",
         .text = "OK",
         .box = {design.ok, QSize(69, 20)},
         .tab = 0},
        {.kind = Kind::Button,
         .name = "PushButton2",
         .text = "Cancel",
         .box = {design.cancel, QSize(69, 20)},
         .tab = 1},
        {.kind = Kind::Field,
         .name = "EditField1",
         .text = "5000",
         .widest = "10000000",
         .box = {design.field, QSize(66, 18)},
         .fontSize = 11,
         .tab = 2},
        {.kind = Kind::Label,
         .name = "StaticText1",
         .text = "Number of Iterations:",
         .box = {design.label, QSize(121, 20)},
         .fontSize = 11,
         .align = Qt::AlignRight,
         .tab = 3},
    };
    // The names passed to get below are those of the table above.
    const Form form = buildForm(this, controls);
    PushButton1 = form.get<QPushButton>("PushButton1");
    PushButton2 = form.get<QPushButton>("PushButton2");
    EditField1 = form.get<QLineEdit>("EditField1");
    StaticText1 = form.get<QLabel>("StaticText1");

    // Handlers are bound only now, so no design value above ran one.
    FieldKeyFilter::install(EditField1, digitsKeySet,
                            [this](const QString& key) { return EditField1_KeyDown(key); });
    connect(PushButton1, &QPushButton::clicked, this, &CorrelationDialog::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &CorrelationDialog::PushButton2_Action);

    // OK comes first in the focus order, but typed digits belong in the field.
    EditField1->setFocus();
    centreOnMainScreen(this);
}

// Keys that keyPasses accepts for digitsKeySet return false and reach the field; any other key
// returns true.
bool CorrelationDialog::EditField1_KeyDown(const QString& key) {
    return !keyPasses(digitsKeySet, key);
}

void CorrelationDialog::PushButton1_Action() {
    // The field is read once, here; the run never reads it again.
    const std::string text = EditField1->text().toStdString();
    // An empty refusal means the text is accepted; otherwise the message is shown and the dialog
    // stays open with the field as typed.
    const std::string refusal = bootstrap::iterationsRefusal(text);
    if (!refusal.empty()) {
        seams::plainMessage(this, QString::fromStdString(refusal));
        return;
    }
    // Converted only after the refusal check has passed.
    const Module1::Integer iterations = bootstrap::iterationsFromText(text);
    // The lambda captures iterations by reference; correlationRun picks the analysis from this
    // dialog's stored kind.
    runThenClose([&] { Module1::correlationRun(kind_)(iterations); });
}

void CorrelationDialog::PushButton2_Action() {
    close();
}

// pearson and spearman differ only in the design they pass.
pearson::pearson() : OptionDialogOf(pearsonDesign) {}

spearman::spearman() : OptionDialogOf(spearmanDesign) {}
