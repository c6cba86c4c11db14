/*
 * Tests the data window: a 200-row, 3-column grid whose row 0 holds titles and whose column 0
 * holds row numbers, with only rows from 1 and columns 1 and 2 editable. It covers how the cell
 * editor filters keys, pastes, drops and composed input, moves between cells, and holds at most
 * 255 characters. It also covers how grid writes and row selections show in the view and update
 * Module1's flags and series. The DataWindow fixture resets Module1, gets the window under the
 * Menu singleton and waits until it is active, since key and focus tests need that; teardown
 * deletes the window so the next test starts with a new one. dataGrid() is the grid that the
 * view's model shows.
 */
#include "shell/window1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <utility>

#include "app/menu.h"
#include "core/data_file.h"
#include "core/grid_model.h"
#include "core/module1.h"
#include "gui_support.h"

namespace {

class DataWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        Module1::reset();
        window = Window1::instance(Menu::instance());
        grid = window->ListBox1;
        window->activateWindow();
        // Keys and focus reach the editor only in the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override { delete window.data(); }

    QModelIndex cell(int row, int column) const { return grid->model()->index(row, column); }

    // The editor open in the grid, and the cell it edits.
    QLineEdit* openEditor(QModelIndex* where = nullptr) const {
        // Scans every cell for a visible line edit used as its index widget, so a hidden editor
        // left behind does not count.
        for (int r = 0; r < GridModel::rowCount; ++r) {
            for (int c = 0; c < GridModel::columnCount; ++c) {
                if (auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell(r, c)))) {
                    if (editor->isVisible()) {
                        if (where) {
                            *where = cell(r, c);
                        }
                        return editor;
                    }
                }
            }
        }
        return nullptr;
    }

    // Makes the cell current, then opens its editor; returns null when the cell takes no editor.
    QLineEdit* editAt(int row, int column) {
        grid->setCurrentIndex(cell(row, column));
        grid->edit(cell(row, column));
        return openEditor();
    }

    QPointer<Window1> window;
    GridView* grid = nullptr;
};

TEST_F(DataWindow, ShowsTheGridAsLaidOut) {
    EXPECT_EQ(window->windowTitle(), "Data Window");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->menuBar(), Menu::instance());
    EXPECT_EQ(window->minimumSize(), QSize(64, 64));
    EXPECT_EQ(window->maximumSize(), QSize(32000, 32000));
    // The window has no close button but keeps minimize and maximize.
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(grid->size(), QSize(250, 480));
    // Called without a menu, instance() returns the same window.
    EXPECT_EQ(Window1::instance(), window.data());

    const QAbstractItemModel* model = grid->model();
    ASSERT_EQ(model->rowCount(), 200);
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->data(cell(0, 0)).toString(), "Time");
    EXPECT_EQ(model->data(cell(0, 1)).toString(), "Var1(DV)");
    EXPECT_EQ(model->data(cell(0, 2)).toString(), "Var2(PHASE)");
    EXPECT_EQ(model->data(cell(199, 0)).toString(), "199");
    for (int r = 0; r < 200; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(model->data(cell(r, c), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
            // Exactly the cells with row ≥ 1 and column ≥ 1 are editable.
            EXPECT_EQ(model->flags(cell(r, c)).testFlag(Qt::ItemIsEditable), r >= 1 && c >= 1)
                << r << "," << c;
            if (r >= 1 && c >= 1) {
                EXPECT_EQ(model->data(cell(r, c)).toString(), "");
            }
        }
        EXPECT_EQ(grid->rowHeight(r), 20);
    }
    for (int c = 0; c < 3; ++c) {
        EXPECT_TRUE(model->data(cell(0, c), Qt::FontRole).value<QFont>().bold());
        EXPECT_FALSE(model->data(cell(1, c), Qt::FontRole).value<QFont>().bold());
    }

    EXPECT_FALSE(grid->horizontalHeader()->isVisible());
    EXPECT_FALSE(grid->verticalHeader()->isVisible());
    EXPECT_EQ(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(grid->font().family(), "Times");
    EXPECT_EQ(grid->font().pixelSize(), 12);
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(grid->selectedRow(), -1);
}

// A cell draws its text inside a margin on either side; a title wider than what is left would be
// elided.
TEST_F(DataWindow, TheTitlesShowWholeInTheirCells) {
    // A focus-frame margin plus one pixel on each side of the cell's text.
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    for (int c = 0; c < 3; ++c) {
        const QString title = grid->model()->data(cell(0, c)).toString();
        const QFont font = grid->model()->data(cell(0, c), Qt::FontRole).value<QFont>();
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(title),
                  grid->visualRect(cell(0, c)).width() - 2 * margin)
            << title.toStdString();
    }
}

