/*
 * Holds the grid's text and reports every change through the listener and the revision counter.
 * dataGrid gives the process its single grid. cellKeyDown decides which key moves the cell editor,
 * which it accepts and which it swallows, and records the target in Module1's row and column.
 */
#include "core/grid_model.h"

#include "core/key_rules.h"
#include "core/module1.h"

GridModel::GridModel() {
    open();
}

void GridModel::open() {
    rows_.assign(rowCount, {});
    for (int r = 0; r < rowCount; ++r) {
        // Row 0's number is overwritten by the titles on the next line.
        rows_[r][0] = std::to_string(r);
    }
    rows_[0] = {"Time", "Var1(DV)", "Var2(PHASE)"};
    notify(-1, -1);
}

void GridModel::setCell(int row, int column, std::string text) {
    if (row < 0 || row >= rowCount || column < 0 || column >= columnCount) {
        return;
    }
    // Unchanged text returns before notify, so neither the revision nor the listener sees a
    // change.
    if (rows_[row][column] == text) {
        return;
    }
    rows_[row][column] = std::move(text);
    notify(row, column);
}

void GridModel::deleteRow(int row) {
    if (row < 1 || row >= rowCount) {
        return;
    }
    rows_.erase(rows_.begin() + row);
    // Appending keeps rowCount rows after the erase, and renumbering is needed because column 0
    // moved up with the erased row's successors.
    rows_.push_back({});
    for (int r = 1; r < rowCount; ++r) {
        rows_[r][0] = std::to_string(r);
    }
    notify(-1, -1);
}

GridModel& dataGrid() {
    static GridModel grid;
    return grid;
}

CellKeyOutcome cellKeyDown(int row, int column, int key) {
    Module1::myrow = row;
    Module1::mycolumn = column;
    const auto code = static_cast<char32_t>(key);
    bool navigation = true;
    switch (code) {
        case keycode::tab:  // Tab goes down, not right
        case keycode::down:
            ++Module1::myrow;
            break;
        case keycode::left:
            --Module1::mycolumn;
            break;
        case keycode::right:
            ++Module1::mycolumn;
            break;
        case keycode::up:
            --Module1::myrow;
            break;
        default:
            navigation = false;
    }
    // Up arrow in row 1 targets row 0, which is not editable, so there is no move and the key
    // falls through to the character check.
    if (navigation && GridModel::isEditable(static_cast<int>(Module1::myrow),
                                            static_cast<int>(Module1::mycolumn))) {
        return {true, true, static_cast<int>(Module1::myrow), static_cast<int>(Module1::mycolumn)};
    }
    // Any key that neither types a signed-decimal character nor deletes is swallowed.
    const bool passes = typesCharacterOf(signedDecimalKeySet, code) || isDeletionKey(code);
    return {!passes, false, row, column};
}
