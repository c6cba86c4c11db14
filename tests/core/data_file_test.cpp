/*
 * Tests the data file format and the text copied from the grid: encoding writes a tag and then 398
 * length-prefixed cells taken row by row, DV then phase, and decoding reverses it. Decoding checks
 * the tag, refuses a file cut short and leaves every cell empty on any fault. Loading the cells
 * back into the grid touches only the data columns. Tab-delimited and clipboard text stop at the
 * last filled row and end lines with CR LF or CR alone.
 */
#include "core/data_file.h"

#include <gtest/gtest.h>

#include "core/grid_model.h"

namespace {

using namespace std::string_literals;

constexpr int dv = GridModel::dvColumn;
constexpr int ph = GridModel::phaseColumn;

// Writes both data cells of each given row; rows not listed keep the empty cells of a fresh grid.
GridModel gridWith(std::initializer_list<std::tuple<int, std::string, std::string>> rows) {
    GridModel grid;
    for (const auto& [row, dvText, phaseText] : rows) {
        grid.setCell(row, dv, dvText);
        grid.setCell(row, ph, phaseText);
    }
    return grid;
}

// The bytes of a data file: the tag, then one length byte and the text of each given cell, then
// zero bytes for the empty cells that follow, 398 cells in all.
std::string fileBytes(std::initializer_list<std::string> leadingCells) {
    // Each given cell's length must fit in one byte and at most 398 cells may be given, or the
    // bytes are not a valid file.
    std::string bytes = "\x04ZVRA";
    for (const std::string& cell : leadingCells) {
        bytes += static_cast<char>(cell.size());
        bytes += cell;
    }
    // Each remaining cell is empty and so writes only a zero length byte: two given cells leave
    // 396.
    bytes.append(398 - leadingCells.size(), '\0');
    return bytes;
}

}  // namespace

TEST(DataFile, EncodesTheTagAndEveryCellLengthPrefixed) {
    const auto empty = datafile::encode(datafile::gridCells(GridModel()));
    EXPECT_EQ(empty.overlongRow, 0);
    // 403 is the tag's 5 bytes plus one zero length byte for each of the 398 cells.
    EXPECT_EQ(empty.bytes.size(), 403u);
    EXPECT_EQ(empty.bytes, "\x04ZVRA"s + std::string(398, '\0'));

    const auto one = datafile::encode(datafile::gridCells(gridWith({{1, "12", "0"}})));
    // 406 is 5 tag bytes, 3 for cell 12, 2 for cell 0 and 396 empty cells.
    EXPECT_EQ(one.bytes.size(), 406u);
    EXPECT_EQ(one.bytes,
              "\x04ZVRA\x02"
              "12\x01"
              "0"s +
                  std::string(396, '\0'));

    // A phase without a DV value, an empty row between filled ones, text kept as it stands.
    const auto small = datafile::encode(
        datafile::gridCells(gridWith({{1, "3.5", "A"}, {3, "", "B"}, {4, " x", "é"}})));
    // Rows run DV then phase, so row 2 gives two empty cells and row 3 gives an empty DV before B.
    EXPECT_EQ(small.bytes, fileBytes({"3.5", "A", "", "", "", "B", " x", "é"}));
}

TEST(DataFile, RefusesACellLongerThan255BytesNamingItsRow) {
    const std::string longest(255, 'x');
    // 255 bytes is the longest cell accepted, even in the last row.
    EXPECT_EQ(
        datafile::encode(datafile::gridCells(gridWith({{199, longest, longest}}))).overlongRow, 0);

    // Rows 9 and 7 both hold a 256-byte cell; row 7 comes first in cell order and is the one
    // named, and no bytes are written.
    const auto refused = datafile::encode(
        datafile::gridCells(gridWith({{9, longest + "y", ""}, {7, "1", longest + "y"}})));
    EXPECT_EQ(refused.overlongRow, 7);
    EXPECT_TRUE(refused.bytes.empty());
}

TEST(DataFile, DecodeRestoresEveryCellAndIgnoresTrailingBytes) {
    datafile::CellTexts cells;
    for (int i = 0; i < datafile::cellCount; ++i) {
        // Every fifth cell is empty and every seventh carries non-ASCII text, so empty, plain and
        // multi-byte cells all make the round trip.
        cells[i] = i % 5 == 0 ? std::string() : "c" + std::to_string(i) + (i % 7 == 0 ? " é" : "");
    }
    cells[397] = std::string(255, 'z');
    const std::string bytes = datafile::encode(cells).bytes;

    // Decoding stops after the 398th cell, so any bytes after it, even a second tag, are ignored.
    for (const std::string& trailing : {""s, "\x05more bytes"s, "\x04ZVRA"s}) {
        const auto decoded = datafile::decode(bytes + trailing);
        EXPECT_EQ(decoded.fault, datafile::Fault::none);
        EXPECT_EQ(decoded.cells, cells);
    }
}