TEST_F(DataWindow, ColumnsKeepTheirSharesWhenTheWindowResizes) {
    for (const QSize size : {QSize(250, 499), QSize(600, 300), QSize(97, 150)}) {
        window->resize(size);
        QApplication::processEvents();
        const int width = grid->viewport()->width();
        // Widths of 20 % and 40 % rounded down, with column 2 taking the rest; for example, width
        // 248 gives 49, 99 and 100.
        EXPECT_EQ(grid->columnWidth(0), width * 20 / 100);
        EXPECT_EQ(grid->columnWidth(1), width * 40 / 100);
        EXPECT_EQ(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2), width);
    }
}

// Thick lines are found by counting dark pixels across a line in the rendered grid.
TEST_F(DataWindow, DrawsThickLinesUnderTheTitlesAndRightOfTheRowNumbers) {
    const QImage image = grid->viewport()->grab().toImage();
    // Counts pixels with gray below 80 along a short run crossing the line; `vertical` means the
    // line is vertical, so the run goes along x.
    auto darkAcross = [&](bool vertical, int at, int from, int to) {
        int dark = 0;
        for (int p = from; p <= to; ++p) {
            const QColor color = vertical ? image.pixelColor(p, at) : image.pixelColor(at, p);
            dark += qGray(color.rgb()) < 80;
        }
        return dark;
    };
    const int x1 = grid->columnViewportPosition(1) + grid->columnWidth(1) / 2;
    const int underTitles = grid->rowViewportPosition(1);
    const int underRow1 = grid->rowViewportPosition(2);
    // At least two dark pixels under the titles marks a thick line; none under row 1 shows that
    // ordinary grid lines draw lighter.
    EXPECT_GE(darkAcross(false, x1, underTitles - 4, underTitles + 2), 2);
    EXPECT_EQ(darkAcross(false, x1, underRow1 - 4, underRow1 + 2), 0);

    const int y5 = grid->rowViewportPosition(5) + 10;
    const int rightOfNumbers = grid->columnViewportPosition(1);
    const int rightOfDv = grid->columnViewportPosition(2);
    // Likewise, a thick line right of the row numbers and no dark line between the DV and phase
    // columns.
    EXPECT_GE(darkAcross(true, y5, rightOfNumbers - 4, rightOfNumbers + 2), 2);
    EXPECT_EQ(darkAcross(true, y5, rightOfDv - 4, rightOfDv + 2), 0);
}

struct KeyCase {
    const char* what;
    int row, column;
    Qt::Key key;
    int editorRow, editorColumn;
    // Used only when the editor stays in its cell; after a move, the test checks instead that the
    // old cell still holds "7".
    const char* cellTextAfter;  // the editor's text after the key, starting from "7"
};

void PrintTo(const KeyCase& k, std::ostream* out) {
    *out << k.what;
}

class CellKeys : public DataWindow, public ::testing::WithParamInterface<KeyCase> {};

