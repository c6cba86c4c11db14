/*
 * Runs the Figure window. It keeps a copy of the series on show, paints figure::drawing's steps
 * onto a fixed 800 x 600 image, and shows that image stretched over a canvas below a strip of
 * controls. Every display control redraws through CheckBox1_Action. A click on the canvas either
 * reloads a series that has changed in the grid, or writes the phase codes of a split and then
 * reloads. Save and Copy to Clipboard use the image at full size. The size fields, Resize and the
 * screen helpers keep the window inside the available screen area, and close requests are refused.
 */
#include "figure/window3.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "core/grid_model.h"
#include "core/number_text.h"
#include "shell/file_save.h"
#include "shell/form_builder.h"
#include "shell/seams.h"
#include "shell/warning.h"
#include "shell/window1.h"
#include "shell/window_instance.h"

// The Figure window, if one exists. QPointer turns null by itself when the window is destroyed.
QPointer<Window3> Window3::current_;

namespace {

using Kind = ControlKind;

// The canvas starts 180 pixels down, under the controls. The height field counts the canvas alone,
// so window height = field + 180.
constexpr int canvasTop = 180;
constexpr int smallest = 64;

constexpr ScrollSetting offsetBar(int value) {
    // The range -100..100 is the label offset range that drawing's precondition accepts.
    return {.value = value, .minimum = -100, .maximum = 100, .lineStep = 1, .pageStep = 20};
}

constexpr Qt::Edges topRight = Qt::TopEdge | Qt::RightEdge;

// The window's controls in creation order, which is also the focus order.
const FormControl controls[] = {
    {.kind = Kind::Canvas,
     .name = "Canvas1",
     .box = {0, canvasTop, 400, 300},
     .locks = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge},
    {.kind = Kind::CheckBox, .name = "CheckBox1", .text = "Show Mean", .box = {12, 3, 93, 20}},
    {.kind = Kind::Button,
     .name = "PushButton1",
     .text = "Test",
     .box = {315, 6, 69, 20},
     .locks = topRight},
    {.kind = Kind::CheckBox, .name = "CheckBox2", .text = "Show N", .box = {17, 73, 80, 20}},
    {.kind = Kind::Label,
     .name = "StaticText1",
     .text = "Click the figure to split your data stream into regions for testing:",
     .box = {37, 163, 358, 20},
     .fontSize = 10,
     .align = Qt::AlignLeft},
    {.kind = Kind::Button,
     .name = "PushButton3",
     .text = "Save",
     .box = {236, 6, 69, 20},
     .locks = topRight},
    {.kind = Kind::Button,
     .name = "PushButton5",
     .text = "Copy to Clipboard",
     .box = {236, 135, 148, 20},
     .locks = topRight},
    {.kind = Kind::CheckBox, .name = "CheckBox3", .text = "Show Sigmas", .box = {12, 23, 93, 20}},
    {.kind = Kind::CheckBox, .name = "CheckBox4", .text = "Show values", .box = {17, 53, 101, 20}},
    {.kind = Kind::Popup, .name = "PopupMenu1", .text = "14", .box = {69, 95, 51, 20}},
    {.kind = Kind::Label,
     .name = "StaticText2",
     .text = "Font Size:",
     .box = {-37, 93, 100, 20},
     .fontSize = 11,
     .align = Qt::AlignRight},
    {.kind = Kind::ScrollBar,
     .name = "ScrollBar2",
     .box = {69, 117, 80, 10},
     .scroll = offsetBar(3)},
    {.kind = Kind::ScrollBar,
     .name = "ScrollBar1",
     .box = {69, 135, 80, 10},
     .scroll = offsetBar(-10)},
    {.kind = Kind::Label,
     .name = "StaticText3",
     .text = "X Offset",
     .box = {-37, 117, 100, 20},
     .fontSize = 11,
     .align = Qt::AlignRight},
    {.kind = Kind::Label,
     .name = "StaticText4",
     .text = "Y-Offset",
     .box = {-37, 129, 100, 20},
     .fontSize = 11,
     .align = Qt::AlignRight},
    {.kind = Kind::Field,
     .name = "EditField1",
     .text = "400",
     .box = {344, 38, 40, 20},
     .fontSize = 11,
     .locks = topRight},
    {.kind = Kind::Field,
     .name = "EditField2",
     .text = "300",
     .box = {344, 64, 40, 20},
     .fontSize = 11,
     .locks = topRight},
    {.kind = Kind::Button,
     .name = "PushButton6",
     .text = "Resize",
     .box = {324, 91, 60, 16},
     .locks = topRight},
    {.kind = Kind::Label,
     .name = "StaticText5",
     .text = "Figure Width:",
     .box = {242, 38, 100, 20},
     .align = Qt::AlignRight,
     .locks = topRight},
    {.kind = Kind::Label,
     .name = "StaticText6",
     .text = "Figure Height:",
     .box = {242, 63, 100, 20},
     .align = Qt::AlignRight,
     .locks = topRight},
    {.kind = Kind::CheckBox, .name = "CheckBox5", .text = "Phase Means", .box = {108, 3, 116, 20}},
    {.kind = Kind::CheckBox,
     .name = "CheckBox6",
     .text = "Phase Sigmas",
     .box = {108, 23, 116, 20}},
};

QColor colourOf(figure::Rgb rgb) {
    return QColor(rgb.r, rgb.g, rgb.b);
}

// Steps are painted in list order, so later steps cover earlier ones.
void paintSteps(QPainter& painter, const std::vector<figure::Step>& steps) {
    for (const figure::Step& step : steps) {
        const QColor colour = colourOf(step.colour);
        // Fill, Circle and Frame read x2 and y2 as width and height. Only Line reads them as an
        // end point.
        const QRectF box(step.x1, step.y1, step.x2, step.y2);
        switch (step.shape) {
            case figure::Shape::Fill:
                painter.fillRect(box, colour);
                break;
            case figure::Shape::Line:
                painter.setPen(QPen(colour, figure::penWidth, Qt::SolidLine, Qt::SquareCap));
                painter.drawLine(QLineF(step.x1, step.y1, step.x2, step.y2));
                break;
            case figure::Shape::Circle:
                // Circles get no outline. The brush set here stays on the painter, which is why
                // Frame clears it before stroking.
                painter.setPen(Qt::NoPen);
                painter.setBrush(colour);
                painter.drawEllipse(box);
                break;
            case figure::Shape::Text: {
                QFont font = painter.font();
                font.setPixelSize(step.textSize);
                painter.setFont(font);
                painter.setPen(colour);
                // x1, y1 is where the baseline starts, so the text stands above y1.
                painter.drawText(QPointF(step.x1, step.y1), QString::fromStdString(step.text));
                break;
            }
            case figure::Shape::Frame:
                painter.setPen(
                    QPen(colour, figure::penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
                break;
        }
    }
}

}  // namespace

Window3* Window3::instance() {
    return shownInstance(current_, [] { return new Window3(); });
}

Window3* Window3::existing() {
    return current_;
}

Window3::Window3() {
    setObjectName("Window3");
    setWindowTitle("Figure");
    // A document window with minimize and maximize boxes and no close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinMaxButtonsHint);
    setMinimumSize(smallest, smallest);
    // 400 x 480 leaves a 400 x 300 canvas under the 180-pixel strip, the picture's 4:3 shape.
    resize(400, 480);
    limitToScreen();

    const Form form = buildForm(this, controls);
    Canvas1 = form.get<QWidget>("Canvas1");
    CheckBox1 = form.get<QCheckBox>("CheckBox1");
    PushButton1 = form.get<QPushButton>("PushButton1");
    CheckBox2 = form.get<QCheckBox>("CheckBox2");
    PushButton3 = form.get<QPushButton>("PushButton3");
    PushButton5 = form.get<QPushButton>("PushButton5");
    CheckBox3 = form.get<QCheckBox>("CheckBox3");
    CheckBox4 = form.get<QCheckBox>("CheckBox4");
    PopupMenu1 = form.get<QComboBox>("PopupMenu1");
    ScrollBar2 = form.get<QScrollBar>("ScrollBar2");
    ScrollBar1 = form.get<QScrollBar>("ScrollBar1");
    EditField1 = form.get<QLineEdit>("EditField1");
    EditField2 = form.get<QLineEdit>("EditField2");
    PushButton6 = form.get<QPushButton>("PushButton6");
    CheckBox5 = form.get<QCheckBox>("CheckBox5");
    CheckBox6 = form.get<QCheckBox>("CheckBox6");

    Canvas1->installEventFilter(this);
    // The six check boxes, the font popup and both offset bars only trigger a redraw. options()
    // reads their current states at each drawing.
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6}) {
        connect(box, &QCheckBox::toggled, this, &Window3::CheckBox1_Action);
    }
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, &Window3::CheckBox1_Action);
    for (QScrollBar* bar : {ScrollBar2, ScrollBar1}) {
        connect(bar, &QScrollBar::valueChanged, this, &Window3::CheckBox1_Action);
    }
    connect(PushButton1, &QPushButton::clicked, this, &Window3::PushButton1_Action);
    connect(PushButton3, &QPushButton::clicked, this, &Window3::PushButton3_Action);
    connect(PushButton5, &QPushButton::clicked, this, &Window3::PushButton5_Action);
    connect(PushButton6, &QPushButton::clicked, this, &Window3::PushButton6_Action);

    centreOnMainScreen(this);
    // Fills the popup with sizes 1..50, the range drawing accepts. Event_Open then creates the
    // image.
    PopupMenu1_Open();
    Event_Open();
}

