#include "shell/form_builder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <algorithm>
#include <utility>
#include <vector>

#include "shell/cell_text_bound.h"
#include "shell/pixel_fonts.h"

namespace {

// The toolkit drops every button of a radio group but the focused one from the Tab chain, so Tab
// would enter the group at one button and leave it at the next press. Each button puts them all
// back once it has the focus, so Tab visits every one in the window's focus order.
class GroupedRadioButton : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QRadioButton::focusInEvent(event);
        for (QAbstractButton* button : group()->buttons()) {
            button->setFocusPolicy(Qt::FocusPolicy(button->focusPolicy() | Qt::TabFocus));
        }
    }
};

// One exclusive group, owned by the window: selecting a button clears the others, clicking the
// selected one keeps it, and the arrow keys move within the group. Auto-exclusivity is off: the
// group alone decides which button is selected.
void makeRadioGroup(QWidget* window, const std::vector<GroupedRadioButton*>& buttons) {
    if (buttons.empty()) {
        return;
    }
    auto* group = new QButtonGroup(window);
    group->setExclusive(true);
    for (GroupedRadioButton* button : buttons) {
        button->setAutoExclusive(false);
        group->addButton(button);
    }
}

// Moves and stretches the locked controls as the window's size changes, always from their design
// boxes, so sizes that once fell below a control's reach come back whole.
class EdgeLocks : public QObject {
  public:
    struct Lock {
        QWidget* control;
        QRect box;
        Qt::Edges edges;
    };

    EdgeLocks(QWidget* window, std::vector<Lock> locks)
        : QObject(window), designSize_(window->size()), locks_(std::move(locks)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            follow(static_cast<QResizeEvent*>(event)->size());
        }
        return false;
    }

  private:
    // One direction: the start and length of a box, given the growth of the window there.
    static std::pair<int, int> along(int start, int length, int growth, bool lowEdge,
                                     bool highEdge) {
        if (highEdge && lowEdge) {
            return {start, std::max(0, length + growth)};
        }
        return {highEdge ? start + growth : start, length};
    }

    void follow(QSize size) {
        const int dx = size.width() - designSize_.width();
        const int dy = size.height() - designSize_.height();
        for (const Lock& lock : locks_) {
            const auto [left, width] =
                along(lock.box.left(), lock.box.width(), dx, lock.edges.testFlag(Qt::LeftEdge),
                      lock.edges.testFlag(Qt::RightEdge));
            const auto [top, height] =
                along(lock.box.top(), lock.box.height(), dy, lock.edges.testFlag(Qt::TopEdge),
                      lock.edges.testFlag(Qt::BottomEdge));
            lock.control->setGeometry(left, top, width, height);
        }
    }

    QSize designSize_;
    std::vector<Lock> locks_;
};

bool usesTimes(ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::CheckBox:
        case ControlKind::Radio:
        case ControlKind::GroupBox:
        case ControlKind::Popup:
            return true;
        default:
            return false;
    }
}

QFont fontOf(const QWidget* window, const FormControl& c) {
    const bool times = usesTimes(c.kind);
    QFont font = times ? QFont("Times") : window->font();
    font.setPixelSize(c.fontSize > 0 ? c.fontSize : (times ? 12 : systemFontPixels));
    font.setBold(c.bold);
    font.setItalic(c.italic);
    return font;
}

// The pixels a line edit keeps on either side between its text margins and its text.
constexpr int lineEditInnerMargin = 2;
// The caret stands one pixel right of the text; a text with room for it is never scrolled.
constexpr int caretWidth = 1;

int widestAdvance(const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& text : texts) {
        width = std::max(width, metrics.horizontalAdvance(text));
    }
    return width;
}

// Makes the field show each text whole: first without the line edit's inner margins, then, where
// its box is narrower still, with its font's glyphs narrowed just enough.
void showWhole(QLineEdit* field, const QStringList& texts) {
    if (widestAdvance(field->font(), texts) + caretWidth <= fieldTextRoom(field)) {
        return;
    }
    field->setTextMargins(-lineEditInnerMargin, 0, -lineEditInnerMargin, 0);
    field->setFont(narrowedToFit(field->font(), texts, fieldTextRoom(field) - caretWidth));
}

// A caption's text: a label's or a check box's or radio button's.
QString captionOf(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    return qobject_cast<const QAbstractButton*>(control)->text();
}

// Keeps this far from a neighbour when a caption takes room beside its box.
constexpr int neighbourGap = 2;