// Each case types one key into the editor of a cell holding "7".
TEST_P(CellKeys, FollowTheKeyTable) {
    const KeyCase& k = GetParam();
    dataGrid().setCell(k.row, k.column, "7");
    QLineEdit* editor = editAt(k.row, k.column);
    ASSERT_NE(editor, nullptr);
    // Caret at the end, so a character that is let through is appended after "7".
    editor->end(false);
    QTest::keyClick(editor, k.key);
    QModelIndex where;
    QLineEdit* after = openEditor(&where);
    ASSERT_NE(after, nullptr) << k.what;
    EXPECT_EQ(where.row(), k.editorRow) << k.what;
    EXPECT_EQ(where.column(), k.editorColumn) << k.what;
    if (where == cell(k.row, k.column)) {
        EXPECT_EQ(after->text(), k.cellTextAfter) << k.what;
    } else {
        EXPECT_EQ(dataGrid().cell(k.row, k.column), "7") << k.what;
    }
}

// Row 1 is the first data row and row 199 the last; column 1 is DV and column 2 is phase, so a
// move out of that block is swallowed.
INSTANTIATE_TEST_SUITE_P(
    DataWindow, CellKeys,
    ::testing::Values(KeyCase{"Tab moves down", 57, 1, Qt::Key_Tab, 58, 1, ""},
                      KeyCase{"Down moves down", 57, 2, Qt::Key_Down, 58, 2, ""},
                      KeyCase{"Tab in row 199 is swallowed", 199, 1, Qt::Key_Tab, 199, 1, "7"},
                      KeyCase{"Down in row 199 is swallowed", 199, 2, Qt::Key_Down, 199, 2, "7"},
                      KeyCase{"Up moves up", 2, 1, Qt::Key_Up, 1, 1, ""},
                      KeyCase{"Up in row 1 is swallowed", 1, 1, Qt::Key_Up, 1, 1, "7"},
                      KeyCase{"Left moves to the DV cell", 9, 2, Qt::Key_Left, 9, 1, ""},
                      KeyCase{"Left in the DV column is swallowed", 9, 1, Qt::Key_Left, 9, 1, "7"},
                      KeyCase{"Right moves to the phase cell", 9, 1, Qt::Key_Right, 9, 2, ""},
                      KeyCase{"Right in the phase column is swallowed", 9, 2, Qt::Key_Right, 9, 2,
                              "7"},
                      KeyCase{"a digit passes", 3, 1, Qt::Key_5, 3, 1, "75"},
                      KeyCase{"the point passes", 3, 1, Qt::Key_Period, 3, 1, "7."},
                      KeyCase{"the minus sign passes", 3, 2, Qt::Key_Minus, 3, 2, "7-"},
                      KeyCase{"backspace passes", 3, 1, Qt::Key_Backspace, 3, 1, ""},
                      KeyCase{"a letter is swallowed", 3, 1, Qt::Key_A, 3, 1, "7"},
                      KeyCase{"a space is swallowed", 3, 1, Qt::Key_Space, 3, 1, "7"},
                      KeyCase{"a comma is swallowed", 3, 1, Qt::Key_Comma, 3, 1, "7"},
                      KeyCase{"a plus sign is swallowed", 3, 1, Qt::Key_Plus, 3, 1, "7"},
                      KeyCase{"Escape is swallowed", 3, 1, Qt::Key_Escape, 3, 1, "7"},
                      KeyCase{"Home is swallowed", 3, 1, Qt::Key_Home, 3, 1, "7"}));

TEST_F(DataWindow, DeleteRemovesTheCharacterAfterTheCaret) {
    dataGrid().setCell(4, 1, "12");
    QLineEdit* editor = editAt(4, 1);
    ASSERT_NE(editor, nullptr);
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_Delete);
    // Delete takes the "1" after the caret at position 0.
    EXPECT_EQ(editor->text(), "2");
}

