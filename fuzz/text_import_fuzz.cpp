// The text import on any bytes: a file's bytes read in two pieces split anywhere give the same grid
// and counts as the whole read at once, and the bytes imported into both columns and into one as
// clipboard text change only the data columns of rows 1 to 199, none beyond what a cell holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data_file.h"
#include "core/grid_model.h"
#include "core/module1.h"
#include "core/text_import.h"

namespace {

void checkCells() {
    const GridModel& grid = dataGrid();
    if (grid.cell(0, 0) != "Time" || grid.cell(0, 1) != "Var1(DV)" ||
        grid.cell(0, 2) != "Var2(PHASE)") {
        __builtin_trap();
    }
    for (int r = 1; r < GridModel::rowCount; ++r) {
        if (grid.cell(r, 0) != std::to_string(r) ||
            grid.cell(r, GridModel::dvColumn).size() > datafile::maxCellBytes ||
            grid.cell(r, GridModel::phaseColumn).size() > datafile::maxCellBytes) {
            __builtin_trap();
        }
    }
}

void checkLoss(const Module1::ImportLoss& loss) {
    if (loss.linesLeftOut < 0 || loss.fieldsCut < 0 || loss.fieldsCut > 2 * Module1::maxrows) {
        __builtin_trap();
    }
}

std::string dataCells() {
    std::string cells;
    for (int r = 1; r < GridModel::rowCount; ++r) {
        for (int c : {GridModel::dvColumn, GridModel::phaseColumn}) {
            cells += dataGrid().cell(r, c);
            cells += '\0';
        }
    }
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    TextFileImport whole;
    whole.add(bytes);
    const Module1::ImportLoss loss = whole.finish();
    checkLoss(loss);
    checkCells();
    const std::string cells = dataCells();
    if (!isValidUtf8(cells)) {
        __builtin_trap();
    }

    TextFileImport pieces;
    const std::size_t split = size == 0 ? 0 : data[0] % size;
    pieces.add(bytes.substr(0, split));
    pieces.add(bytes.substr(split));
    if (pieces.finish() != loss || dataCells() != cells) {
        __builtin_trap();
    }

    const std::string text(bytes);
    for (const auto import :
         {&Module1::readtextdata, &Module1::pastedvdata, &Module1::pastephasedata}) {
        checkLoss(import(text));
        checkCells();
    }
    return 0;
}
