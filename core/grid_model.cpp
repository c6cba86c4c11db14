#include "core/grid_model.h"

#include <string_view>

#include "core/module1.h"

GridModel::GridModel() {
    open();
}

void GridModel::open() {
    rows_.assign(rowCount, {});
    for (int r = 0; r < rowCount; ++r) {
        rows_[r][0] = std::to_string(r);
    }
    rows_[0] = {"Time", "Var1(DV)", "Var2(PHASE)"};
    notify(-1, -1);
}

void GridModel::setCell(int row, int column, std::string text) {
    if (row < 0 || row >= rowCount || column < 0 || column >= columnCount) {
        return;
    }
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
    bool navigation = true;
    switch (key) {
        case 9:  // Tab goes down, not right
        case 31:
            ++Module1::myrow;
            break;
        case 28:
            --Module1::mycolumn;
            break;
        case 29:
            ++Module1::mycolumn;
            break;
        case 30:
            --Module1::myrow;
            break;
        default:
            navigation = false;
    }
    if (navigation && GridModel::isEditable(static_cast<int>(Module1::myrow),
                                            static_cast<int>(Module1::mycolumn))) {
        return {true, true, static_cast<int>(Module1::myrow), static_cast<int>(Module1::mycolumn)};
    }
    constexpr std::string_view accepted = "0123456789.-";
    const bool passes =
        key == 8 || key == 127 ||
        (key > 0 && key < 128 && accepted.find(static_cast<char>(key)) != std::string_view::npos);
    return {!passes, false, row, column};
}