TEST_F(DataWindow, TypedTextStaysInTheCellAsTypedWhenTheEditorMoves) {
    QLineEdit* editor = editAt(1, 1);
    ASSERT_NE(editor, nullptr);
    editor->clear();
    // The letter, comma and space are swallowed, so the cell gets "12.5"; Tab then moves the
    // editor to row 2.
    QTest::keyClicks(editor, "12.5x, ");
    QTest::keyClick(editor, Qt::Key_Tab);
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // The minus sign passes anywhere, so "1-." is kept as typed.
    QTest::keyClicks(editor, "1-.");
    // Right commits row 2's text and moves the editor to the phase cell, and the selected row
    // follows it.
    QTest::keyClick(editor, Qt::Key_Right);
    EXPECT_EQ(dataGrid().cell(1, 1), "12.5");
    EXPECT_EQ(dataGrid().cell(2, 1), "1-.");
    QModelIndex where;
    ASSERT_NE(openEditor(&where), nullptr);
    EXPECT_EQ(where, cell(2, 2));
    EXPECT_EQ(grid->selectedRow(), 2);
}

TEST_F(DataWindow, ReturnEndsTheEditKeepingTheText) {
    QLineEdit* editor = editAt(6, 2);
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, "2");
    // Return closes the editor and keeps its text in the cell.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_EQ(dataGrid().cell(6, 2), "2");
}

TEST_F(DataWindow, ATargetOutsideTheBlockStaysInMyrowAndMycolumn) {
    QLineEdit* editor = editAt(1, 1);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Up);
    // Up from row 1 is swallowed, yet myrow records the target row 0; Left from column 1 likewise
    // records column 0.
    EXPECT_EQ(Module1::myrow, 0);
    EXPECT_EQ(Module1::mycolumn, 1);
    QTest::keyClick(editor, Qt::Key_Left);
    EXPECT_EQ(Module1::myrow, 1);
    EXPECT_EQ(Module1::mycolumn, 0);
}

// A paste is taken whole, its spaces around trimmed, or not at all: "1e-3" never becomes "1-3".
TEST_F(DataWindow, PastedTextIsTakenOnlyIfTypingCouldEnterAllOfIt) {
    QLineEdit* editor = editAt(8, 1);
    ASSERT_NE(editor, nullptr);
    editor->clear();
    // The spaces around the number are trimmed, and the rest is all characters typing could enter.
    QGuiApplication::clipboard()->setText(" -15.23 ");
    Menu::instance()->item("EditPaste")->trigger();
    EXPECT_EQ(editor->text(), "-15.23");

    editor->clear();
    QGuiApplication::clipboard()->setText("x9");
    // Ctrl+V goes through the same check: "x9" is refused whole.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "");

    // Text that typing could not enter whole changes nothing, as swallowed keys do: the selected
    // cell text is not replaced.
    editor->setText("12");
    // A refused paste also leaves the selected text in place.
    editor->selectAll();
    QGuiApplication::clipboard()->setText("1e-3");
    Menu::instance()->item("EditPaste")->trigger();
    EXPECT_EQ(editor->text(), "12");
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "12");
}

// A cell takes one field of pasted or dropped text: a copied column's "3", "5" and "4" on lines
// give "3", never "354"; nor does a NUL, another control character or a separator let what
// follows it in.
TEST_F(DataWindow, PastedAndDroppedTextStopsAtTheFirstControlCharacter) {
    QLineEdit* editor = editAt(8, 1);
    ASSERT_NE(editor, nullptr);
    // Each case gives the clipboard text and what the cell keeps: the text before the first line
    // end, tab, U+2028, U+0085, NUL or other control character, trimmed.
    const std::pair<QString, QString> cases[] = {
        {"3\n5\n4\n", "3"},
        {"3\r\n5\r\n4\r\n", "3"},
        {"3\r5\r4", "3"},
        {"-1.5\t2\r\n", "-1.5"},
        {" 2.5 \n7", "2.5"},
        {QString("3") + QChar(0x2028) + "5", "3"},
        {QString("4") + QChar(0x85) + "5", "4"},
        {QString("6") + QChar(0) + "7", "6"},
        {"8\x01"
         "9\x1f"
         "1",
         "8"},
    };
    // Each text is tried by Ctrl+V, by the Edit menu's Paste and by a drop.
    for (const auto& [text, kept] : cases) {
        SCOPED_TRACE(text.toStdString());
        editor->clear();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(editor->text(), kept);
        editor->clear();
        Menu::instance()->item("EditPaste")->trigger();
        EXPECT_EQ(editor->text(), kept);
        editor->clear();
        dropText(editor, text);
        EXPECT_EQ(editor->text(), kept);
    }

    // Nothing before the first line end: the cell text stays.
    editor->setText("12");
    editor->selectAll();
    // With nothing before the first separator, neither the paste nor the drop replaces the
    // selected "12".
    QGuiApplication::clipboard()->setText("\n5\n");
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    dropText(editor, "\t5");
    EXPECT_EQ(editor->text(), "12");
}

