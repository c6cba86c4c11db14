/*
 * Converts the grid's two data columns to and from the data file's length-prefixed bytes, and into
 * tab- and CR-delimited text. gridCells and setGridCells map rows 1 to 199 onto the interleaved
 * cell array that encode and decode work on. lastFilledRow bounds each text export, so trailing
 * empty rows are never written.
 */
#include "core/data_file.h"

#include <algorithm>

#include "core/grid_model.h"
#include "core/text_import.h"

namespace datafile {

namespace {

constexpr int dv = GridModel::dvColumn;
constexpr int ph = GridModel::phaseColumn;

void appendString(std::string& out, std::string_view text) {
    // The length fits in one byte only because encode rejects any cell longer than maxCellBytes
    // before writing anything; the four-byte tag fits as well.
    out.push_back(static_cast<char>(static_cast<unsigned char>(text.size())));
    out.append(text);
}

// Reads one length-prefixed string at `pos`; false when the bytes end before it does.
bool readString(std::string_view bytes, std::size_t& pos, std::string_view& text) {
    if (pos >= bytes.size()) {
        return false;
    }
    const std::size_t length = static_cast<unsigned char>(bytes[pos]);
    // The check is a subtraction so it cannot overflow: pos is below size here, so size - pos - 1
    // is the number of bytes after the length byte. With 6 bytes and pos 0, length 5 reads bytes 1
    // to 5, and length 6 fails.
    if (bytes.size() - pos - 1 < length) {
        return false;
    }
    text = bytes.substr(pos + 1, length);
    pos += 1 + length;
    return true;
}

}  // namespace

CellTexts gridCells(const GridModel& grid) {
    CellTexts cells;
    for (int r = 1; r <= rows; ++r) {
        cells[2 * (r - 1)] = grid.cell(r, dv);
        cells[2 * r - 1] = grid.cell(r, ph);
    }
    return cells;
}

void setGridCells(GridModel& grid, const CellTexts& cells) {
    for (int r = 1; r <= rows; ++r) {
        grid.setCell(r, dv, cells[2 * (r - 1)]);
        grid.setCell(r, ph, cells[2 * r - 1]);
    }
}

Encoding encode(const CellTexts& cells) {
    for (int i = 0; i < cellCount; ++i) {
        if (cells[i].size() > maxCellBytes) {
            // Cells 0 and 1 belong to row 1, so cell 5 (row 3's phase) gives 5 / 2 + 1 = 3. The
            // bytes stay empty.
            return {{}, i / 2 + 1};
        }
    }
    Encoding result;
    std::string& out = result.bytes;
    appendString(out, tag);
    for (const std::string& cell : cells) {
        appendString(out, cell);
    }
    return result;
}

Decoding decode(std::string_view bytes) {
    Decoding result;
    std::size_t pos = 0;
    std::string_view text;
    if (!readString(bytes, pos, text) || text != tag) {
        result.fault = Fault::wrongTag;
        return result;
    }
    for (std::string& cell : result.cells) {
        if (!readString(bytes, pos, text)) {
            // Cells read before the fault are cleared, so a fault always leaves every cell empty.
            result.cells = {};
            result.fault = Fault::truncated;
            return result;
        }
        cell = isValidUtf8(text) ? std::string(text) : latin1ToUtf8(text);
    }
    return result;
}

int lastFilledRow(const GridModel& grid) {
    // A row counts as filled when either column has text, so a phase typed below the last DV still
    // extends the range.
    return std::max(lastFilledRow(grid, dv), lastFilledRow(grid, ph));
}

int lastFilledRow(const GridModel& grid, int column) {
    // The scan runs from the bottom, so the first non-empty cell it meets is the answer; an empty
    // column gives 0.
    for (int r = rows; r >= 1; --r) {
        if (!grid.cell(r, column).empty()) {
            return r;
        }
    }
    return 0;
}

namespace {

std::string bothColumns(const GridModel& grid, std::string_view lineEnd) {
    std::string text;
    const int last = lastFilledRow(grid);
    // Rows with one empty cell still get their tab, so both columns stay aligned line by line.
    for (int r = 1; r <= last; ++r) {
        text += grid.cell(r, dv);
        text += '\t';
        text += grid.cell(r, ph);
        text += lineEnd;
    }
    return text;
}

}  // namespace

std::string tabDelimitedText(const GridModel& grid) {
    return bothColumns(grid, "\r\n");
}

std::string copyBothColumnsText(const GridModel& grid) {
    return bothColumns(grid, "\r");
}

std::string copyColumnText(const GridModel& grid, int column) {
    std::string text;
    const int last = lastFilledRow(grid, column);
    for (int r = 1; r <= last; ++r) {
        text += grid.cell(r, column);
        text += '\r';
    }
    return text;
}

}  // namespace datafile
