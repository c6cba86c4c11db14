// The "Bootstrapped Autocorrelation" dialog, with the analysis recorded instead of run.

#include "bootstrap/autocorr_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "bootstrap/autocorrelation.h"
#include "bootstrap/autocorrelation_run.h"
#include "core/grid_model.h"
#include "core/module1.h"
#include "gui_support.h"
#include "shell/pixel_fonts.h"

namespace {

using bootstrap::AutocorrelationOptions;
using bootstrap::AutocorrelationSeries;

// A function-local store, because the recorder installed in SetUp is a capture-less lambda and can
// reach only static state.
std::vector<AutocorrelationOptions>& calls() {
    static std::vector<AutocorrelationOptions> recorded;
    return recorded;
}

// SetUp swaps the analysis for a recorder; TearDown closes any dialog still open and puts
// Module1::autocorrelation back, so later tests run the real analysis.
class AutocorrDialog : public testing::Test {
  protected:
    void SetUp() override {
        Module1::reset();
        dataGrid().open();
        calls().clear();
        // Each OK that passes validation adds exactly one options record, and at that moment the
        // dialog must be disabled.
        Module1::autocorrelationRun() = [](const AutocorrelationOptions& options) {
            calls().push_back(options);
            // The dialog is inert while the analysis runs.
            EXPECT_FALSE(autocorr::existing()->isEnabled());
        };
    }
    void TearDown() override {
        if (autocorr* dialog = autocorr::existing()) {
            dialog->close();
        }
        // The dialog deletes itself on close, and the delete is deferred; flushing it here lets
        // the next test's autocorr::instance() build a new dialog.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Module1::autocorrelationRun() = Module1::autocorrelation;
    }
    // The scripted UI records the text of each message that would have been shown, and these tests
    // compare it.
    static QStringList& messages() { return seams::script().messagesShown; }
    // Returns a readable placeholder instead of dereferencing null, so a lost focus shows up in
    // the visited list rather than crashing.
    static QString focusName() {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : "(no focus)";
    }

    ScriptedUi ui;
};

enum class Kind { Label, Field, Button, Radio, Group };
// System means the application font family at systemFontPixels, System11 that family at 11 pixels,
// and Times the Times family at 12 pixels.
enum class Face { System, System11, Times };

struct ControlCase {
    const char* name;
    Kind kind;
    const char* caption;
    // The control's design rectangle as x, y, width and height, checked through atDesignBox.
    QRect box;
    // Only read for radio buttons.
    bool checked;
    Face face;
};

// The table order is reused by index when geometries are compared after resizing. The group box
// comes last and, like the radios, is a direct child of the dialog.
const ControlCase controls[] = {
    {"EditField1", Kind::Field, "1000", {139, 14, 66, 22}, false, Face::System},
    {"StaticText1", Kind::Label, "Number of Bootstraps:", {15, 15, 121, 20}, false, Face::System11},
    {"EditField2", Kind::Field, "3", {139, 44, 30, 22}, false, Face::System},
    {"StaticText2", Kind::Label, "Number of Lags:", {15, 45, 121, 20}, false, Face::System11},
    {"PushButton1", Kind::Button, "OK", {227, 9, 69, 20}, false, Face::Times},
    {"PushButton2", Kind::Button, "Cancel", {227, 34, 69, 20}, false, Face::Times},
    {"RadioButton3", Kind::Radio, "Use raw data", {25, 89, 153, 20}, true, Face::Times},
    {"RadioButton4",
     Kind::Radio,
     "Use residuals of fitted OLS model",
     {25, 115, 201, 20},
     false,
     Face::Times},
    {"RadioButton1",
     Kind::Radio,
     "Remove phase effect (algebraic)",
     {25, 141, 180, 20},
     false,
     Face::Times},
    {"GroupBox1", Kind::Group, "Options", {9, 66, 241, 110}, false, Face::Times},
};

// A label's caption wider than its box in this font widens the box to the left only.
TEST_F(AutocorrDialog, BuildsEveryControlWithItsDesignValues) {
    autocorr* dialog = autocorr::instance();
    EXPECT_EQ(dialog->objectName(), "autocorr");
    EXPECT_EQ(dialog->windowTitle(), "Bootstrapped Autocorrelation");
    EXPECT_EQ(dialog->size(), QSize(306, 181));
    EXPECT_EQ(dialog->minimumSize(), QSize(64, 64));
    EXPECT_EQ(dialog->maximumSize(), QSize(32000, 32000));
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);

