// The Figure window on the application frame, as start-up leaves it.
#include "figure/window3.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/frame_fixture.h"
#include "core/data_file.h"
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

    void click(int x) const {
        QTest::mouseClick(figure->Canvas1, Qt::LeftButton, {}, QPoint(x, 100));
    }

    // Every phase cell as a split after `divider` of n points writes it, and empty elsewhere.
    static void expectSplit(Module1::Integer divider, Module1::Integer n) {
        for (int row = 1; row <= Module1::maxrows; ++row) {
            const char* code = row <= divider ? "0" : row <= n ? "1" : "";
            EXPECT_EQ(dataGrid().cell(row, GridModel::phaseColumn), code) << "row " << row;
        }
    }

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

// Rows of DV values 1 to n, no phase codes.
GridRows counting(int n) {
    GridRows rows;
    for (int i = 1; i <= n; ++i) {
        rows.emplace_back(std::to_string(i), "");
    }
    return rows;
}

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
            EXPECT_TRUE(atDesignBox(control, c.box));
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

// Each command that writes cells leaves the Figure showing the new data, so a click splits that
// data and not the 30 points shown before.
TEST_F(FigureWindow, ACommandThatWritesCellsRedrawsSoTheNextClickSplitsTheNewData) {
    datafile::CellTexts nineCells;
    for (int r = 1; r <= 9; ++r) {
        nineCells[2 * (r - 1)] = std::to_string(10 * r);
    }
    QFile zvr(tempPath("nine.zvr"));
    ASSERT_TRUE(zvr.open(QIODevice::WriteOnly));
    zvr.write(QByteArray::fromStdString(datafile::encode(nineCells).bytes));
    zvr.close();
    QFile txt(tempPath("nine.txt"));
    ASSERT_TRUE(txt.open(QIODevice::WriteOnly));
    txt.write("5\r\n3\r\n8\r\n1\r\n9\r\n2\r\n7\r\n4\r\n6\r\n");
    txt.close();
    const QString nineLines = "5\n3\n8\n1\n9\n2\n7\n4\n6\n";

    const auto openFile = [this](const char* name) {
        return [this, name] { seams::script().fileNames.push_back(tempPath(name)); };
    };
    const auto paste = [nineLines] {
        QGuiApplication::clipboard()->setText(nineLines);
        seams::script().alertAnswers.push_back(seams::AlertAnswer::Action);
    };
    const auto confirmOnRow = [this](int row) {
        return [this, row] {
            window->ListBox1->selectRow(row);
            seams::script().alertAnswers.push_back(seams::AlertAnswer::Action);
        };
    };
    const auto confirm = [] { seams::script().alertAnswers.push_back(seams::AlertAnswer::Action); };
    struct Case {
        const char* item;
        std::function<void()> prepare;
        Module1::Integer n;        // the series after the command
        bool keepsSaved;           // opening leaves the unsaved flag as it was
        Module1::Integer divider;  // where a click at x 300 of 400 then splits (0: no gap)
    };
    // Nine points: a step of 40, so x 300 is in gap 7; 29 points: a step of 13.3, gap 22.
    const Case cases[] = {
        {"OpenZVRADataFile", openFile("nine.zvr"), 9, true, 7},
        {"OpenTabDelimText", openFile("nine.txt"), 9, true, 7},
        {"EditPasteData", paste, 9, false, 7},
        {"EditPasteDVData", paste, 9, false, 7},
        {"DataDeleteRow", confirmOnRow(4), 29, false, 22},
        {"DataClearRow", confirmOnRow(30), 29, false, 22},
        {"DataClearColumn", confirm, 0, false, 0},
        {"DataClearAllData", confirm, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        dataGrid().open();
        figure->divider = 0;
        window->ListBox1->clearSelection();
        enter(counting(30));
        ASSERT_EQ(figure->series().n, 30);
        c.prepare();
        Module1::datasaved = true;
        const QImage before = figure->p.copy();
        App::instance()->menuItemChosen(c.item);
        EXPECT_EQ(figure->series().n, c.n);
        EXPECT_EQ(Module1::n, c.n);
        EXPECT_NE(figure->p, before);
        EXPECT_EQ(Module1::datasaved, c.keepsSaved);

        click(300);
        EXPECT_EQ(figure->divider, c.divider);
        expectSplit(c.divider, c.divider == 0 ? 0 : c.n);
    }
}

TEST_F(FigureWindow, StartingWithAFileShowsItsData) {
    QFile file(tempPath("start.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("2\r\n4\r\n3\r\n5\r\n9\r\n8\r\n10\r\n12\r\n11\r\n");
    file.close();
    // As the program does when given a file: start-up, then the document.
    App::instance()->Event_OpenDocument(tempPath("start.txt"));
    EXPECT_EQ(figure->series().n, 9);
    EXPECT_TRUE(Module1::datasaved);
    EXPECT_EQ(pixel(0, 100), qRgb(0, 0, 0));  // drawn: the frame is there
    // The first point, 2 with M = 7.111111 and S = 3.689324, at z = -1.385379: its circle's
    // centre at (84, 396.36).
    EXPECT_EQ(pixel(84, 396), qRgb(0, 0, 0));

    // The first click splits at once.
    click(300);
    EXPECT_EQ(figure->divider, 7);
    expectSplit(7, 9);
}

TEST_F(FigureWindow, AClickWhoseCommitChangesTheSeriesOnlyRedraws) {
    enter(f1());
    GridView* grid = window->ListBox1;
    const auto typeInto = [grid](int row, int column, const char* text) {
        const QModelIndex cell = grid->model()->index(row, column);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text);
    };
    typeInto(10, GridModel::dvColumn, "20");
    ASSERT_EQ(figure->series().n, 9);  // still the picture of nine points
    Module1::datasaved = true;
    click(300);
    EXPECT_EQ(dataGrid().cell(10, GridModel::dvColumn), "20");
    EXPECT_EQ(figure->series().n, 10);
    EXPECT_EQ(figure->divider, 0);
    expectSplit(0, 0);
    EXPECT_FALSE(Module1::datasaved);  // the typing, not the click

    // Ten points: a step of 36.4, so x 300 is in gap 8.
    click(300);
    EXPECT_EQ(figure->divider, 8);
    expectSplit(8, 10);

    // A committed phase code leaves the points as they are: the click splits at once.
    typeInto(3, GridModel::phaseColumn, "5");
    click(100);
    EXPECT_EQ(figure->divider, 2);
    expectSplit(2, 10);
}

TEST_F(FigureWindow, SaveWritesTheWholePictureInTheFormatOfItsExtension) {
    enter(twoPhases);
    figure->resize(200, 300);
    const QImage picture = figure->p.convertToFormat(QImage::Format_RGB32);
    // A name without extension takes the picked filter's.
    struct Case {
        const char* name;
        const char* filter;  // "": the first, PNG
        const char* saved;
        const char* format;
    };
    const Case cases[] = {
        {"figure.png", "", "figure.png", "png"},
        {"figure.bmp", "", "figure.bmp", "bmp"},
        {"plain", "", "plain.png", "png"},
        {"plainbmp", "BMP (*.bmp)", "plainbmp.bmp", "bmp"},
        {"plainjpeg", "JPEG (*.jpg *.jpeg)", "plainjpeg.jpg", "jpeg"},
        {"figure.jpeg", "PNG (*.png)", "figure.jpeg", "jpeg"},
    };
    for (const Case& c : cases) {
        seams::script().fileNames.push_back(tempPath(c.name));
        seams::script().saveFilters.push_back(c.filter);
        figure->PushButton3->click();
        EXPECT_EQ(QImageReader(tempPath(c.saved)).format(), c.format) << c.name;
        const QImage saved(tempPath(c.saved));
        if (QByteArray(c.format) == "jpeg") {
            EXPECT_EQ(saved.size(), QSize(800, 600)) << c.name;
        } else {
            EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), picture) << c.name;
        }
    }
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
    const QRect area = figure->screen()->availableGeometry();
    // The largest size is the one whose frame fills the screen's available area.
    const QSize largest = figure->maximumSize();
    EXPECT_EQ(largest + (figure->frameGeometry().size() - figure->size()), area.size());
    struct Case {
        const char* width;
        const char* height;
        QSize size;
    };
    const Case cases[] = {
        {"500", "200", {500, 380}},
        {"abc", "", {64, 180}},
        {"300.9", "-0.5", {300, 179}},
        {"99999", "99999", largest},
        {"1e30", "-1e30", {largest.width(), 64}},
    };
    for (const Case& c : cases) {
        // From near the screen's bottom right corner, where growing pushes the frame off it.
        figure->move(area.right() - 150, area.bottom() - 150);
        figure->EditField1->setText(c.width);
        figure->EditField2->setText(c.height);
        figure->PushButton6->click();
        QApplication::processEvents();
        EXPECT_EQ(figure->size(), c.size) << c.width << " " << c.height;
        EXPECT_EQ(figure->EditField1->text(), QString::number(c.size.width()));
        EXPECT_EQ(figure->EditField2->text(), QString::number(c.size.height() - 180));
        EXPECT_TRUE(area.contains(figure->frameGeometry())) << c.width << " " << c.height;
    }
    // Stretched by other means than Resize, it stays within the screen's size too.
    figure->resize(32000, 32000);
    EXPECT_EQ(figure->size(), largest);
}