TEST(DataFile, DecodeRefusesAForeignOrIncompleteFile) {
    const std::string good = fileBytes({"12", "0"});
    struct Case {
        const char* what;
        std::string bytes;
        datafile::Fault fault;
    };
    const Case cases[] = {
        {"empty file", "", datafile::Fault::wrongTag},
        {"other tag", "\x04ZVRB" + good.substr(5), datafile::Fault::wrongTag},
        {"tag in lower case", "\x04zvra" + good.substr(5), datafile::Fault::wrongTag},
        {"tag of another length", "\x05ZVRAA" + good.substr(5), datafile::Fault::wrongTag},
        {"tag cut short", "\x04ZV", datafile::Fault::wrongTag},
        {"tag alone", "\x04ZVRA", datafile::Fault::truncated},
        {"last cell missing", good.substr(0, good.size() - 1), datafile::Fault::truncated},
        {"length byte past the end",
         good.substr(0, good.size() - 1) + "\x05"
                                           "ab",
         datafile::Fault::truncated},
    };
    for (const Case& c : cases) {
        const auto decoded = datafile::decode(c.bytes);
        EXPECT_EQ(decoded.fault, c.fault) << c.what;
        // A fault leaves every cell empty, not just the cells after the failure.
        EXPECT_EQ(decoded.cells, datafile::CellTexts{}) << c.what;
    }
}

TEST(DataFile, DecodeReadsACellThatIsNotUtf8AsLatin1) {
    // A cell that is valid UTF-8 is kept as it is; the other two are read byte by byte as Latin-1.
    const auto decoded = datafile::decode(fileBytes({"caf\xE9", "\xC3\xA9", "\xFF"}));
    ASSERT_EQ(decoded.fault, datafile::Fault::none);
    EXPECT_EQ(decoded.cells[0], "café");
    EXPECT_EQ(decoded.cells[1], "é");
    EXPECT_EQ(decoded.cells[2], "ÿ");
}

TEST(DataFile, SetGridCellsWritesOnlyTheDataColumnsOfRows1To199) {
    GridModel grid = gridWith({{1, "old", "old"}, {199, "x", "y"}});
    datafile::CellTexts cells;
    // A cell's index is 2 times (row minus 1), plus 1 for the phase: row 2 DV is 2, row 199 phase
    // is 397.
    cells[2] = "5";    // row 2, DV
    cells[397] = "B";  // row 199, phase
    datafile::setGridCells(grid, cells);
    // Row 1's old values are cleared because cells 0 and 1 are empty; the titles and row numbers
    // stay as they were.
    EXPECT_EQ(grid.cell(1, dv), "");
    EXPECT_EQ(grid.cell(1, ph), "");
    EXPECT_EQ(grid.cell(2, dv), "5");
    EXPECT_EQ(grid.cell(199, dv), "");
    EXPECT_EQ(grid.cell(199, ph), "B");
    EXPECT_EQ(grid.cell(0, dv), "Var1(DV)");
    EXPECT_EQ(grid.cell(199, 0), "199");
}

TEST(TabDelimitedText, WritesRowsDownToTheLastFilledOneWithCrLf) {
    EXPECT_EQ(datafile::tabDelimitedText(GridModel()), "");
    // The empty row 2 still writes a tab and a line end, and writing stops at row 4, the last
    // filled row.
    EXPECT_EQ(datafile::tabDelimitedText(gridWith({{1, "12", "0"}, {3, "13", "1"}, {4, "", "B"}})),
              "12\t0\r\n\t\r\n13\t1\r\n\tB\r\n");
    std::string lastRowOnly;
    for (int r = 1; r < 199; ++r) {
        lastRowOnly += "\t\r\n";
    }
    // Text is written unchanged, spaces and comma included.
    EXPECT_EQ(datafile::tabDelimitedText(gridWith({{199, " a ", "1,5"}})),
              lastRowOnly + " a \t1,5\r\n");
}

TEST(CopyText, ColumnsEndEveryLineWithCrAlone) {
    GridModel grid = gridWith({{1, "a", "1"}, {2, "b", "1"}, {4, "d", "2"}, {20, "", "x"}});
    // The DV column stops at row 4, its last filled cell, even though row 20 holds a phase.
    EXPECT_EQ(datafile::copyColumnText(grid, dv), "a\rb\r\rd\r");

    std::string phase = "1\r1\r\r2\r";
    for (int r = 5; r < 20; ++r)
        phase += "\r";
    EXPECT_EQ(datafile::copyColumnText(grid, ph), phase + "x\r");

    for (int r = 5; r <= 10; ++r)
        grid.setCell(r, dv, std::to_string(r));
    std::string both = "a\t1\rb\t1\r\t\rd\t2\r";
    for (int r = 5; r <= 10; ++r)
        both += std::to_string(r) + "\t\r";
    for (int r = 11; r < 20; ++r)
        both += "\t\r";
    both += "\tx\r";
    // Both columns run to row 20, the last row with either cell filled, and each line joins its
    // two cells with a tab.
    EXPECT_EQ(datafile::copyBothColumnsText(grid), both);
    EXPECT_EQ(both.find('\n'), std::string::npos);

    const GridModel empty;
    EXPECT_EQ(datafile::copyColumnText(empty, dv), "");
    EXPECT_EQ(datafile::copyColumnText(empty, ph), "");
    EXPECT_EQ(datafile::copyBothColumnsText(empty), "");
}
