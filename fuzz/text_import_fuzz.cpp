// The text import on any bytes: decoded as a file's text is, then imported into both columns and
// into one. Only the data columns of rows 1 to 199 may change.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        decodeImportBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!isValidUtf8(text)) {
        __builtin_trap();
    }
    const Module1::Integer leftOut = Module1::readtextdata(text);
    const auto lines = splitImportText(text);
    if (leftOut < 0 || static_cast<std::size_t>(leftOut) > lines.size()) {
        __builtin_trap();
    }
    Module1::pastedvdata(text);
    Module1::pastephasedata(text);
    checkFixedCells();
    return 0;
}