void Window3::seriesLoaded() {
    // Keeps its own copy of the grid's series, which later clicks compare with the grid to see
    // whether it has changed.
    series_ = figure::seriesFromGrid(dataGrid());
    drawfigure();
}

figure::Options Window3::options() const {
    // fontSize is parsed from the popup's current text.
    return {.showMean = CheckBox1->isChecked(),
            .showSigmas = CheckBox3->isChecked(),
            .phaseMeans = CheckBox5->isChecked(),
            .phaseSigmas = CheckBox6->isChecked(),
            .showN = CheckBox2->isChecked(),
            .showValues = CheckBox4->isChecked(),
            .fontSize = static_cast<int>(toInteger(val(PopupMenu1->currentText().toStdString()))),
            .xOffset = ScrollBar2->value(),
            .yOffset = ScrollBar1->value()};
}

void Window3::drawfigure() {
    // The phase counts are reread from the grid at every drawing, but the series is the copy from
    // the last load. A code edit therefore shows at the next redraw, while a value edit waits for
    // a reload.
    GetNs();
    const std::vector<figure::Step> steps =
        figure::drawing(series_, {myphasean, myphasebn}, divider, options());
    // Paints onto the off-screen image p. The painter is ended before update() has the canvas show
    // the image through Canvas1_Paint.
    QPainter painter(&p);
    paintSteps(painter, steps);
    painter.end();
    Canvas1->update();
}

