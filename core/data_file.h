#pragma once
// The texts in which the grid's observation rows leave and enter the program: the binary data
// file (".zvr"), the tab-delimited text file and the copied clipboard texts.
//
// Data file: 399 length-prefixed strings (one length byte 0-255, then that many bytes): the tag
// "ZVRA", then the DV and phase cells of rows 1 to 199 in that order, as UTF-8.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class GridModel;

namespace datafile {

inline constexpr std::string_view tag = "ZVRA";
inline constexpr int rows = 199;
inline constexpr int cellCount = 2 * rows;
inline constexpr std::size_t maxCellBytes = 255;
// A tag and 398 cells of 255 bytes, each with its length byte: nothing past this is ever read.
inline constexpr std::size_t maxFileBytes = (1 + tag.size()) + cellCount * (1 + maxCellBytes);

// Rows 1 to 199 in order, DV cell then phase cell: cells[2 * (row - 1)] and cells[2 * row - 1].
using CellTexts = std::array<std::string, cellCount>;

CellTexts gridCells(const GridModel& grid);
void setGridCells(GridModel& grid, const CellTexts& cells);

// The file's bytes; when a cell is too long for its length byte, no bytes and the first such
// row (1 to 199).
struct Encoding {
    std::string bytes;
    int overlongRow = 0;
};
Encoding encode(const CellTexts& cells);

enum class Fault {
    none,
    wrongTag,   // no tag, or a first string other than "ZVRA"
    truncated,  // the bytes end before the 399th string does
};
// Reads the tag and 398 cells and ignores any bytes after them. A cell that is not valid UTF-8
// is read as Latin-1. On a fault the cells are all empty.
struct Decoding {
    Fault fault = Fault::none;
    CellTexts cells;
};
Decoding decode(std::string_view bytes);

// The last row in 1 to 199 whose DV or phase cell is not empty; 0 when there is none.
int lastFilledRow(const GridModel& grid);
// The same for one column (GridModel::dvColumn or phaseColumn).
int lastFilledRow(const GridModel& grid, int column);

// Tab-delimited text: rows 1 to the last filled row, each DV, tab, phase, CR LF.
std::string tabDelimitedText(const GridModel& grid);

// Clipboard texts, every line ended by CR alone. Both columns: DV, tab, phase, down to the last
// row where either is filled. One column (GridModel::dvColumn or phaseColumn): its cells down to
// its own last filled row.
std::string copyBothColumnsText(const GridModel& grid);
std::string copyColumnText(const GridModel& grid, int column);

}  // namespace datafile
