/*
 * Builds the Descriptives options dialog from a fixed table of check boxes, buttons, a field and
 * two labels, then binds the digit filter and the button handlers. OK copies the check boxes into
 * a DescriptivesOptions, reads and checks the iteration count only when some interval box is
 * checked, and passes the options to whatever run descriptivesRun holds before closing; Cancel
 * only closes. The check box names do not follow the order of the options: CheckBox10 is Medians,
 * and CheckBox6 to CheckBox9 are the four interval levels.
 */
#include "bootstrap/descripts_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "bootstrap/descriptives_run.h"
#include "core/number_text.h"
#include "shell/form_builder.h"
#include "shell/key_filter.h"
#include "shell/seams.h"
#include "shell/window_instance.h"

namespace {

// Shown when the field fails the range check in PushButton1_Action; its upper bound matches
// bootstrap::maxResamples.
const QString resamplesMessage =
    "The Number of Iterations must be a whole number from 0 to 100,000.";

using Kind = ControlKind;

// The window's controls in creation order, with their design values; `tab` is the place in the
// focus order.
const FormControl controls[] = {
    {.kind = Kind::CheckBox,
     .name = "CheckBox1",
     .text = "N-Sizes",
     .box = {20, 6, 97, 20},
     .checked = true,
     .tab = 0},
    {.kind = Kind::CheckBox,
     .name = "CheckBox2",
     .text = "Means",
     .box = {20, 40, 134, 20},
     .checked = true,
     .tab = 1},
    {.kind = Kind::CheckBox,
     .name = "CheckBox3",
     .text = "Std Dev's",
     .box = {20, 74, 108, 20},
     .checked = true,
     .tab = 2},
    {.kind = Kind::CheckBox,
     .name = "CheckBox4",
     .text = "Slopes",
     .box = {20, 108, 108, 19},
     .checked = true,
     .tab = 3},
    {.kind = Kind::CheckBox,
     .name = "CheckBox5",
     .text = "Intercepts",
     .box = {20, 142, 108, 20},
     .checked = true,
     .tab = 4},
    {.kind = Kind::Button, .name = "PushButton1", .text = "OK", .box = {292, 12, 69, 20}, .tab = 5},
    {.kind = Kind::Button,
     .name = "PushButton2",
     .text = "Cancel",
     .box = {292, 42, 69, 20},
     .tab = 6},
    {.kind = Kind::CheckBox,
     .name = "CheckBox6",
     .text = "Show 90% CI",
     .box = {140, 107, 138, 20},
     .tab = 7},
    {.kind = Kind::CheckBox,
     .name = "CheckBox7",
     .text = "Show 95% CI",
     .box = {140, 128, 138, 20},
     .checked = true,
     .tab = 8},
    {.kind = Kind::CheckBox,
     .name = "CheckBox8",
     .text = "Show 97.5% CI",
     .box = {140, 149, 138, 20},
     .tab = 9},
    {.kind = Kind::CheckBox,
     .name = "CheckBox9",
     .text = "Show 99% CI",
     .box = {140, 171, 138, 20},
     .tab = 10},
    {.kind = Kind::Field,
     .name = "EditField1",
     .text = "5000",
     .widest = "100000",
     .box = {160, 35, 66, 26},
     .tab = 11},
    {.kind = Kind::Label,
     .name = "StaticText2",
     .text = "Number of Iterations:",
     .box = {112, 15, 121, 20},
     .fontSize = 11},
    {.kind = Kind::CheckBox,
     .name = "CheckBox10",
     .text = "Medians",
     .box = {20, 177, 70, 20},
     .checked = true,
     .tab = 12},
    {.kind = Kind::Label,
     .name = "Label4",
     .text = "BOOT-STRAPPED CI's",
     .box = {129, 83, 153, 20},
     .bold = true,
     .align = Qt::AlignRight | Qt::AlignVCenter},
};

}  // namespace

