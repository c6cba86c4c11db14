// The text import on any bytes: a file's bytes read in two pieces split anywhere give the same grid
// and count as the whole read at once, and the bytes imported into both columns and into one as
// clipboard text change only the data columns of rows 1 to 199.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/grid_model.h"
#include "core/module1.h"
#include "core/text_import.h"

namespace {

void checkFixedCells() {
    const GridModel& grid = dataGrid();
    if (grid.cell(0, 0) != "Time" || grid.cell(0, 1) != "Var1(DV)" ||
        grid.cell(0, 2) != "Var2(PHASE)") {
        __builtin_trap();
    }
    for (int r = 1; r < GridModel::rowCount; ++r) {
        if (grid.cell(r, 0) != std::to_string(r)) {
            __builtin_trap();
        }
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
    const Module1::Integer leftOut = whole.finish();
    const std::string cells = dataCells();
    if (leftOut < 0 || !isValidUtf8(cells)) {
        __builtin_trap();
    }

    TextFileImport pieces;
    const std::size_t split = size == 0 ? 0 : data[0] % size;
    pieces.add(bytes.substr(0, split));
    pieces.add(bytes.substr(split));
    if (pieces.finish() != leftOut || dataCells() != cells) {
        __builtin_trap();
    }

    const std::string text(bytes);
    Module1::readtextdata(text);
    Module1::pastedvdata(text);
    Module1::pastephasedata(text);
    checkFixedCells();
    return 0;
}
