#include "core/grid_model.h"

#include <gtest/gtest.h>

#include "core/module1.h"

TEST(GridModel, OpenLaysOutTitlesRowNumbersAndEmptyData) {
    GridModel grid;
    EXPECT_EQ(grid.cell(0, 0), "Time");
    EXPECT_EQ(grid.cell(0, 1), "Var1(DV)");
    EXPECT_EQ(grid.cell(0, 2), "Var2(PHASE)");
    EXPECT_EQ(grid.cell(1, 0), "1");
    EXPECT_EQ(grid.cell(199, 0), "199");
    for (int r = 1; r < GridModel::rowCount; ++r) {
        EXPECT_EQ(grid.cell(r, 1), "");
        EXPECT_EQ(grid.cell(r, 2), "");
    }
}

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
    int row, column, key;
    bool swallow, move;
    int targetRow, targetColumn;
};

class CellKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CellKeyTable, FollowsTheEditorKeyRules) {
    const KeyCase& c = GetParam();
    const CellKeyOutcome outcome = cellKeyDown(c.row, c.column, c.key);
    EXPECT_EQ(outcome.swallow, c.swallow);
    EXPECT_EQ(outcome.move, c.move);
    if (c.move) {
        EXPECT_EQ(outcome.targetRow, c.targetRow);
        EXPECT_EQ(outcome.targetColumn, c.targetColumn);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CellKeyTable,
    ::testing::Values(KeyCase{57, 1, 9, true, true, 58, 1},   // Tab goes down
                      KeyCase{199, 1, 9, true, false, 0, 0},  // Tab in the last row: swallowed
                      KeyCase{10, 2, 31, true, true, 11, 2},  // down arrow
                      KeyCase{199, 2, 31, true, false, 0, 0},
                      KeyCase{2, 1, 30, true, true, 1, 1},   // up arrow
                      KeyCase{1, 1, 30, true, false, 0, 0},  // never reaches the titles
                      KeyCase{5, 2, 28, true, true, 5, 1},   // left arrow
                      KeyCase{5, 1, 28, true, false, 0, 0},  // never reaches the row numbers
                      KeyCase{5, 1, 29, true, true, 5, 2},   // right arrow
                      KeyCase{5, 2, 29, true, false, 0, 0},
                      KeyCase{5, 1, '7', false, false, 0, 0},  // digits pass
                      KeyCase{5, 1, '.', false, false, 0, 0},
                      KeyCase{5, 1, '-', false, false, 0, 0},
                      KeyCase{5, 1, 8, false, false, 0, 0},    // backspace
                      KeyCase{5, 1, 127, false, false, 0, 0},  // delete
                      KeyCase{5, 1, 'a', true, false, 0, 0},   // letters, space, plus, comma,
                      KeyCase{5, 1, ' ', true, false, 0, 0},   // Return and Escape are swallowed
                      KeyCase{5, 1, '+', true, false, 0, 0}, KeyCase{5, 1, ',', true, false, 0, 0},
                      KeyCase{5, 1, 13, true, false, 0, 0}, KeyCase{5, 1, 27, true, false, 0, 0}));