TEST_F(DataWindow, DroppedComposedAndContextMenuPastedTextIsTakenOnlyWhole) {
    QPointer<QLineEdit> editor = editAt(8, 2);
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QMimeData dropped;
    // The letter, space and comma make the whole drop refused, and the event is left unaccepted.
    dropped.setText("B 2,5");
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::sendEvent(editor, &drop);
    EXPECT_EQ(editor->text(), "");
    EXPECT_FALSE(drop.isAccepted());

    editor->clear();
    QInputMethodEvent composed;
    // Composed text is checked the same way: "x4,2" is refused, "4.2" taken.
    composed.setCommitString("x4,2");
    QApplication::sendEvent(editor, &composed);
    EXPECT_EQ(editor->text(), "");
    composed.setCommitString("4.2");
    QApplication::sendEvent(editor, &composed);
    EXPECT_EQ(editor->text(), "4.2");

    editor->clear();
    QGuiApplication::clipboard()->setText(" 1 ");
    QString pasted;
    // The context menu runs its own loop, so this timer finds the popup, triggers its Paste, and
    // reads the text before closing the menu.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
                action->trigger();
            }
        }
        // The editor is held in a QPointer because it may be deleted while the menu is up.
        pasted = editor ? editor->text() : "(no editor)";
        menu->close();
    });
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                editor->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(editor, &menuEvent);
    // Lets the menu's loop end before the result is checked.
    QTest::qWait(50);
    EXPECT_EQ(pasted, "1");
}

// The cell editor holds what a data file's cell holds: a pasted or dropped 1 MiB of digits keeps
// its first 255, a key typed into a full cell is refused, and the data file then saves.
TEST_F(DataWindow, TheCellEditorHoldsACellsBytes) {
    // 1 << 20 = 1048576 sevens, far more than the 255 a cell holds.
    const QString mebibyte(1 << 20, u'7');
    const QString full(255, u'7');
    QLineEdit* editor = editAt(3, 1);
    ASSERT_NE(editor, nullptr);
    QGuiApplication::clipboard()->setText(mebibyte);
    editor->clear();
    Menu::instance()->item("EditPaste")->trigger();
    EXPECT_EQ(editor->text(), full);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), full);
    editor->clear();
    dropText(editor, mebibyte);
    EXPECT_EQ(editor->text(), full);

    // A paste into a cell with room for part of it keeps the part before the caret's text.
    editor->setText(QString(250, u'1') + "2");
    editor->setCursorPosition(250);
    Menu::instance()->item("EditPaste")->trigger();
    EXPECT_EQ(editor->text(), QString(250, u'1') + "7777" + "2");

    QTest::keyClick(editor, Qt::Key_3);
    EXPECT_EQ(editor->text().size(), 255) << "a key typed into a full cell is refused";
    // Backspace removes the "7" before the caret, leaving room for the typed "3".
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_3);
    EXPECT_EQ(editor->text(), QString(250, u'1') + "7773" + "2");

    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(dataGrid().cell(3, 1), std::string(250, '1') + "7773" + "2");
    // The 255-character cell must encode with overlongRow 0.
    EXPECT_EQ(datafile::encode(datafile::gridCells(dataGrid())).overlongRow, 0);
}