    const QFont system = QApplication::font();
    for (const ControlCase& c : controls) {
        SCOPED_TRACE(c.name);
        // FindDirectChildrenOnly requires that the radios drawn inside the group frame are
        // siblings of it, not its children.
        auto* widget = dialog->findChild<QWidget*>(c.name, Qt::FindDirectChildrenOnly);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(atDesignBox(widget, c.box));
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            caption = label->text();
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            caption = edit->text();
            EXPECT_TRUE(edit->hasFrame());
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            caption = button->text();
            // With no default button, Return does nothing in the dialog, which the Cancel test
            // relies on.
            EXPECT_FALSE(button->isDefault());
            EXPECT_FALSE(button->autoDefault());
        } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            caption = radio->text();
            EXPECT_EQ(radio->isChecked(), c.checked);
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            caption = group->title();
            // Confirms the group box is only a drawn frame with no widgets inside it.
            EXPECT_TRUE(group->findChildren<QWidget*>().isEmpty());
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
        EXPECT_FALSE(font.bold() || font.italic() || font.underline());
    }

    // Nothing is anchored: a resize moves no control.
    std::vector<QRect> built;
    // The geometries are recorded before the resize, then checked after shrinking to the 64×64
    // minimum and growing to 900×700.
    for (const ControlCase& c : controls) {
        built.push_back(dialog->findChild<QWidget*>(c.name)->geometry());
    }
    dialog->resize(64, 64);
    dialog->resize(900, 700);
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        EXPECT_EQ(dialog->findChild<QWidget*>(controls[i].name)->geometry(), built[i])
            << controls[i].name;
    }
}

TEST_F(AutocorrDialog, FieldsShowTheirValuesAndCapsWhole) {
    // Each field is given the largest value its analysis accepts.
    expectFieldsShowWhole(autocorr::instance(),
                          {{"EditField1", {QString::number(bootstrap::maxBootstraps)}},
                           {"EditField2", {QString::number(bootstrap::maxLags)}}});
}

TEST_F(AutocorrDialog, TabVisitsEveryControlAndEachRadioButton) {
    autocorr* dialog = autocorr::instance();
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    dialog->EditField1->setFocus();
    // Starting from EditField1, seven Tabs visit each control once and wrap back to it; each radio
    // button is its own stop.
    const QStringList order = {"EditField2",   "PushButton1",  "PushButton2", "RadioButton3",
                               "RadioButton4", "RadioButton1", "EditField1"};
    QStringList visited;
    for (int i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusName();
    }
    EXPECT_EQ(visited, order);
    EXPECT_TRUE(dialog->RadioButton3->isChecked()) << "Tab chooses nothing";
}

TEST_F(AutocorrDialog, KeyFiltersPassDigitsAndTheEditingKeys) {
    autocorr* dialog = autocorr::instance();
    dialog->show();
    for (QLineEdit* edit : {dialog->EditField1, dialog->EditField2}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        edit->setText("");
        // The minus sign, dot, letters and space are swallowed, so only "5" and "7" reach the
        // field.
        QTest::keyClicks(edit, "-5.a7 x");
        EXPECT_EQ(edit->text(), "57");
        // Left puts the cursor between 5 and 7, so Backspace removes the 5 and leaves "7".
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Right);
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, "1");
        EXPECT_EQ(edit->text(), "71");
    }
}

// The group box lies beneath the buttons: a click inside its frame reaches the button there.
TEST_F(AutocorrDialog, ClicksInsideTheGroupBoxChooseExactlyOneOption) {
    autocorr* dialog = autocorr::instance();
    dialog->show();
    const auto chosen = [&] {
        QStringList names;
        for (QRadioButton* radio :
             {dialog->RadioButton3, dialog->RadioButton4, dialog->RadioButton1}) {
            if (radio->isChecked()) {
                names << radio->objectName();
            }
        }
        return names;
    };
    // childAt returns the topmost widget at that point, and the click is sent in that widget's own
    // coordinates, so it reaches whatever lies over the group box.
    const auto clickAt = [&](QPoint point) {
        QWidget* target = dialog->childAt(point);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(dialog, point));
    };
    // At x 35, y 151 falls in RadioButton1 (141–161), y 125 in RadioButton4 (115–135) and y 99 in
    // RadioButton3 (89–109), all inside the group's 66–176 band.
    clickAt({35, 151});
    EXPECT_EQ(chosen(), QStringList{"RadioButton1"});
    // Clicking the chosen option again leaves it chosen rather than clearing it.
    clickAt({35, 151});
    EXPECT_EQ(chosen(), QStringList{"RadioButton1"});
    clickAt({35, 125});
    EXPECT_EQ(chosen(), QStringList{"RadioButton4"});
    clickAt({35, 99});
    EXPECT_EQ(chosen(), QStringList{"RadioButton3"});
}

