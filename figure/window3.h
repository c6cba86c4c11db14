#pragma once
// The "Figure" window: the series as z-scores in an 800 x 600 picture stretched to its canvas, the
// options that add lines and labels, the click that splits the series into phases A and B in the
// grid's phase column, export, copy and its own size. It tells the application by a signal when
// "Test" asks for the simulation model dialog.

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "core/module1.h"
#include "figure/figure_drawing.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

class Window3 : public QWidget {
    Q_OBJECT
  public:
    // The open Figure window, or a new one, shown at once.
    static Window3* instance();
    // The open Figure window, or null.
    static Window3* existing();

    QWidget* Canvas1;
    QCheckBox* CheckBox1;      // "Show Mean"
    QPushButton* PushButton1;  // "Test"
    QCheckBox* CheckBox2;      // "Show N"
    QPushButton* PushButton3;  // "Save"
    QPushButton* PushButton5;  // "Copy to Clipboard"
    QCheckBox* CheckBox3;      // "Show Sigmas"
    QCheckBox* CheckBox4;      // "Show values"
    QComboBox* PopupMenu1;     // font size of the labels
    QScrollBar* ScrollBar2;    // "X Offset"
    QScrollBar* ScrollBar1;    // "Y-Offset"
    QLineEdit* EditField1;     // "Figure Width:"
    QLineEdit* EditField2;     // "Figure Height:"
    QPushButton* PushButton6;  // "Resize"
    QCheckBox* CheckBox5;      // "Phase Means"
    QCheckBox* CheckBox6;      // "Phase Sigmas"

    // The figure, always 800 x 600.
    QImage p;
    // The last point of phase A chosen by the latest click that fell into a gap; 0 before.
    Module1::Integer divider = 0;
    // The grid rows whose phase cell is "0", and "1", as the last drawing counted them.
    Module1::Integer myphasean = 0;
    Module1::Integer myphasebn = 0;

    // The series was just reloaded from the grid: the figure takes its own copy of it, which
    // later analyses cannot change, and redraws.
    void seriesLoaded();
    // Redraws p from the figure's series, the phase codes, the options and the divider.
    void drawfigure();
    void GetNs();

    // A click x pixels from the canvas's left edge.
    void Canvas1_MouseDown(double x);
    void Canvas1_Paint();
    // The redraw handler of every option.
    void CheckBox1_Action();
    void PushButton1_Action();
    void PushButton3_Action();
    void PushButton5_Action();
    void PopupMenu1_Open();
    void PushButton6_Action();
    void Event_Open();
    void Event_Resized();

    // The series the figure shows.
    const figure::Series& series() const { return series_; }

    // At start-up: beside `other` (the Data Window's frame), on its right where the screen has
    // room, else on its left, else on the side with more room; the whole frame on the screen.
    void placeBeside(const QRect& other);

  signals:
    // "Test" was pressed: the application shows the simulation model dialog, modally.
    void testAsked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Window3();
    figure::Options options() const;
    // The largest size whose frame fits the screen's available area becomes the maximum.
    void limitToScreen();
    // Moves the frame into the screen's available area where it reaches out of it.
    void keepOnScreen();

    figure::Series series_;
    static QPointer<Window3> current_;
};
