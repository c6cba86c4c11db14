// The Figure window on the application frame, as start-up leaves it.
#include "figure/window3.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/frame_fixture.h"
#include "core/engine_fixture.h"
#include "core/grid_model.h"
#include "gui_support.h"
#include "simulation/simtest_dialog.h"

namespace {

class FigureWindow : public Frame {
  protected:
    void SetUp() override {
        startFrame();
        figure = Window3::existing();
        ASSERT_NE(figure, nullptr);
    }

    // Fills the grid and selects a row, as the user does after typing.
    void enter(const GridRows& rows, int selectRow = 1) {
        fillGrid(rows);
        window->ListBox1->selectRow(selectRow);
    }

    QRgb pixel(int x, int y) const { return figure->p.pixel(x, y); }

    // Pixels of the picture in the box whose colour has full red and blue and little green: the
    // magenta of the labels, antialiased on white.
    int magentaIn(QRect box) const {
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = figure->p.pixelColor(x, y);
                count += c.red() == 255 && c.blue() == 255 && c.green() < 128;
            }
        }
        return count;
    }

    QString tempPath(const QString& name) const { return QDir(temp.path()).filePath(name); }

    Window3* figure = nullptr;
    QTemporaryDir temp;
};

const GridRows twoPhases = {{"1", "0"}, {"2", "0"}, {"3", "0"}, {"7", "1"}, {"8", "1"}, {"9", "1"}};

GridRows f1() {
    GridRows rows;
    for (const char* value : {"2", "4", "3", "5", "9", "8", "10", "12", "11"}) {
        rows.emplace_back(value, "");
    }
    return rows;
}