descripts::descripts() {
    setObjectName("descripts");
    setWindowTitle("Descriptives");
    // A movable modal dialog without any title-bar box; only its own buttons close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Every box in the table fits inside this 380 by 213 area; for example, the OK button ends at
    // 292 + 69 = 361.
    resize(380, 213);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    // The names passed to get below are those of the table.
    const Form form = buildForm(this, controls);
    CheckBox1 = form.get<QCheckBox>("CheckBox1");
    CheckBox2 = form.get<QCheckBox>("CheckBox2");
    CheckBox3 = form.get<QCheckBox>("CheckBox3");
    CheckBox4 = form.get<QCheckBox>("CheckBox4");
    CheckBox5 = form.get<QCheckBox>("CheckBox5");
    PushButton1 = form.get<QPushButton>("PushButton1");
    PushButton2 = form.get<QPushButton>("PushButton2");
    CheckBox6 = form.get<QCheckBox>("CheckBox6");
    CheckBox7 = form.get<QCheckBox>("CheckBox7");
    CheckBox8 = form.get<QCheckBox>("CheckBox8");
    CheckBox9 = form.get<QCheckBox>("CheckBox9");
    EditField1 = form.get<QLineEdit>("EditField1");
    StaticText2 = form.get<QLabel>("StaticText2");
    CheckBox10 = form.get<QCheckBox>("CheckBox10");
    Label4 = form.get<QLabel>("Label4");

    // Keys outside digitsKeySet are swallowed through EditField1_KeyDown before the field sees
    // them.
    FieldKeyFilter::install(EditField1, digitsKeySet,
                            [this](const QString& key) { return EditField1_KeyDown(key); });
    connect(PushButton1, &QPushButton::clicked, this, &descripts::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &descripts::PushButton2_Action);

    // Focus starts on CheckBox1, the first place in the tab order.
    CheckBox1->setFocus();
    centreOnMainScreen(this);
}

// True swallows the key; it is the negation of keyPasses for digitsKeySet.
bool descripts::EditField1_KeyDown(const QString& key) {
    return !keyPasses(digitsKeySet, key);
}

void descripts::PushButton1_Action() {
    // The run reads the options once, here; the dialog stays inert until it returns.
    bootstrap::DescriptivesOptions options;
    options.nSizes = CheckBox1->isChecked();
    options.means = CheckBox2->isChecked();
    options.stdDevs = CheckBox3->isChecked();
    options.slopes = CheckBox4->isChecked();
    options.intercepts = CheckBox5->isChecked();
    options.medians = CheckBox10->isChecked();
    // The four booleans line up by index with intervalLevels (90%, 95%, 97.5%, 99%), which
    // intervalBounds and blockLines walk in that order.
    options.intervals = {CheckBox6->isChecked(), CheckBox7->isChecked(), CheckBox8->isChecked(),
                         CheckBox9->isChecked()};
    // The field counts only for the intervals; unread, it cannot be refused.
    if (options.anyInterval()) {
        const std::string text = EditField1->text().toStdString();
        // The bounds given are 0 and maxResamples, the range resamplesMessage states; on failure
        // the dialog stays open.
        if (!wholeNumberIn(text, 0, static_cast<double>(bootstrap::maxResamples))) {
            seams::plainMessage(this, resamplesMessage);
            return;
        }
        // Without a checked interval, resamples keeps its default 0, so the run's progress goal,
        // (numphases + 1) times the resamples, is 0.
        options.resamples = toInteger(val(text));
    }
    // The run is called through descriptivesRun so that a test can put a recorder in its place;
    // options is captured by reference.
    runThenClose([&options] { Module1::descriptivesRun()(options); });
}

// Closes without reading any control.
void descripts::PushButton2_Action() {
    close();
}

// The dialog's meta-object code in its own object file, so that a program links the dialog, and
// the run it starts, only when it uses it.
#include "moc_descripts_dialog.cpp"