// How far a box may reach to the left and to the right on the line its caption takes: to the
// window's edges, stopping short of every other control on that line and inside the lines of a
// frame around it. A side where a control already overlaps the box in the design cannot grow.
std::pair<int, int> reach(const QWidget* control) {
    const QWidget* window = control->parentWidget();
    const QRect box = control->geometry();
    const int lineHeight = control->fontMetrics().height();
    const int lineTop = box.center().y() - lineHeight / 2;
    const int lineBottom = lineTop + lineHeight - 1;
    int left = 0;
    int right = window->width() - 1;
    for (const QWidget* other : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect o = other->geometry();
        if (other == control || other->isWindow() || o.bottom() < lineTop || o.top() > lineBottom) {
            continue;
        }
        if (qobject_cast<const QGroupBox*>(other) != nullptr && o.left() <= box.left() &&
            o.right() >= box.right()) {
            const int line = other->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
            left = std::max(left, std::min(box.left(), o.left() + line + neighbourGap));
            right = std::min(right, std::max(box.right(), o.right() - line - neighbourGap));
        } else if (o.left() > box.right()) {
            right = std::min(right, std::max(box.right(), o.left() - 1 - neighbourGap));
        } else if (o.right() < box.left()) {
            left = std::max(left, std::min(box.left(), o.right() + 1 + neighbourGap));
        } else if (o.center().x() >= box.center().x()) {
            right = std::min(right, box.right());
        } else {
            left = std::max(left, box.left());
        }
    }
    return {std::min(left, box.left()), std::max(right, box.right())};
}

}  // namespace

void fitCaption(QWidget* control) {
    QFont font = control->font();
    font.setStretch(QFont::AnyStretch);
    control->setFont(font);
    const QString caption = captionOf(control);
    const int advance = control->fontMetrics().horizontalAdvance(caption);
    // Only the part of a box inside the window shows.
    QRect box = control->geometry();
    const QRect inside = box & control->parentWidget()->rect();
    if (advance <= captionRoom(control) - (box.width() - inside.width())) {
        return;
    }
    box = inside;
    control->setGeometry(box);
    const int excess = advance - captionRoom(control);
    const auto [leftmost, rightmost] = reach(control);
    const auto* label = qobject_cast<const QLabel*>(control);
    const Qt::Alignment align = label != nullptr ? label->alignment() : Qt::AlignLeft;
    int leftGrowth = 0;
    int rightGrowth = 0;
    if (align & Qt::AlignRight) {
        leftGrowth = excess;
    } else if (align & Qt::AlignHCenter) {
        leftGrowth = excess / 2;
        rightGrowth = excess - leftGrowth;
    } else {
        rightGrowth = excess;
    }
    box.setLeft(std::max(leftmost, box.left() - leftGrowth));
    box.setRight(std::min(rightmost, box.right() + rightGrowth));
    control->setGeometry(box);
    control->setFont(narrowedToFit(font, {caption}, captionRoom(control)));
}

namespace {

QLabel* makeLabel(QWidget* window, const FormControl& c) {
    auto* label = new QLabel(c.text, window);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setWordWrap(c.wrap);
    Qt::Alignment align = c.align;
    if (!(align & Qt::AlignHorizontal_Mask)) {
        align |= Qt::AlignLeft;
    }
    if (!(align & Qt::AlignVertical_Mask)) {
        align |= c.wrap ? Qt::AlignTop : Qt::AlignVCenter;
    }
    label->setAlignment(align);
    label->setFont(fontOf(window, c));
    return label;
}

QWidget* makeControl(QWidget* window, const FormControl& c,
                     std::vector<GroupedRadioButton*>& radios) {
    switch (c.kind) {
        case ControlKind::Label:
            return makeLabel(window, c);
        case ControlKind::Field: {
            auto* field = new QLineEdit(c.text, window);
            field->setFrame(c.border);
            holdToCell(field);
            return field;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(c.text, window);
            button->setAutoDefault(false);
            button->setDefault(c.defaultButton);
            return button;
        }
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(c.text, window);
            box->setChecked(c.checked);
            return box;
        }
        case ControlKind::Radio: {
            auto* radio = new GroupedRadioButton(c.text, window);
            radio->setChecked(c.checked);
            radios.push_back(radio);
            return radio;
        }
        case ControlKind::GroupBox:
            return new QGroupBox(c.text, window);
        case ControlKind::Canvas: {
            auto* canvas = new QWidget(window);
            canvas->setFocusPolicy(Qt::NoFocus);
            return canvas;
        }
        case ControlKind::ScrollBar: {
            auto* bar = new QScrollBar(Qt::Horizontal, window);
            bar->setRange(c.scroll.minimum, c.scroll.maximum);
            bar->setValue(c.scroll.value);
            bar->setSingleStep(c.scroll.lineStep);
            bar->setPageStep(c.scroll.pageStep);
            bar->setTracking(false);
            bar->setFocusPolicy(Qt::StrongFocus);
            return bar;
        }
        case ControlKind::Popup: {
            auto* popup = new QComboBox(window);
            popup->addItems(QString(c.text).split('\n'));
            return popup;
        }
    }
    return nullptr;
}

}  // namespace