TEST_F(FigureWindow, IsBuiltFromItsDesignTable) {
    EXPECT_TRUE(figure->isVisible());
    EXPECT_EQ(figure->windowTitle(), "Figure");
    EXPECT_EQ(figure->size(), QSize(400, 480));
    EXPECT_EQ(figure->minimumSize(), QSize(64, 64));
    EXPECT_FALSE(figure->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(figure->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(figure->p.size(), QSize(800, 600));
    EXPECT_EQ(figure->p.format(), QImage::Format_RGB32);

    struct Control {
        const char* name;
        const char* className;
        const char* text;
        QRect box;
    };
    const Control table[] = {
        {"Canvas1", "QWidget", "", {0, 180, 400, 300}},
        {"CheckBox1", "QCheckBox", "Show Mean", {12, 3, 93, 20}},
        {"PushButton1", "QPushButton", "Test", {315, 6, 69, 20}},
        {"CheckBox2", "QCheckBox", "Show N", {17, 73, 80, 20}},
        {"StaticText1",
         "QLabel",
         "Click the figure to split your data stream into regions for testing:",
         {}},
        {"PushButton3", "QPushButton", "Save", {236, 6, 69, 20}},
        {"PushButton5", "QPushButton", "Copy to Clipboard", {236, 135, 148, 20}},
        {"CheckBox3", "QCheckBox", "Show Sigmas", {12, 23, 93, 20}},
        {"CheckBox4", "QCheckBox", "Show values", {17, 53, 101, 20}},
        {"PopupMenu1", "QComboBox", "14", {69, 95, 51, 20}},
        {"StaticText2", "QLabel", "Font Size:", {}},
        {"ScrollBar2", "QScrollBar", "", {69, 117, 80, 10}},
        {"ScrollBar1", "QScrollBar", "", {69, 135, 80, 10}},
        {"StaticText3", "QLabel", "X Offset", {}},
        {"StaticText4", "QLabel", "Y-Offset", {}},
        {"EditField1", "QLineEdit", "400", {344, 38, 40, 20}},
        {"EditField2", "QLineEdit", "300", {344, 64, 40, 20}},
        {"PushButton6", "QPushButton", "Resize", {324, 91, 60, 16}},
        {"StaticText5", "QLabel", "Figure Width:", {}},
        {"StaticText6", "QLabel", "Figure Height:", {}},
        {"CheckBox5", "QCheckBox", "Phase Means", {108, 3, 116, 20}},
        {"CheckBox6", "QCheckBox", "Phase Sigmas", {108, 23, 116, 20}},
    };
    QWidget* previous = nullptr;
    for (const Control& c : table) {
        auto* control = figure->findChild<QWidget*>(c.name, Qt::FindDirectChildrenOnly);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_STREQ(control->metaObject()->className(), c.className) << c.name;
        if (!c.box.isNull()) {
            EXPECT_EQ(control->geometry(), c.box) << c.name;
        }
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            text = button->text();
            EXPECT_FALSE(button->isChecked()) << c.name;
            EXPECT_EQ(button->font().family(), "Times") << c.name;
            EXPECT_EQ(button->font().pixelSize(), 12) << c.name;
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            text = label->text();
        } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
            text = field->text();
            EXPECT_EQ(field->font().pixelSize(), 11);
        } else if (auto* popup = qobject_cast<QComboBox*>(control)) {
            text = popup->currentText();
        }
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_TRUE(control->isVisible() && control->isEnabled()) << c.name;
        // Creation order is the focus order.
        if (previous && control->focusPolicy() != Qt::NoFocus) {
            EXPECT_EQ(previous->nextInFocusChain(), control) << c.name;
        }
        previous = control;
    }
    EXPECT_EQ(figure->Canvas1->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(figure->findChild<QLabel*>("StaticText2")->alignment().testFlag(Qt::AlignRight));

    ASSERT_EQ(figure->PopupMenu1->count(), 51);
    EXPECT_EQ(figure->PopupMenu1->currentIndex(), 0);
    EXPECT_EQ(figure->PopupMenu1->itemText(1), "1");
    EXPECT_EQ(figure->PopupMenu1->itemText(14), "14");
    EXPECT_EQ(figure->PopupMenu1->itemText(50), "50");
    for (auto [bar, value] :
         {std::pair{figure->ScrollBar2, 3}, std::pair{figure->ScrollBar1, -10}}) {
        EXPECT_EQ(bar->value(), value);
        EXPECT_EQ(bar->minimum(), -100);
        EXPECT_EQ(bar->maximum(), 100);
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_EQ(bar->pageStep(), 20);
        EXPECT_FALSE(bar->hasTracking());
    }
    EXPECT_EQ(figure->divider, 0);
    // The new picture is white until the first drawing.
    EXPECT_EQ(pixel(0, 0), qRgb(255, 255, 255));
}

// The size fields show the window's size whole, up to a screen four thousand pixels wide.
TEST_F(FigureWindow, TheSizeFieldsShowTheirValuesWhole) {
    expectFieldsShowWhole(figure, {{"EditField1", {"3840"}}, {"EditField2", {"2160"}}});
}

TEST_F(FigureWindow, ControlsLockedRightAndTheCanvasFollowTheWindow) {
    figure->resize(500, 580);
    QApplication::processEvents();
    EXPECT_EQ(figure->Canvas1->geometry(), QRect(0, 180, 500, 400));
    EXPECT_EQ(figure->PushButton1->geometry(), QRect(415, 6, 69, 20));
    EXPECT_EQ(figure->CheckBox1->geometry(), QRect(12, 3, 93, 20));
    EXPECT_EQ(figure->EditField1->text(), "500");
    EXPECT_EQ(figure->EditField2->text(), "400");
    figure->resize(300, 100);
    QApplication::processEvents();
    EXPECT_EQ(figure->EditField2->text(), "-80");
}

TEST_F(FigureWindow, ASelectionChangeReloadsAndRedraws) {
    enter({{"5", ""}});
    EXPECT_FALSE(Module1::datasaved);
    EXPECT_EQ(figure->series().n, 1);
    // The one point's circle: top-left corner at (400, 300).
    EXPECT_EQ(pixel(404, 304), qRgb(0, 0, 0));
    // The frame shows its whole pen on every side.
    for (QPoint edge : {QPoint(0, 100), QPoint(2, 100), QPoint(799, 100), QPoint(797, 100),
                        QPoint(100, 0), QPoint(100, 599), QPoint(100, 597)}) {
        EXPECT_EQ(pixel(edge.x(), edge.y()), qRgb(0, 0, 0)) << edge.x() << "," << edge.y();
    }
    EXPECT_EQ(pixel(3, 100), qRgb(255, 255, 255));
}

TEST_F(FigureWindow, EachOptionDrawsItsLayer) {
    enter(twoPhases);
    struct Case {
        QCheckBox* box;
        QPoint probe;
        QRgb colour;
    };
    // Left of the first point (x 114): only the lines reach there.
    const Case cases[] = {
        {figure->CheckBox1, {20, 300}, qRgb(0, 0, 255)},
        {figure->CheckBox3, {20, 233}, qRgb(0, 255, 0)},
        {figure->CheckBox3, {20, 500}, qRgb(0, 255, 0)},
        {figure->CheckBox5, {20, 359}, qRgb(100, 100, 100)},
        {figure->CheckBox5, {780, 241}, qRgb(100, 100, 100)},
        {figure->CheckBox6, {20, 417}, qRgb(0, 255, 255)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pixel(c.probe.x(), c.probe.y()), qRgb(255, 255, 255)) << c.box->text().data();
        c.box->setChecked(true);
        EXPECT_EQ(pixel(c.probe.x(), c.probe.y()), c.colour) << c.box->text().toStdString();
        c.box->setChecked(false);
    }
    // Labels start 3 right of and 10 above each point's corner, at the font size chosen.
    const QRect firstLabel(114, 300, 40, 80);
    for (QCheckBox* box : {figure->CheckBox2, figure->CheckBox4}) {
        EXPECT_EQ(magentaIn(firstLabel), 0);
        box->setChecked(true);
        const int at14 = magentaIn(firstLabel);
        EXPECT_GT(at14, 0) << box->text().toStdString();
        figure->PopupMenu1->setCurrentIndex(30);
        EXPECT_GT(magentaIn(firstLabel), at14) << box->text().toStdString();
        figure->PopupMenu1->setCurrentIndex(0);
        figure->ScrollBar2->setValue(100);
        EXPECT_EQ(magentaIn(firstLabel), 0) << box->text().toStdString();
        figure->ScrollBar2->setValue(3);
        box->setChecked(false);
    }
}

TEST_F(FigureWindow, TheFigureKeepsTheSeriesOfItsLastReload) {
    enter(f1());
    const QImage before = figure->p.copy();
    // An analysis reuses the module's store.
    Module1::n = 30;
    Module1::v[0].fill(1e6);
    figure->CheckBox1->setChecked(true);
    figure->CheckBox1->setChecked(false);
    EXPECT_EQ(figure->p, before);
}

TEST_F(FigureWindow, AClickInAGapSplitsTheSeriesAndDrawsTheDivider) {
    enter(f1());
    dataGrid().setCell(150, GridModel::phaseColumn, "keep");
    Module1::datasaved = true;
    Module1::n = 2;  // left by an analysis: the click maps onto the points on show
    QTest::mouseClick(figure->Canvas1, Qt::LeftButton, {}, QPoint(130, 100));
    EXPECT_EQ(figure->divider, 3);
    for (int row = 1; row <= 9; ++row) {
        EXPECT_EQ(dataGrid().cell(row, GridModel::phaseColumn), row <= 3 ? "0" : "1") << row;
    }
    EXPECT_EQ(dataGrid().cell(150, GridModel::phaseColumn), "keep");
    EXPECT_FALSE(Module1::datasaved);
    EXPECT_EQ(Module1::n, 9);
    EXPECT_EQ(figure->myphasean, 3);
    // The red line halfway between points 3 and 4: 3.5 x 80.
    EXPECT_EQ(pixel(280, 50), qRgb(255, 0, 0));

    // The same split again changes no cell and leaves the data saved.
    Module1::datasaved = true;
    QTest::mouseClick(figure->Canvas1, Qt::LeftButton, {}, QPoint(135, 100));
    EXPECT_TRUE(Module1::datasaved);
}

TEST_F(FigureWindow, AClickOutsideEveryGapWritesNothingButRedraws) {
    enter(f1());
    dataGrid().setCell(2, GridModel::phaseColumn, "5");
    Module1::datasaved = true;
    // The grid changed without a selection change; the click reloads it all the same.
    dataGrid().setCell(12, GridModel::dvColumn, "4");
    for (int x : {160, 20, 395}) {
        QTest::mouseClick(figure->Canvas1, Qt::LeftButton, {}, QPoint(x, 100));
    }
    EXPECT_EQ(figure->divider, 0);
    EXPECT_EQ(dataGrid().cell(1, GridModel::phaseColumn), "");
    EXPECT_EQ(dataGrid().cell(2, GridModel::phaseColumn), "5");
    EXPECT_TRUE(Module1::datasaved);
    EXPECT_EQ(figure->series().n, 12);
}

TEST_F(FigureWindow, SaveWritesTheWholePictureInTheFormatOfItsExtension) {
    enter(twoPhases);
    figure->resize(200, 300);
    const QImage picture = figure->p.convertToFormat(QImage::Format_RGB32);
    for (const char* name : {"figure.png", "figure.bmp", "plain"}) {
        seams::script().fileNames.push_back(tempPath(name));
        figure->PushButton3->click();
    }
    for (const char* name : {"figure.png", "figure.bmp", "plain.png"}) {
        const QImage saved(tempPath(name));
        EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), picture) << name;
    }
    seams::script().fileNames.push_back(tempPath("figure.jpg"));
    figure->PushButton3->click();
    EXPECT_EQ(QImage(tempPath("figure.jpg")).size(), QSize(800, 600));
    EXPECT_TRUE(seams::script().alertsShown.isEmpty());

    // Cancelled: nothing written.
    const QStringList before = QDir(temp.path()).entryList(QDir::Files);
    seams::script().fileNames.push_back("");
    figure->PushButton3->click();
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files), before);
}

