#pragma once
// Windows built from a table of their controls. Each row gives one control with all its design
// values; buildForm creates the rows in table order as direct children of the window, so a window
// binds its handlers only afterwards and no handler runs while it is built.
//
// Faces follow the kind: push buttons, check boxes, radio buttons, group boxes and popups use
// "Times" at 12; labels and fields use the window's font at the system size. Sizes are in pixels,
// as the boxes are: a point-sized font grows with the screen's dots per inch and would no longer
// fit its box.
//
// A field shows its design text and its widest text whole: where its box is too narrow for them,
// it gives up the toolkit's margins inside its frame and, only where that is not enough, narrows
// its font's glyphs. A one-line label, check box or radio button shows its caption whole in
// whatever face stands in for the design's: where the caption is wider than its room, its box
// takes the room the layout leaves free beside it, never reaching another control, a frame's lines
// or the window's edge, and only where that is not enough are its glyphs narrowed.

#include <QFont>
#include <QHash>
#include <QLineEdit>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <span>

enum class ControlKind {
    Label,      // QLabel: one line unless it wraps; never selectable
    Field,      // QLineEdit: one line of at most a data cell's 255 bytes
    Button,     // QPushButton: neither auto-default nor, unless asked, the default button
    CheckBox,   // QCheckBox
    Radio,      // QRadioButton: the window's radio buttons form one exclusive group
    GroupBox,   // QGroupBox: a captioned frame holding no control, beneath every control
    Canvas,     // QWidget that takes no focus; its window paints it and handles its clicks
    ScrollBar,  // QScrollBar, horizontal, takes focus, reports its value when the drag ends
    Popup,      // QComboBox with its design rows, the first one chosen
};

// A scroll bar's design.
struct ScrollSetting {
    int value = 0;
    int minimum = 0;
    int maximum = 0;
    int lineStep = 1;
    int pageStep = 10;
};

struct FormControl {
    ControlKind kind;
    const char* name;
    // The caption; a field's design text; a popup's design rows, one a line.
    const char* text = "";
    // A field's widest text besides its design text, which it shows whole as well: the cap of its
    // count, or the widest value the program writes into it.
    const char* widest = "";
    QRect box;
    // In pixels; 0 is the kind's own: 12 for "Times", the system size otherwise.
    int fontSize = 0;
    bool bold = false;
    bool italic = false;
    // A label's; none keeps the toolkit's (left, centred vertically).
    Qt::Alignment align = {};
    // A label over several lines, from the top of its box.
    bool wrap = false;
    // A field's frame.
    bool border = true;
    // The window edges the control keeps its distance to when the window is resized; locked to
    // both edges of a direction, it stretches.
    Qt::Edges locks = {};
    // A check box checked, a radio button selected.
    bool checked = false;
    // The push button that Return presses in a dialog.
    bool defaultButton = false;
    // Place in the focus order; the controls that have one are chained in ascending order, the
    // others keep their place in creation order.
    int tab = -1;
    ScrollSetting scroll = {};
};

// The widest lag autocorrelation estimate that a field shows whole: a minus sign, "0." and seven
// digits. An estimate nearer to zero takes more digits and is shown from its first one.
inline constexpr char widestEstimate[] = "-0.0000000";

// The controls of a built window, by name.
class Form {
  public:
    // The control of that name as its kind; nullptr when there is none.
    template <class Control>
    Control* get(const QString& name) const {
        return qobject_cast<Control*>(controls_.value(name));
    }

  private:
    friend Form buildForm(QWidget* window, std::span<const FormControl> controls);
    QHash<QString, QWidget*> controls_;
};

// Builds the table's controls on `window`, whose size must already be its design size: locked
// controls keep their distances from that size's edges whenever the window is resized.
Form buildForm(QWidget* window, std::span<const FormControl> controls);

// The font with its glyphs narrowed just enough that every text fits `room` pixels; the font
// itself where they fit. Narrowing stops at `narrowest` percent of the font's width.
QFont narrowedToFit(QFont font, const QStringList& texts, int room, int narrowest = 1);

// Shows a one-line label's, check box's or radio button's caption whole, as buildForm does with
// those it builds; for one built otherwise, or given a new caption (from its own width: glyphs
// narrowed for an earlier caption come back). A caption wider than its room first takes the room
// its window leaves free beside its box, away from the side it is aligned to (so it still starts
// or ends where the layout puts it), and only where that is not enough has its glyphs narrowed.
void fitCaption(QWidget* control);

// The width a one-line label, check box or radio button has for its caption: a label's contents
// less its margins and indent; a button's width beside its indicator and the spacing after it.
int captionRoom(const QWidget* control);

// The width a field shows its text in: its box inside the frame and the text margins, less the
// pixels the line edit keeps inside them on either side.
int fieldTextRoom(const QLineEdit* field);