TEST_F(DataWindow, EngineWritesShowAtOnce) {
    QSignalSpy changed(grid->model(), &QAbstractItemModel::dataChanged);
    dataGrid().setCell(5, 1, "3.5");
    EXPECT_EQ(grid->model()->data(cell(5, 1)).toString(), "3.5");
    ASSERT_EQ(changed.count(), 1);
    // Deleting row 1 moves row 5's value up to row 4, with one more dataChanged.
    dataGrid().deleteRow(1);
    EXPECT_EQ(grid->model()->data(cell(4, 1)).toString(), "3.5");
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(DataWindow, ASelectionChangeMarksTheDataUnsavedAndReloadsTheSeries) {
    QSignalSpy told(window.data(), &Window1::selectionChanged);
    dataGrid().setCell(1, 1, "4");
    dataGrid().setCell(2, 1, "6");
    Module1::datasaved = true;
    // Row 0 differs from the earlier selection (none), so the data is marked unsaved, the signal
    // fires once, and the series reloads with 2 values, row 2's 6 at v[0][2].
    grid->selectRow(0);  // the title row counts like any other
    EXPECT_FALSE(Module1::datasaved);
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(Module1::nvalid, 2);
    EXPECT_EQ(Module1::v[0][2], 6.0);

    dataGrid().setCell(3, 1, "8");
    Module1::datasaved = true;
    // Reselecting the same row reloads nothing: nvalid stays 2 though row 3 now holds 8.
    grid->selectRow(0);  // the same row again is no change
    EXPECT_TRUE(Module1::datasaved);
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(Module1::nvalid, 2);
    // Selecting row 7 is a change and reloads 3 values.
    grid->selectRow(7);  // a row with no data, in a grid with no phase codes
    EXPECT_FALSE(Module1::datasaved);
    EXPECT_EQ(Module1::nvalid, 3);
}

TEST_F(DataWindow, TypingIntoACellMarksTheDataUnsaved) {
    QLineEdit* editor = editAt(3, 1);
    ASSERT_NE(editor, nullptr);
    Module1::datasaved = true;
    // An open editor with nothing typed commits no change and leaves the flag alone.
    Window1::commitOpenEdit();  // nothing typed: nothing changed
    EXPECT_TRUE(Module1::datasaved);

    grid->edit(cell(3, 1));
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "42");
    // Commits the typed "42" and closes the editor.
    Window1::commitOpenEdit();
    EXPECT_EQ(openEditor(), nullptr);
    EXPECT_EQ(dataGrid().cell(3, 1), "42");
    EXPECT_FALSE(Module1::datasaved);
}

TEST_F(DataWindow, KeysInACellNoEditorTakesDoNothing) {
    // Digits in the Time column once jumped to the row of that number; the titles' row takes no
    // keys either.
    for (const QModelIndex& start : {cell(5, 0), cell(150, 0), cell(0, 1)}) {
        grid->setCurrentIndex(start);
        Module1::datasaved = true;
        // Neither the digits, the point nor the letter moves the current cell, opens an editor, or
        // changes the data.
        QTest::keyClicks(grid, "12.T");
        EXPECT_EQ(grid->currentIndex(), start) << start.row() << "," << start.column();
        EXPECT_EQ(openEditor(), nullptr);
        EXPECT_TRUE(Module1::datasaved);
    }
    // No digits landed in row 12 and the title was not overwritten.
    EXPECT_EQ(dataGrid().cell(12, 1), "");
    EXPECT_EQ(dataGrid().cell(0, 1), "Var1(DV)");
}

TEST_F(DataWindow, AClosedWindowComesBackWithAnEmptyGrid) {
    dataGrid().setCell(1, 1, "5");
    // The close deletes the window once deferred deletes run, which the next two calls make
    // happen.
    window->close();  // nothing listens for a Quit: the window closes
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window.isNull());
    // A new window comes with an empty grid and its titles back.
    window = Window1::instance();
    EXPECT_EQ(dataGrid().cell(1, 1), "");
    EXPECT_EQ(window->ListBox1->model()->data(window->ListBox1->model()->index(0, 2)).toString(),
              "Var2(PHASE)");
}

}  // namespace