TEST_F(FigureWindow, AFailedSaveSaysWhyAndKeepsTheOldFile) {
    QFile old(tempPath("old.gif"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const QString missingFolder = tempPath("missing/figure.png");
    seams::script().fileNames = {tempPath("old.gif"), missingFolder};
    figure->PushButton3->click();
    figure->PushButton3->click();
    const QStringList& alerts = seams::script().alertsShown;
    ASSERT_EQ(alerts.size(), 2);
    const QString prefix = "The picture could not be saved to ";
    EXPECT_TRUE(alerts[0].startsWith(prefix + tempPath("old.gif") + ": ")) << alerts[0].data();
    EXPECT_TRUE(alerts[1].startsWith(prefix + missingFolder + ": ")) << alerts[1].data();
    EXPECT_TRUE(alerts[1].endsWith("."));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

TEST_F(FigureWindow, CopyPutsTheWholePictureOnTheClipboard) {
    enter(twoPhases);
    figure->resize(100, 100);
    figure->PushButton5->click();
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              figure->p);
}

TEST_F(FigureWindow, ResizeSetsTheWindowFromTheFieldsWithinItsLimits) {
    const QSize screen = figure->screen()->availableGeometry().size();
    struct Case {
        const char* width;
        const char* height;
        QSize size;
    };
    const Case cases[] = {
        {"500", "200", {500, 380}},
        {"abc", "", {64, 180}},
        {"300.9", "-0.5", {300, 179}},
        {"99999", "99999", screen},
        {"1e30", "-1e30", {screen.width(), 64}},
    };
    for (const Case& c : cases) {
        figure->EditField1->setText(c.width);
        figure->EditField2->setText(c.height);
        figure->PushButton6->click();
        QApplication::processEvents();
        EXPECT_EQ(figure->size(), c.size) << c.width << " " << c.height;
        EXPECT_EQ(figure->EditField1->text(), QString::number(c.size.width()));
        EXPECT_EQ(figure->EditField2->text(), QString::number(c.size.height() - 180));
    }
}

TEST_F(FigureWindow, TestOpensTheModelDialogOrItsRefusal) {
    // No phases: the dialog refuses the series. Return presses "Test" from any control.
    figure->activateWindow();
    figure->EditField1->setFocus();
    QTest::keyClick(figure->EditField1, Qt::Key_Return);
    EXPECT_EQ(seams::script().messagesShown.size(), 1);
    figure->PushButton1->click();
    EXPECT_EQ(seams::script().messagesShown.size(), 2);

    enter(twoPhases);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        simtest* dialog = simtest::existing();
        ASSERT_NE(dialog, nullptr);
        shown = dialog->isVisible();
        dialog->close();
    });
    figure->PushButton1->click();
    EXPECT_TRUE(shown);
}

TEST_F(FigureWindow, CloseIsIgnored) {
    EXPECT_FALSE(figure->close());
    EXPECT_TRUE(figure->isVisible());
}

}  // namespace
