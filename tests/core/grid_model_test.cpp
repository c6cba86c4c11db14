/*
 * Tests the process's data grid model: a fresh grid's titles, row numbers and empty data cells,
 * which cells may be edited, how deleting a row shifts the rows below while keeping the grid's
 * size, and how cellKeyDown decides, for each key in each cell, whether to swallow it and where to
 * move.
 */
#include "core/grid_model.h"

#include <gtest/gtest.h>

#include <string>

#include "core/module1.h"

TEST(GridModel, OpenLaysOutTitlesRowNumbersAndEmptyData) {
    GridModel grid;
    EXPECT_EQ(grid.cell(0, 0), "Time");
    EXPECT_EQ(grid.cell(0, 1), "Var1(DV)");
    EXPECT_EQ(grid.cell(0, 2), "Var2(PHASE)");
    EXPECT_EQ(grid.cell(1, 0), "1");
    EXPECT_EQ(grid.cell(199, 0), "199");
    // Every data cell of every observation row starts empty.
    for (int r = 1; r < GridModel::rowCount; ++r) {
        EXPECT_EQ(grid.cell(r, 1), "");
        EXPECT_EQ(grid.cell(r, 2), "");
    }
}

// Only rows 1 to 199 in columns 1 and 2 may be edited; the title row, the row numbers and row 200
// may not.
TEST(GridModel, OnlyDataCellsOfObservationRowsAreEditable) {
    EXPECT_FALSE(GridModel::isEditable(0, 1));
    EXPECT_FALSE(GridModel::isEditable(5, 0));
    EXPECT_TRUE(GridModel::isEditable(1, 1));
    EXPECT_TRUE(GridModel::isEditable(199, 2));
    EXPECT_FALSE(GridModel::isEditable(200, 1));
}

TEST(GridModel, DeleteRowRenumbersAndKeepsTwoHundredRows) {
    GridModel grid;
    grid.setCell(1, 1, "a");
    grid.setCell(2, 1, "b");
    grid.setCell(199, 2, "z");
    // Rows below the deleted one move up by one, the last row is refilled empty and the row
    // numbers are rewritten, so row 199 is still numbered 199.
    grid.deleteRow(1);
    EXPECT_EQ(grid.cell(1, 1), "b");
    EXPECT_EQ(grid.cell(1, 0), "1");
    EXPECT_EQ(grid.cell(198, 2), "z");
    EXPECT_EQ(grid.cell(199, 0), "199");
    EXPECT_EQ(grid.cell(199, 2), "");
    grid.deleteRow(0);  // the title row is never removed
    EXPECT_EQ(grid.cell(0, 0), "Time");
}

struct KeyCase {
    const char* name;
    int row, column, key;
    bool swallow, move;
    int targetRow, targetColumn;
};

// Shows the case's name in failure messages in place of its raw fields.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class CellKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CellKeyTable, FollowsTheEditorKeyRules) {
    const KeyCase& c = GetParam();
    const CellKeyOutcome outcome = cellKeyDown(c.row, c.column, c.key);
    EXPECT_EQ(outcome.swallow, c.swallow);
    EXPECT_EQ(outcome.move, c.move);
    // The target is checked only for keys that move; a swallowed key with no move may leave it
    // anywhere.
    if (c.move) {
        EXPECT_EQ(outcome.targetRow, c.targetRow);
        EXPECT_EQ(outcome.targetColumn, c.targetColumn);
    }
}

// A key either passes to the editor unchanged or is swallowed; among the swallowed ones only the
// movement keys move, and only when their target stays in rows 1 to 199 and columns 1 to 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, CellKeyTable,
    ::testing::Values(KeyCase{"TabGoesDown", 57, 1, 9, true, true, 58, 1},
                      KeyCase{"TabInTheLastRowIsSwallowed", 199, 1, 9, true, false, 0, 0},
                      KeyCase{"DownArrow", 10, 2, 31, true, true, 11, 2},
                      KeyCase{"DownArrowInTheLastRowIsSwallowed", 199, 2, 31, true, false, 0, 0},
                      KeyCase{"UpArrow", 2, 1, 30, true, true, 1, 1},
                      KeyCase{"UpArrowNeverReachesTheTitles", 1, 1, 30, true, false, 0, 0},
                      KeyCase{"LeftArrow", 5, 2, 28, true, true, 5, 1},
                      KeyCase{"LeftArrowNeverReachesTheRowNumbers", 5, 1, 28, true, false, 0, 0},
                      KeyCase{"RightArrow", 5, 1, 29, true, true, 5, 2},
                      KeyCase{"RightArrowInTheLastColumnIsSwallowed", 5, 2, 29, true, false, 0, 0},
                      KeyCase{"DigitPasses", 5, 1, '7', false, false, 0, 0},
                      KeyCase{"PointPasses", 5, 1, '.', false, false, 0, 0},
                      KeyCase{"MinusPasses", 5, 1, '-', false, false, 0, 0},
                      KeyCase{"BackspacePasses", 5, 1, 8, false, false, 0, 0},
                      KeyCase{"DeletePasses", 5, 1, 127, false, false, 0, 0},
                      KeyCase{"LetterIsSwallowed", 5, 1, 'a', true, false, 0, 0},
                      KeyCase{"SpaceIsSwallowed", 5, 1, ' ', true, false, 0, 0},
                      KeyCase{"PlusIsSwallowed", 5, 1, '+', true, false, 0, 0},
                      KeyCase{"CommaIsSwallowed", 5, 1, ',', true, false, 0, 0},
                      KeyCase{"ReturnIsSwallowed", 5, 1, 13, true, false, 0, 0},
                      KeyCase{"EscapeIsSwallowed", 5, 1, 27, true, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The target follows the key even when no move is made: up in row 1 sets row 0, and right in
// column 2 sets column 3.
TEST(CellKey, TargetIsSetFromTheEditedCellAtEveryKey) {
    cellKeyDown(1, 1, 30);  // up arrow in row 1: the target stays outside the block
    EXPECT_EQ(Module1::myrow, 0);
    EXPECT_EQ(Module1::mycolumn, 1);
    cellKeyDown(7, 2, '5');
    EXPECT_EQ(Module1::myrow, 7);
    EXPECT_EQ(Module1::mycolumn, 2);
    cellKeyDown(7, 2, 29);
    EXPECT_EQ(Module1::myrow, 7);
    EXPECT_EQ(Module1::mycolumn, 3);
}