// The two fields' text and the radio to click are inputs; b, l and series are what the analysis
// must receive.
struct RunCase {
    const char* name;
    const char* bootstraps;
    const char* lags;
    const char* option;
    Module1::Integer b;
    Module1::Integer l;
    AutocorrelationSeries series;
};

TEST_F(AutocorrDialog, OkReadsTheOptionsOnceRunsAndCloses) {
    // An empty field reads as a low value: bootstraps below 100, whether "" or "50", arrive as
    // 100, and empty lags as 0. The 205 lags and 10,000,000 bootstraps are the largest values
    // accepted.
    const RunCase cases[] = {
        {"Defaults", "1000", "3", "RadioButton3", 1000, 3, AutocorrelationSeries::raw},
        {"EmptyFields", "", "", "RadioButton4", 100, 0, AutocorrelationSeries::olsResiduals},
        {"Below100", "50", "205", "RadioButton1", 100, 205,
         AutocorrelationSeries::phaseEffectRemoved},
        {"AtTheCap", "10000000", "0", "RadioButton3", 10'000'000, 0, AutocorrelationSeries::raw},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        calls().clear();
        autocorr* dialog = autocorr::instance();
        dialog->EditField1->setText(c.bootstraps);
        dialog->EditField2->setText(c.lags);
        dialog->findChild<QRadioButton*>(c.option)->click();
        // The guard becomes null only once the dialog is deleted, which happens after the deferred
        // delete is flushed.
        QPointer<autocorr> open(dialog);
        dialog->PushButton1->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(open.isNull());
        EXPECT_EQ(autocorr::existing(), nullptr);
        // Exactly one record shows that OK runs the analysis once per click.
        ASSERT_EQ(calls().size(), 1u);
        EXPECT_EQ(calls()[0].bootstraps, c.b);
        EXPECT_EQ(calls()[0].lags, c.l);
        EXPECT_EQ(calls()[0].series, c.series);
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(AutocorrDialog, RefusesWhatTheAnalysisCannotHoldAndStaysOpen) {
    // Four hundred nines overflow a double and must get the same range message as a merely
    // too-large number.
    const std::string huge(400, '9');  // past the range of a Double
    const struct {
        std::string bootstraps;
        std::string lags;
        const char* message;
    } cases[] = {
        {"10000001", "3", "The Number of Bootstraps must be a whole number from 0 to 10,000,000."},
        {"1000", "206", "The Number of Lags must be a whole number from 0 to 205."},
        {huge, "3", "The Number of Bootstraps must be a whole number from 0 to 10,000,000."},
        {"1000", huge, "The Number of Lags must be a whole number from 0 to 205."},
    };
    autocorr* dialog = autocorr::instance();
    for (const auto& c : cases) {
        messages().clear();
        dialog->EditField1->setText(QString::fromStdString(c.bootstraps));
        dialog->EditField2->setText(QString::fromStdString(c.lags));
        dialog->PushButton1->click();
        EXPECT_EQ(messages(), QStringList{c.message});
        // After a refused value the same dialog remains, enabled, ready for a corrected entry.
        EXPECT_EQ(autocorr::existing(), dialog);
        EXPECT_TRUE(dialog->isEnabled());
    }
    EXPECT_TRUE(calls().empty());
}

TEST_F(AutocorrDialog, CancelTheCloseBoxReturnAndEscapeRunNothing) {
    autocorr* dialog = autocorr::instance();
    dialog->show();
    // Neither key closes the dialog, since there is no default button and Escape is not bound to
    // Cancel.
    QTest::keyClick(dialog, Qt::Key_Return);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(autocorr::existing(), dialog);
    EXPECT_TRUE(dialog->isVisible());

    dialog->PushButton2->click();
    // Cancel clears the instance at once, before the deferred delete is flushed.
    EXPECT_EQ(autocorr::existing(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    autocorr* again = autocorr::instance();
    // A new dialog starts from the design defaults, not from the previous one's text.
    EXPECT_EQ(again->EditField1->text(), "1000") << "opens afresh";
    again->show();
    again->close();  // the close box
    EXPECT_EQ(autocorr::existing(), nullptr);
    EXPECT_TRUE(calls().empty());
}

}  // namespace