void Window3::GetNs() {
    const figure::PhaseCounts counts = figure::GetNs(dataGrid());
    myphasean = counts.a;
    myphasebn = counts.b;
}

void Window3::Canvas1_MouseDown(double x) {
    // Commits a cell still being edited, so that the comparison below sees its text.
    Window1::commitOpenEdit();
    // A click splits the points on show. When the grid's series is no longer theirs (an edit
    // committed just now, or when the Data Window lost the focus), it only shows the new one.
    if (figure::seriesFromGrid(dataGrid()) != series_) {
        Module1::loadinfo();
        seriesLoaded();
        return;
    }
    // The gaps are those of the points on show, whatever an analysis has since left in the
    // module's series store.
    if (const std::optional<Module1::Integer> gap = figure::gapAt(x, Canvas1->width(), series_.n)) {
        divider = *gap;
        for (const figure::CellWrite& write : figure::splitWrites(divider, series_.n)) {
            // Only cells whose text differs are written, so a click that changes no code leaves
            // datasaved as it was.
            if (dataGrid().cell(write.row, GridModel::phaseColumn) != write.text) {
                dataGrid().setCell(write.row, GridModel::phaseColumn, write.text);
                Module1::datasaved = false;
            }
        }
    }
    // Reloads even when the click hit no gap; divider then keeps its last value.
    Module1::loadinfo();
    seriesLoaded();
}

void Window3::Canvas1_Paint() {
    QPainter painter(Canvas1);
    // The image is stretched to the canvas rectangle, whose shape follows the window, so the
    // picture can be distorted. Smooth scaling softens the resampling.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(Canvas1->rect(), p);
}

void Window3::CheckBox1_Action() {
    drawfigure();
}

void Window3::PushButton1_Action() {
    // Only signals; running the test is left to the receivers of testAsked.
    emit testAsked();
}