QFont narrowedToFit(QFont font, const QStringList& texts, int room, int narrowest) {
    const int needed = widestAdvance(font, texts);
    if (needed <= room) {
        return font;
    }
    const int stretch = font.stretch() > 0 ? font.stretch() : 100;
    if (stretch <= narrowest) {
        return font;
    }
    // Widths scale with the stretch, give or take the rounding of each glyph.
    for (int narrower = std::clamp(stretch * room / needed, narrowest, stretch - 1);
         narrower >= narrowest; --narrower) {
        font.setStretch(narrower);
        if (widestAdvance(font, texts) <= room) {
            break;
        }
    }
    return font;
}

int captionRoom(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        // As the label lays its text out: inside its margin, with its indent on the side it is
        // aligned to (half an "x" where it has a frame and no indent of its own).
        int indent = label->indent();
        if (indent < 0) {
            indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance('x') / 2 : 0;
        }
        const bool indented = (label->alignment() & (Qt::AlignLeft | Qt::AlignRight)) != 0;
        return label->contentsRect().width() - 2 * label->margin() - (indented ? indent : 0);
    }
    const auto* button = qobject_cast<const QAbstractButton*>(control);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QStyle::SubElement contents = qobject_cast<const QRadioButton*>(button) != nullptr
                                            ? QStyle::SE_RadioButtonContents
                                            : QStyle::SE_CheckBoxContents;
    return button->style()->subElementRect(contents, &option, button).width();
}

// The width a field shows its text in: its box inside the frame and the text margins, less the
// line edit's own inner margins.
int fieldTextRoom(const QLineEdit* field) {
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->contentsRect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * lineEditInnerMargin;
}

Form buildForm(QWidget* window, std::span<const FormControl> controls) {
    Form form;
    std::vector<QWidget*> captioned;
    std::vector<GroupedRadioButton*> radios;
    std::vector<QGroupBox*> frames;
    std::vector<std::pair<int, QWidget*>> tabs;
    std::vector<std::pair<QWidget*, Qt::Edges>> locked;
    for (const FormControl& c : controls) {
        QWidget* control = makeControl(window, c, radios);
        control->setObjectName(c.name);
        if (c.kind != ControlKind::Label && c.kind != ControlKind::Canvas &&
            c.kind != ControlKind::ScrollBar) {
            control->setFont(fontOf(window, c));
        }
        control->setGeometry(c.box);
        if (auto* field = qobject_cast<QLineEdit*>(control)) {
            showWhole(field, {c.text, c.widest});
        }
        if ((c.kind == ControlKind::Label && !c.wrap) || c.kind == ControlKind::CheckBox ||
            c.kind == ControlKind::Radio) {
            captioned.push_back(control);
        }
        if (auto* frame = qobject_cast<QGroupBox*>(control)) {
            frames.push_back(frame);
        }
        if (c.tab >= 0) {
            tabs.emplace_back(c.tab, control);
        }
        if (c.locks != Qt::Edges()) {
            locked.emplace_back(control, c.locks);
        }
        form.controls_.insert(c.name, control);
    }
    // Once every box is placed, so a caption sees all its neighbours.
    for (QWidget* control : captioned) {
        fitCaption(control);
    }
    makeRadioGroup(window, radios);
    // A frame never takes the clicks of the controls it frames.
    for (QGroupBox* frame : frames) {
        frame->lower();
    }
    std::stable_sort(tabs.begin(), tabs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < tabs.size(); ++i) {
        QWidget::setTabOrder(tabs[i - 1].second, tabs[i].second);
    }
    if (!locked.empty()) {
        std::vector<EdgeLocks::Lock> locks;
        for (const auto& [control, edges] : locked) {
            locks.push_back({control, control->geometry(), edges});
        }
        new EdgeLocks(window, std::move(locks));
    }
    return form;
}
