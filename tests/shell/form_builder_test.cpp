/*
 * Tests buildForm, which makes one child widget of a window from each FormControl row and returns
 * a Form that finds them by name and widget type. The fixture builds the shared table on a 300 by
 * 200 window. Its tests check each widget's kind, texts, fonts and geometry, the tab order, radio
 * exclusivity, and how edge locks move controls when the window is resized. The standalone tests
 * build small tables of their own for each lock combination, for fields too narrow for their
 * widest text, and for captions that grow beside their boxes. Widths in those tests are measured
 * from the machine's fonts.
 */
#include "shell/form_builder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gui_support.h"
#include "shell/pixel_fonts.h"

namespace {

using Kind = ControlKind;

// It is far wider than the 40 pixel boxes of Caption and Note, so both must grow and narrow.
const char* const wideCaption = "A caption far wider than its box and the room beside it";

// A window of each kind of control, with a focus order unlike the creation order and the radio
// buttons' order reversed in it.
const FormControl table[] = {
    {.kind = Kind::Label,
     .name = "Caption",
     .text = wideCaption,
     .box = {30, 10, 40, 20},
     .fontSize = 11,
     .align = Qt::AlignRight},
    {.kind = Kind::Label, .name = "Note", .text = wideCaption, .box = {120, 40, 40, 20}},
    {.kind = Kind::Label,
     .name = "Heading",
     .text = "A heading that wraps over the lines of its box",
     .box = {10, 40, 60, 50},
     .bold = true,
     .wrap = true},
    {.kind = Kind::Field, .name = "Count", .text = "5000", .box = {110, 10, 50, 18}, .tab = 4},
    {.kind = Kind::Button,
     .name = "Ok",
     .text = "OK",
     .box = {220, 10, 69, 20},
     .locks = Qt::TopEdge | Qt::RightEdge,
     .defaultButton = true,
     .tab = 0},
    {.kind = Kind::Button, .name = "Cancel", .text = "Cancel", .box = {220, 34, 69, 20}},
    {.kind = Kind::CheckBox,
     .name = "Show",
     .text = "Show",
     .box = {170, 60, 80, 20},
     .bold = true,
     .checked = true,
     .tab = 5},
    {.kind = Kind::Radio, .name = "First", .text = "First", .box = {20, 100, 90, 20}, .tab = 3},
    {.kind = Kind::Radio,
     .name = "Second",
     .text = "Second",
     .box = {20, 120, 90, 20},
     .checked = true,
     .tab = 2},
    {.kind = Kind::Radio, .name = "Third", .text = "Third", .box = {20, 140, 90, 20}, .tab = 1},
    {.kind = Kind::GroupBox,
     .name = "Frame",
     .text = "Options",
     .box = {10, 90, 120, 75},
     .bold = true,
     .italic = true},
    {.kind = Kind::Canvas,
     .name = "Canvas",
     .box = {0, 170, 300, 30},
     .locks = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge},
    {.kind = Kind::ScrollBar,
     .name = "Offset",
     .box = {140, 120, 80, 10},
     .tab = 6,
     .scroll = {.value = 3, .minimum = -100, .maximum = 100, .lineStep = 1, .pageStep = 20}},
    {.kind = Kind::Popup, .name = "Sizes", .text = "14\n1\n2", .box = {140, 140, 51, 20}, .tab = 7},
};

class FormBuilder : public testing::Test {
  protected:
    // The window is fresh for each test. At 300 by 200 it matches the canvas, which spans 0 to 300
    // across and 170 to 200 down, so the design size equals the window size.
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 200);
        form_ = buildForm(window_.get(), table);
    }
    // Focus and key tests need an active window; the ASSERT stops the test if the platform never
    // activates it.
    void showActive() {
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    template <class Control>
    Control* get(const char* name) {
        // A name that is missing, or a control that is not of the asked type, gives null and a
        // failure naming the control.
        auto* control = form_.get<Control>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    std::unique_ptr<QWidget> window_;
    Form form_;
};

TEST_F(FormBuilder, BuildsEachRowAsItsKindWithItsDesign) {
    // Only widget children are counted, so the total shows one direct widget per row.
    int widgets = 0;
    for (QObject* child : window_->children()) {
        widgets += child->isWidgetType() ? 1 : 0;
    }
    EXPECT_EQ(widgets, static_cast<int>(std::size(table)));
    for (const FormControl& c : table) {
        SCOPED_TRACE(c.name);
        // Direct children only: the radio buttons are children of the window too, not of Frame.
        auto* control = window_->findChild<QWidget*>(c.name, Qt::FindDirectChildrenOnly);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(form_.get<QWidget>(c.name), control);
    }
    // Ok is a push button, so asking for it as a line edit gives null.
    EXPECT_EQ(form_.get<QLineEdit>("Ok"), nullptr) << "a control is looked up as its kind";
    EXPECT_EQ(form_.get<QWidget>("Nothing"), nullptr);

    const QFont system = window_->font();
    auto* caption = get<QLabel>("Caption");
    EXPECT_EQ(caption->text(), wideCaption);
    EXPECT_EQ(caption->font().family(), system.family());
    EXPECT_EQ(caption->font().pixelSize(), 11);
    // The row's right alignment gets vertical centring added.
    EXPECT_EQ(caption->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(caption->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_FALSE(caption->wordWrap());
    // Too wide a caption takes the room beside its box away from the side it is aligned to, up
    // to the window's edge or short of a neighbour, and narrows its glyphs for the rest.
    EXPECT_EQ(caption->geometry(), QRect(0, 10, 70, 20));
    EXPECT_LE(caption->fontMetrics().horizontalAdvance(wideCaption), captionRoom(caption));
    auto* note = get<QLabel>("Note");
    EXPECT_EQ(note->font().family(), system.family());
    // Note has no fontSize in its row, so it gets the system pixel size.
    EXPECT_EQ(note->font().pixelSize(), systemFontPixels);
    EXPECT_EQ(note->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    // Note grows right from 120 to 218, because Cancel starts at 220 and overlaps its rows 40 to
    // 60. Count ends on the same column but lies above, at rows 10 to 28.
    EXPECT_EQ(note->geometry(), QRect(120, 40, 98, 20)) << "2 pixels short of Cancel";
    EXPECT_LE(note->fontMetrics().horizontalAdvance(wideCaption), captionRoom(note));
    auto* heading = get<QLabel>("Heading");
    EXPECT_TRUE(heading->wordWrap());
    // A wrapping label is top-aligned and keeps its designed box.
    EXPECT_EQ(heading->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(heading->geometry(), QRect(10, 40, 60, 50));
    EXPECT_TRUE(heading->font().bold());
    EXPECT_EQ(heading->font().pixelSize(), systemFontPixels);

    auto* count = get<QLineEdit>("Count");
    EXPECT_EQ(count->text(), "5000");
    EXPECT_TRUE(count->hasFrame());
    EXPECT_EQ(count->font().family(), system.family());
    EXPECT_EQ(count->geometry(), QRect(110, 10, 50, 18));

    auto* ok = get<QPushButton>("Ok");
    auto* cancel = get<QPushButton>("Cancel");
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());
    // Only the row marked defaultButton is default, and autoDefault is off on both buttons.
    EXPECT_FALSE(ok->autoDefault());
    EXPECT_FALSE(cancel->autoDefault());
    EXPECT_EQ(cancel->text(), "Cancel");

    auto* show = get<QCheckBox>("Show");
    EXPECT_TRUE(show->isChecked());
    EXPECT_TRUE(show->font().bold());
    EXPECT_FALSE(get<QRadioButton>("First")->isChecked());
    EXPECT_TRUE(get<QRadioButton>("Second")->isChecked());
    EXPECT_FALSE(get<QRadioButton>("Third")->isChecked());

    // Times at 12 pixels for every kind with a caption of its own.
    for (const char* name : {"Ok", "Cancel", "Show", "First", "Frame", "Sizes"}) {
        const QFont font = get<QWidget>(name)->font();
        EXPECT_EQ(font.family(), "Times") << name;
        EXPECT_EQ(font.pixelSize(), 12) << name;
        EXPECT_FALSE(font.underline()) << name;
    }
    auto* frame = get<QGroupBox>("Frame");
    EXPECT_EQ(frame->title(), "Options");
    // The radio buttons are siblings laid over the frame, not its children.
    EXPECT_TRUE(frame->findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(frame->font().bold() && frame->font().italic());
    // The frame lies beneath the buttons it frames, so they take their own clicks.
    for (const char* name : {"First", "Second", "Third"}) {
        QWidget* radio = get<QWidget>(name);
        // childAt finds each radio at its centre, so the frame is stacked beneath them.
        EXPECT_EQ(window_->childAt(radio->geometry().center()), radio) << name;
    }

    // The canvas takes no focus, so it is absent from the tab cycle below.
    EXPECT_EQ(get<QWidget>("Canvas")->focusPolicy(), Qt::NoFocus);
    auto* offset = get<QScrollBar>("Offset");
    EXPECT_EQ(offset->orientation(), Qt::Horizontal);
    EXPECT_EQ(offset->value(), 3);
    EXPECT_EQ(offset->minimum(), -100);
    EXPECT_EQ(offset->maximum(), 100);
    EXPECT_EQ(offset->singleStep(), 1);
    EXPECT_EQ(offset->pageStep(), 20);
    EXPECT_FALSE(offset->hasTracking());
    EXPECT_EQ(offset->geometry(), QRect(140, 120, 80, 10));
    auto* sizes = get<QComboBox>("Sizes");
    ASSERT_EQ(sizes->count(), 3);
    EXPECT_EQ(sizes->itemText(0), "14");
    EXPECT_EQ(sizes->itemText(2), "2");
    // The popup's text is split at newlines, and the first item is current.
    EXPECT_EQ(sizes->currentIndex(), 0);
}

TEST_F(FormBuilder, TabPressesVisitEveryControlInTheTabOrderAndBack) {
    showActive();
    get<QWidget>("Ok")->setFocus();
    // The tab values 0 to 7 give Ok, Third, Second, First, Count, Show, Offset and Sizes. Cancel
    // has none and comes after them. Labels, the frame and the canvas are never visited.
    const QStringList cycle = {"Ok",   "Third",  "Second", "First", "Count",
                               "Show", "Offset", "Sizes",  "Cancel"};
    // Twice round: once a radio button has had the focus, the others stay within reach.
    QStringList visited = {QApplication::focusWidget()->objectName()};
    // The focused Ok is already recorded, so 17 presses give 18 entries, two full rounds ending at
    // Cancel.
    for (int i = 1; i < 2 * cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited.join(' ').toStdString(), (cycle + cycle).join(' ').toStdString());

    QStringList back;
    for (int i = 0; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        back << QApplication::focusWidget()->objectName();
    }
    // From Cancel, Backtab walks the cycle in reverse and wraps to Cancel again, passing all three
    // radio buttons.
    EXPECT_EQ(back.join(' ').toStdString(), "Sizes Offset Show Count First Second Third Ok Cancel");
}

TEST_F(FormBuilder, RadioButtonsExcludeEachOther) {
    auto* first = get<QRadioButton>("First");
    auto* second = get<QRadioButton>("Second");
    auto* third = get<QRadioButton>("Third");
    QSignalSpy firstToggled(first, &QAbstractButton::toggled);
    first->click();
    EXPECT_TRUE(first->isChecked());
    EXPECT_FALSE(second->isChecked());
    EXPECT_FALSE(third->isChecked());
    // The selected button stays selected when clicked again, and reports no change.
    first->click();
    EXPECT_TRUE(first->isChecked());
    // Only the first click toggled it on; the second click emitted nothing.
    EXPECT_EQ(firstToggled.count(), 1);
    // Checking from code unchecks the others too.
    third->setChecked(true);
    EXPECT_FALSE(first->isChecked());
    EXPECT_FALSE(second->isChecked());

    // The arrow keys move within the group and select as they go.
    showActive();
    third->setFocus();
    // Up from Third moves to Second, the button placed above it.
    QTest::keyClick(third, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_TRUE(second->isChecked());
    EXPECT_FALSE(third->isChecked());
}

// One window size, with the geometry expected for Ok and for Canvas at that size.
struct ResizeCase {
    const char* what;
    QSize size;
    QRect ok;      // top and right
    QRect canvas;  // all four edges
};

TEST_F(FormBuilder, LockedControlsKeepTheirDistancesToTheirEdges) {
    // Growing 300 by 200 to 400 by 260 adds 100 across and 60 down. Ok moves from 220 to 320, and
    // the canvas becomes 400 wide and 30 + 60 = 90 high. At 250 by 120 the canvas would be 30 - 80
    // high, which ends at 0.
    const ResizeCase cases[] = {
        {"larger", {400, 260}, {320, 10, 69, 20}, {0, 170, 400, 90}},
        {"smaller than the canvas", {250, 120}, {170, 10, 69, 20}, {0, 170, 250, 0}},
        {"back to the design", {300, 200}, {220, 10, 69, 20}, {0, 170, 300, 30}},
    };
    showActive();
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        window_->resize(c.size);
        // The layout is checked only once the window reports the new size.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window_->size() == c.size; }));
        EXPECT_EQ(get<QWidget>("Ok")->geometry(), c.ok);
        EXPECT_EQ(get<QWidget>("Canvas")->geometry(), c.canvas);
        // Unlocked controls stay where they were built.
        EXPECT_EQ(get<QWidget>("Cancel")->geometry(), QRect(220, 34, 69, 20));
        EXPECT_EQ(get<QWidget>("Count")->geometry(), QRect(110, 10, 50, 18));
    }
}

// Locked to one edge of a direction, a control follows that edge; to both, it stretches.
TEST(FormBuilderLocks, EachEdgeCombination) {
    const QRect box(50, 40, 30, 20);
    const struct {
        Qt::Edges locks;
        QRect expected;  // after growing the window by 100 across and 60 down
    } cases[] = {
        {{}, box},
        {Qt::LeftEdge | Qt::TopEdge, box},
        {Qt::RightEdge, box.translated(100, 0)},
        {Qt::BottomEdge, box.translated(0, 60)},
        {Qt::LeftEdge | Qt::RightEdge, {50, 40, 130, 20}},
        {Qt::TopEdge | Qt::BottomEdge, {50, 40, 30, 80}},
        {Qt::RightEdge | Qt::BottomEdge, box.translated(100, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locks.toInt());
        QWidget window;
        // Resizing before buildForm makes 200 by 100 the design size that locks measure from.
        window.resize(200, 100);
        const FormControl control[] = {
            {.kind = Kind::Canvas, .name = "Canvas", .box = box, .locks = c.locks}};
        const Form form = buildForm(&window, control);
        window.show();
        // Growing to 300 by 160 adds 100 across and 60 down; locked left and right, the box
        // becomes 30 + 100 = 130 wide.
        window.resize(300, 160);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.size() == QSize(300, 160); }));
        EXPECT_EQ(form.get<QWidget>("Canvas")->geometry(), c.expected);
    }
}

// Fields too narrow for a text give up their inner margins first and narrow their glyphs only
// where that is not enough; a field with room keeps both. Widths are set from the font, so the
// three cases hold whatever face stands in for the system font.
TEST(FormBuilderFields, ShowTheirDesignAndWidestTextsWhole) {
    const char* const widest = "10000000";
    QWidget window;
    const int advance = QFontMetrics(systemFont(11)).horizontalAdvance(widest);
    const int frame = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // QLineEdit keeps 2 pixels of inner margin on each side.
    const int inner = 2 * 2;  // QLineEdit's own margins
    const struct {
        const char* name;
        int width;
        bool trimmed;
        bool narrowed;
    } cases[] = {
        {"Roomy", advance + 2 * frame + inner + 1, false, false},
        {"Tight", advance + 2 * frame + 1, true, false},
        {"Narrow", advance / 2, true, true},
    };
    std::vector<FormControl> table;
    for (const auto& c : cases) {
        table.push_back({.kind = Kind::Field,
                         .name = c.name,
                         .text = "5",
                         .widest = widest,
                         .box = {0, 0, c.width, 18},
                         .fontSize = 11});
    }
    const Form form = buildForm(&window, table);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* field = form.get<QLineEdit>(c.name);
        // Margins of -2 on each side cancel QLineEdit's own inner margins.
        EXPECT_EQ(field->textMargins(), c.trimmed ? QMargins(-2, 0, -2, 0) : QMargins());
        const int stretch = field->font().stretch();
        // A stretch of 0 or 100 counts as not narrowed; anything between counts as narrowed.
        EXPECT_EQ(stretch > 0 && stretch < 100, c.narrowed) << stretch;
        EXPECT_EQ(field->font().pixelSize(), 11);
        EXPECT_TRUE(showsWhole(field, "5"));
        EXPECT_TRUE(showsWhole(field, widest));
    }
    QLineEdit plain;
    plain.setFont(systemFont(11));
    plain.resize(advance, 18);
    // The plain field is the same width as the advance but keeps its frame and margins, so the
    // widest text does not fit.
    EXPECT_FALSE(showsWhole(&plain, widest)) << "a field left as the toolkit makes it cuts it";
}

// A caption wider than its room takes the room the layout leaves free beside its box and narrows
// its glyphs only for what is still missing. Boxes are set from the caption's width in this
// machine's face, so the cases hold whatever face stands in for "Times".
TEST(FormBuilderCaptions, TakeTheFreeRoomBesideThemThenNarrowTheirGlyphsToShowWhole) {
    const char* const text = "Show significance table(s)";
    QCheckBox probe;
    probe.setFont(namedFont("Times", 12));
    probe.resize(200, 20);
    // This is the width the check box spends on its indicator and spacing rather than on its text.
    const int chrome = probe.width() - captionRoom(&probe);  // the indicator and its spacing
    const int whole = probe.fontMetrics().horizontalAdvance(text) + chrome;
    // Half the needed width, so the caption never fits its box as designed.
    const QRect box(10, 10, whole / 2, 20);
    const struct {
        const char* name;
        std::vector<FormControl> neighbours;
        int windowWidth;
        QRect expected;
        bool narrowed;
    } cases[] = {
        {"free room", {}, 400, {10, 10, whole, 20}, false},
        {"a control beside it",
         {{.kind = Kind::Button,
           .name = "Next",
           .text = "OK",
           .box = {10 + whole - 20, 0, 40, 40}}},
         400,
         {10, 10, whole - 22, 20},
         true},
        {"a control on another line",
         {{.kind = Kind::Field, .name = "Below", .box = {10 + whole / 2, 30, 60, 18}}},
         400,
         {10, 10, whole, 20},
         false},
        {"overlapped in the design",
         {{.kind = Kind::Field, .name = "Over", .box = {box.right() - 5, 10, 60, 18}}},
         400,
         box,
         true},
        {"the window's edge", {}, 10 + whole - 10, {10, 10, whole - 10, 20}, true},
        {"a frame around it",
         {{.kind = Kind::GroupBox, .name = "Frame", .box = {0, 0, whole - 10, 40}}},
         400,
         {10, 10, whole - 10 - 10 - 2 - probe.style()->pixelMetric(QStyle::PM_DefaultFrameWidth),
          20},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(c.windowWidth, 60);
        std::vector<FormControl> table = {
            {.kind = Kind::CheckBox, .name = "Show", .text = text, .box = box}};
        table.insert(table.end(), c.neighbours.begin(), c.neighbours.end());
        const Form form = buildForm(&window, table);
        auto* show = form.get<QCheckBox>("Show");
        EXPECT_EQ(show->geometry(), c.expected);
        const int stretch = show->font().stretch();
        EXPECT_EQ(stretch > 0 && stretch < 100, c.narrowed) << stretch;
        // In every case the narrowed text fits the room the check box leaves for it.
        EXPECT_LE(show->fontMetrics().horizontalAdvance(text), captionRoom(show));
    }

    // A label grows away from the side it is aligned to: a centred one to both.
    QWidget window;
    window.resize(400, 60);
    const int advance = QFontMetrics(systemFont()).horizontalAdvance(text);
    const FormControl labels[] = {
        {.kind = Kind::Label,
         .name = "Right",
         .text = text,
         .box = {200, 0, 20, 20},
         .align = Qt::AlignRight},
        {.kind = Kind::Label,
         .name = "Centred",
         .text = text,
         .box = {190, 30, 20, 20},
         .align = Qt::AlignHCenter},
    };
    const Form form = buildForm(&window, labels);
    // Right keeps its right edge at 220 and grows left by the text's full advance.
    EXPECT_EQ(form.get<QLabel>("Right")->geometry(), QRect(220 - advance, 0, advance, 20));
    const QRect centred = form.get<QLabel>("Centred")->geometry();
    EXPECT_EQ(centred.width(), advance);
    // Centred keeps its centre at 190 + 10 = 200, allowing a pixel for rounding an odd width.
    EXPECT_LE(std::abs(centred.center().x() - 200), 1);
}

}  // namespace