void Window3::PushButton3_Action() {
    const QString path = seams::saveFileName(this, "PNG (*.png);;BMP (*.bmp);;JPEG (*.jpg *.jpeg)",
                                             "Figure.png", "png");
    // An empty path returns without saving anything.
    if (path.isEmpty()) {
        return;
    }
    // The picture is encoded into memory first, so the file is written only after encoding
    // succeeds, and in one piece.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format comes from the chosen suffix in lower case, so "Figure.PNG" is encoded as PNG.
    QImageWriter writer(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
    const std::optional<QString> failure =
        writer.write(p) ? filesave::saveWhole(path, bytes) : writer.errorString();
    if (failure) {
        warning::notice(filesave::failureMessage("picture", path, *failure).toStdString());
    }
}

void Window3::PushButton5_Action() {
    // Copies the full 800 x 600 image, not the scaled canvas.
    QGuiApplication::clipboard()->setImage(p);
}

void Window3::PopupMenu1_Open() {
    for (int i = 1; i <= 50; ++i) {
        PopupMenu1->addItem(QString::fromStdString(str(i)));
    }
}

void Window3::PushButton6_Action() {
    // Refreshes the maximum size from the screen the window is on now, before the request is
    // clamped to it.
    limitToScreen();
    // Clamped as Doubles, before truncation: a huge request gives the largest size.
    const auto clamped = [](double value, int least, int largest) {
        return static_cast<int>(std::clamp<double>(value, least, largest));
    };
    const int width =
        clamped(val(EditField1->text().toStdString()), minimumWidth(), maximumWidth());
    // The height field counts the canvas only, so a value of 300 asks for a window 480 high.
    const int height = clamped(val(EditField2->text().toStdString()) + canvasTop, minimumHeight(),
                               maximumHeight());
    resize(width, height);
    // A window grown from where it stands would push Save, Test and the size fields off the
    // screen.
    keepOnScreen();
}

void Window3::limitToScreen() {
    // The size of the window decorations: the frame's size minus the client area's size.
    const QSize frame = frameGeometry().size() - size();
    // The largest client area that fits the available screen area with its decorations, never
    // below the minimum size.
    setMaximumSize((screen()->availableGeometry().size() - frame).expandedTo(minimumSize()));
}

void Window3::keepOnScreen() {
    const QRect area = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    // The left and top edges win where the frame is larger than the area.
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    // Moves only when a coordinate changed.
    if (QPoint(x, y) != frame.topLeft()) {
        move(x, y);
    }
}

void Window3::placeBeside(const QRect& other) {
    limitToScreen();
    const QRect area = screen()->availableGeometry();
    const int width = frameGeometry().width();
    const int roomRight = area.right() - other.right();
    const int roomLeft = other.left() - area.left();
    // Goes right when the window fits there, or when it fits on neither side and the right has at
    // least as much room. Example: area 0..1919, other at 0..999, width 600: 920 pixels free on
    // the right, so x = 1000.
    const bool right = roomRight >= width || (roomLeft < width && roomRight >= roomLeft);
    move(right ? other.right() + 1 : other.left() - width, other.top());
    // The chosen side may still overflow, and keepOnScreen pulls the frame back into the area.
    keepOnScreen();
}

void Window3::Event_Open() {
    // The picture's fixed size, independent of the canvas. Each drawing paints over this image.
    p = QImage(int(figure::pictureWidth), int(figure::pictureHeight), QImage::Format_RGB32);
    p.fill(Qt::white);
}

void Window3::Event_Resized() {
    // Shows the size in the Resize fields' terms: the window width and the canvas height (window
    // height minus 180), the inverse of PushButton6_Action.
    EditField1->setText(QString::fromStdString(str(width())));
    EditField2->setText(QString::fromStdString(str(height() - canvasTop)));
    Canvas1->update();
}

bool Window3::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Canvas1) {
        if (event->type() == QEvent::Paint) {
            Canvas1_Paint();
            // Consumed, so the canvas does nothing further with the event.
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            // Any mouse button splits. x is in canvas coordinates, which gapAt measures against
            // the canvas width.
            Canvas1_MouseDown(static_cast<QMouseEvent*>(event)->position().x());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Window3::resizeEvent(QResizeEvent* event) {
    // The base handler runs first, so width() and height() already hold the new size when the
    // fields are updated.
    QWidget::resizeEvent(event);
    Event_Resized();
}

void Window3::closeEvent(QCloseEvent* event) {
    // No close box, and nothing in the program closes the Figure.
    event->ignore();
}

void Window3::keyPressEvent(QKeyEvent* event) {
    // "Test" is the window's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        PushButton1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The window's meta-object code in its own object file, so that a program links the window only
// when it uses it.
#include "moc_window3.cpp"
