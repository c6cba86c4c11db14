#include "shell/form_builder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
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

// Makes the field show each text whole: first without the line edit's inner margins, then, where
// its box is narrower still, with its font's glyphs narrowed just enough.
void showWhole(QLineEdit* field, const QStringList& texts) {
    const auto needed = [&](const QFont& font) {
        const QFontMetrics metrics(font);
        int width = 0;
        for (const QString& text : texts) {
            width = std::max(width, metrics.horizontalAdvance(text));
        }
        return width + caretWidth;
    };
    if (needed(field->font()) <= fieldTextRoom(field)) {
        return;
    }
    field->setTextMargins(-lineEditInnerMargin, 0, -lineEditInnerMargin, 0);
    const int room = fieldTextRoom(field);
    QFont font = field->font();
    // Widths scale with the stretch, give or take the rounding of each glyph.
    for (int stretch = std::clamp(100 * room / needed(font), 1, 99);
         needed(font) > room && stretch >= 1; --stretch) {
        font.setStretch(stretch);
    }
    field->setFont(font);
}

QLabel* makeLabel(QWidget* window, const FormControl& c, QRect& box) {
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
    // A caption wider than its box in this system's font widens the box away from the side it is
    // aligned to, so it still starts or ends where the layout puts it and shows whole.
    const int excess = label->fontMetrics().horizontalAdvance(c.text) - box.width();
    if (!c.wrap && excess > 0) {
        if (align & Qt::AlignRight) {
            box.setLeft(box.left() - excess);
        } else {
            box.setRight(box.right() + excess);
        }
    }
    return label;
}

QWidget* makeControl(QWidget* window, const FormControl& c, QRect& box,
                     std::vector<GroupedRadioButton*>& radios) {
    switch (c.kind) {
        case ControlKind::Label:
            return makeLabel(window, c, box);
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
    std::vector<GroupedRadioButton*> radios;
    std::vector<QGroupBox*> frames;
    std::vector<std::pair<int, QWidget*>> tabs;
    std::vector<EdgeLocks::Lock> locks;
    for (const FormControl& c : controls) {
        QRect box = c.box;
        QWidget* control = makeControl(window, c, box, radios);
        control->setObjectName(c.name);
        if (c.kind != ControlKind::Label && c.kind != ControlKind::Canvas &&
            c.kind != ControlKind::ScrollBar) {
            control->setFont(fontOf(window, c));
        }
        control->setGeometry(box);
        if (auto* field = qobject_cast<QLineEdit*>(control)) {
            showWhole(field, {c.text, c.widest});
        }
        if (auto* frame = qobject_cast<QGroupBox*>(control)) {
            frames.push_back(frame);
        }
        if (c.tab >= 0) {
            tabs.emplace_back(c.tab, control);
        }
        if (c.locks != Qt::Edges()) {
            locks.push_back({control, box, c.locks});
        }
        form.controls_.insert(c.name, control);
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
    if (!locks.empty()) {
        new EdgeLocks(window, std::move(locks));
    }
    return form;
}