TEST_F(FigureWindow, StartsBesideTheDataWindowWhereTheScreenHasRoom) {
    const QRect area = figure->screen()->availableGeometry();
    const int width = figure->frameGeometry().width();
    // A Data Window too wide for the Figure to fit on either side of it in the middle.
    const int dataWidth = 300;
    ASSERT_LT(area.width(), dataWidth + 2 * width);
    ASSERT_GE(area.width(), dataWidth + width);
    const int top = area.top() + 10;
    struct Case {
        const char* where;
        QRect data;
        int figureLeft;
    };
    const Case cases[] = {
        {"left edge: on its right", {area.left(), top, dataWidth, 400}, area.left() + dataWidth},
        {"right edge: on its left",
         {area.right() + 1 - dataWidth, top, dataWidth, 400},
         area.right() + 1 - dataWidth - width},
        {"middle: on the roomier side, within the screen",
         {area.left() + (area.width() - dataWidth) / 2 - 1, top, dataWidth, 400},
         area.right() + 1 - width},
    };
    for (const Case& c : cases) {
        figure->placeBeside(c.data);
        EXPECT_EQ(figure->frameGeometry().topLeft(), QPoint(c.figureLeft, top)) << c.where;
        EXPECT_TRUE(area.contains(figure->frameGeometry())) << c.where;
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
