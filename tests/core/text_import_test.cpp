// Importing text into the grid's data columns: line ends, empty fields, the 199-row limit, fields
// cut to what a cell holds, and the decoding of imported bytes. Every data cell holds "old" before
// an import, so a cell that an import failed to replace would show.

#include "core/text_import.h"

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {

using Module1::ImportLoss;
using Module1::Integer;

// textFile: the text as a file's bytes, fed to TextFileImport one byte at a time.
enum class Routine { readtextdata, pastedvdata, pastephasedata, textFile };

// One row of the import table: the routine to run, the text it gets, the cells it must leave and
// the loss it must report.
struct ImportCase {
    std::string name;
    Routine routine;
    std::string text;
    // Rows 1, 2, ... of each handled column; the rows after them must be "". A column the
    // routine does not handle must keep "old" in every row.
    std::vector<std::string> dv;
    // Expected phase cells, read the same way as dv: rows past the end of the list must be "", and
    // a routine that does not handle phase must leave "old".
    std::vector<std::string> phase;
    // Expected ImportLoss::linesLeftOut: lines past the last grid row that held content in a
    // column the routine handles.
    Integer leftOut;
    // Expected ImportLoss::fieldsCut; defaults to 0, so only the cases about long fields give it.
    Integer fieldsCut = 0;
};

// GoogleTest prints a parameter through PrintTo, so failures name the case instead of dumping its
// possibly huge text.
void PrintTo(const ImportCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs one case's text through the routine it names and returns the loss that routine reports.
ImportLoss runImport(Routine routine, const std::string& text) {
    switch (routine) {
        case Routine::readtextdata:
            return Module1::readtextdata(text);
        case Routine::pastedvdata:
            return Module1::pastedvdata(text);
        case Routine::pastephasedata:
            return Module1::pastephasedata(text);
        // Each char becomes its own one-byte piece, so every line end, tab and multi-byte
        // character is split across add calls at some point.
        case Routine::textFile: {
            TextFileImport import;
            for (const char c : text) {
                import.add(std::string_view(&c, 1));
            }
            // finish closes the last line, which may have no line end, and returns the loss over
            // the whole file.
            return import.finish();
        }
    }
    // Only reached for a value outside the enum; -1 matches no expected count, so such a case
    // fails.
    return {-1, -1};
}

// lineCount lines "r<TAB>-r" for r = 1.., each ended by CR LF, then the given tail.
std::string numberedLines(int lineCount, const std::string& tail = "") {
    // For example, numberedLines(2, "x") gives "1\t-1\r\n2\t-2\r\nx", whose lines match dvRows and
    // phaseRows row for row.
    std::string text;
    for (int r = 1; r <= lineCount; ++r) {
        text += std::to_string(r) + "\t-" + std::to_string(r) + "\r\n";
    }
    return text + tail;
}

// Builds long fields for the cell-limit cases, e.g. repeated("7", 300) is 300 sevens.
std::string repeated(const std::string& text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) {
        all += text;
    }
    return all;
}

// One expected cell per grid row, prefix then row number: "" gives "1".."maxrows" and "-" gives
// "-1".."-maxrows".
std::vector<std::string> numberedColumn(const char* prefix) {
    std::vector<std::string> column;
    for (int r = 1; r <= Module1::maxrows; ++r) {
        column.push_back(prefix + std::to_string(r));
    }
    return column;
}

// The cells numberedLines leaves once the grid is full; the 199-line cases rely on maxrows being
// 199.
const std::vector<std::string> dvRows = numberedColumn("");
const std::vector<std::string> phaseRows = numberedColumn("-");

// Worked counts: 200 lines leave out 1; after 199 lines, "\r\n\r\n7" leaves out 3, because blank
// lines before a later line with content count too, while "\r\n\r\n\t\r\n" leaves out 0 since "\t"
// has two empty fields. A field only counts when its column is handled, so "\t5" past the limit is
// lost for readtextdata but not for pastedvdata. A cut keeps whole UTF-8 characters: 254 "a" then
// a two-byte character keeps only the 254 bytes.
const std::vector<ImportCase> importCases = {
    {"TwoLinesWithCrLf", Routine::readtextdata, "12\t1\r\n13\t1\r\n", {"12", "13"}, {"1", "1"}, 0},
    {"TwoLinesWithoutFinalLineEnd",
     Routine::readtextdata,
     "12\t1\r\n13\t1",
     {"12", "13"},
     {"1", "1"},
     0},
    {"CrOnlyLineEnds", Routine::readtextdata, "12\t1\r13\t1\r", {"12", "13"}, {"1", "1"}, 0},
    {"LfOnlyLineEnds", Routine::readtextdata, "1\n2\n3\n", {"1", "2", "3"}, {}, 0},
    {"MixedLineEnds", Routine::readtextdata, "1\r\n2\r3\n4", {"1", "2", "3", "4"}, {}, 0},
    {"CrBeforeCrLfIsAnEmptyLine", Routine::readtextdata, "1\r\r\n2", {"1", "", "2"}, {}, 0},
    {"LfBeforeCrIsAnEmptyLine", Routine::readtextdata, "1\n\r2", {"1", "", "2"}, {}, 0},
    {"EmptyTextBlanksBothColumns", Routine::readtextdata, "", {}, {}, 0},
    {"LineEndAloneBlanksBothColumns", Routine::readtextdata, "\r\n", {}, {}, 0},
    {"BlankLineInside",
     Routine::readtextdata,
     "1\t5\r\n\r\n3\t6\r\n",
     {"1", "", "3"},
     {"5", "", "6"},
     0},
    {"LineWithDvOnlyBlanksItsPhase", Routine::readtextdata, "5", {"5"}, {""}, 0},
    {"LineWithPhaseOnlyBlanksItsDv", Routine::readtextdata, "\t2", {""}, {"2"}, 0},
    {"FieldsBeyondTheSecondAreIgnored", Routine::readtextdata, "1\t2\t3", {"1"}, {"2"}, 0},
    {"EmptyFieldsBetweenTabs", Routine::readtextdata, "\t\t9\r\n7\t\t", {"", "7"}, {"", ""}, 0},
    {"SpacesLettersAndOtherTextKept",
     Routine::readtextdata,
     " \tA\r\n1,5\t\xC3\xA9",
     {" ", "1,5"},
     {"A", "\xC3\xA9"},
     0},
    {"PasteDvTakesTheFirstField", Routine::pastedvdata, "1\t2\r\n3\t4", {"1", "3"}, {}, 0},
    {"PastePhaseTakesTheFirstField", Routine::pastephasedata, "1\t2\r\n3\t4", {}, {"1", "3"}, 0},
    {"PasteDvOfEmptyText", Routine::pastedvdata, "", {}, {}, 0},
    {"PastePhaseOfEmptyText", Routine::pastephasedata, "", {}, {}, 0},
    {"ExactlyAsManyLinesAsRows", Routine::readtextdata, numberedLines(199), dvRows, phaseRows, 0},
    {"OneLineTooMany", Routine::readtextdata, numberedLines(200), dvRows, phaseRows, 1},
    {"FiftyOneLinesTooMany", Routine::readtextdata, numberedLines(250), dvRows, phaseRows, 51},
    {"OneLineTooManyWithoutFinalLineEnd", Routine::readtextdata, numberedLines(199, "x"), dvRows,
     phaseRows, 1},
    {"EmptyLinesBeyondTheLimitAreNoLoss", Routine::readtextdata,
     numberedLines(199, "\r\n\r\n\t\r\n"), dvRows, phaseRows, 0},
    {"ContentFarBeyondTheLimit", Routine::readtextdata, numberedLines(199, "\r\n\r\n7"), dvRows,
     phaseRows, 3},
    {"PhaseBeyondTheLimitIsLostOnReadtextdata", Routine::readtextdata, numberedLines(199, "\t5"),
     dvRows, phaseRows, 1},
    {"PhaseBeyondTheLimitIsNoLossOnPastedvdata",
     Routine::pastedvdata,
     numberedLines(199, "\t5"),
     dvRows,
     {},
     0},
    {"DvBeyondTheLimitIsLostOnPastephasedata",
     Routine::pastephasedata,
     numberedLines(199, "5"),
     {},
     dvRows,
     1},
    {"FieldsLongerThanACellAreCut",
     Routine::readtextdata,
     repeated("7", 300) + "\t" + repeated("8", 256) + "\r\n" + repeated("9", 255) + "\t1",
     {repeated("7", 255), repeated("9", 255)},
     {repeated("8", 255), "1"},
     0,
     2},
    {"TwoByteCharacterAtTheCutGoesWhole",
     Routine::readtextdata,
     repeated("a", 254) + "\xC3\xA9" + "b",
     {repeated("a", 254)},
     {},
     0,
     1},
    {"ThreeByteCharacterAtTheCutGoesWhole",
     Routine::readtextdata,
     repeated("a", 253) + "\xE2\x82\xAC",
     {repeated("a", 253)},
     {},
     0,
     1},
    {"FourByteCharacterAtTheCutGoesWhole",
     Routine::readtextdata,
     repeated("a", 252) + "\xF0\x9F\x98\x80" + "b",
     {repeated("a", 252)},
     {},
     0,
     1},
    {"CharacterEndingAtTheLimitIsKept",
     Routine::readtextdata,
     repeated("a", 253) + "\xC3\xA9",
     {repeated("a", 253) + "\xC3\xA9"},
     {},
     0,
     0},
    {"LongFieldOfAnUnhandledColumnIsNoCut",
     Routine::pastedvdata,
     "1\t" + repeated("2", 300) + "\t" + repeated("3", 300),
     {"1"},
     {},
     0,
     0},
    {"LongFieldPastTheLastRowIsLeftOutNotCut", Routine::readtextdata,
     numberedLines(199, repeated("5", 300)), dvRows, phaseRows, 1, 0},
    {"Latin1FieldCutAtACharacter",
     Routine::textFile,
     repeated("\xE9", 200) + "\t1",
     {repeated("\xC3\xA9", 127)},
     {"1"},
     0,
     1},
};

// Every case of readtextdata again as a file read piece by piece: the same cells and count.
std::vector<ImportCase> withFileCases(std::vector<ImportCase> cases) {
    // The size is taken before the loop so the copies pushed below are not visited again and
    // copied a second time.
    const std::size_t count = cases.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (cases[i].routine == Routine::readtextdata) {
            // The case is copied out before push_back, which may reallocate the vector.
            ImportCase file = cases[i];
            // The suffix keeps the GoogleTest parameter names unique.
            file.name += "AsFile";
            file.routine = Routine::textFile;
            cases.push_back(file);
        }
    }
    return cases;
}

// EngineTest supplies dataGrid(); WithParamInterface makes each ImportCase one test instance.
class ImportTable : public EngineTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ImportTable, ReplacesTheHandledColumnsWhole) {
    const ImportCase& c = GetParam();
    GridModel& grid = dataGrid();
    // Every handled cell must change from "old": to an imported field, or to "" for rows past the
    // text.
    for (int r = 1; r <= Module1::maxrows; ++r) {
        grid.setCell(r, GridModel::dvColumn, "old");
        grid.setCell(r, GridModel::phaseColumn, "old");
    }
    const ImportLoss loss = runImport(c.routine, c.text);
    EXPECT_EQ(loss.linesLeftOut, c.leftOut);
    EXPECT_EQ(loss.fieldsCut, c.fieldsCut);

    // readtextdata and textFile handle both columns; each paste routine handles only its own.
    const bool dvHandled = c.routine != Routine::pastephasedata;
    const bool phaseHandled = c.routine != Routine::pastedvdata;
    for (int r = 1; r <= Module1::maxrows; ++r) {
        const std::size_t i = static_cast<std::size_t>(r - 1);
        // For example, with TwoLinesWithCrLf, row 1 expects "12" and row 3 expects "", since c.dv
        // lists only two rows.
        const std::string dv = !dvHandled ? "old" : i < c.dv.size() ? c.dv[i] : "";
        const std::string phase = !phaseHandled ? "old" : i < c.phase.size() ? c.phase[i] : "";
        // ASSERT stops at the first bad row, so one fault gives one message instead of up to 199.
        ASSERT_EQ(grid.cell(r, GridModel::dvColumn), dv) << "row " << r;
        ASSERT_EQ(grid.cell(r, GridModel::phaseColumn), phase) << "row " << r;
        // Column 0 holds the row number, and no import may write to it.
        ASSERT_EQ(grid.cell(r, 0), std::to_string(r));
    }
    // Row 0 is the header row, which an import must leave as it is.
    EXPECT_EQ(grid.cell(0, 0), "Time");
    EXPECT_EQ(grid.cell(0, 1), "Var1(DV)");
    EXPECT_EQ(grid.cell(0, 2), "Var2(PHASE)");
}

// The name lambda uses each case's name, so the names in the table must be valid GoogleTest names.
INSTANTIATE_TEST_SUITE_P(Texts, ImportTable, ::testing::ValuesIn(withFileCases(importCases)),
                         [](const auto& info) { return info.param.name; });

// LF-only lines far beyond the grid: the count must reach 200000 - 199 = 199801 without storing
// the extra lines.
TEST_F(EngineTest, AHugeTextFillsTheGridAndCountsTheRest) {
    std::string text;
    for (int i = 0; i < 200000; ++i) {
        text += "1\t2\n";
    }
    EXPECT_EQ(Module1::readtextdata(text), (ImportLoss{.linesLeftOut = 200000 - 199}));
    // Row 199 holding "2" shows the last row that fits was filled rather than dropped.
    EXPECT_EQ(dataGrid().cell(199, GridModel::phaseColumn), "2");
}

// Here each add call gets a whole line, unlike the table cases that feed one byte at a time.
TEST_F(EngineTest, AFileOfAnySizeKeepsTheLinesTheGridTakesAndCountsTheRest) {
    TextFileImport import;
    constexpr int lineCount = 300000;
    for (int l = 1; l <= lineCount; ++l) {
        import.add(std::to_string(l) + "\tA\r\n");
    }
    EXPECT_EQ(import.finish(), (ImportLoss{.linesLeftOut = lineCount - 199}));
    EXPECT_EQ(dataGrid().cell(1, GridModel::dvColumn), "1");
    EXPECT_EQ(dataGrid().cell(199, GridModel::dvColumn), "199");
    EXPECT_EQ(dataGrid().cell(199, GridModel::phaseColumn), "A");
}

// A line of 20 MiB keeps no more than a cell holds, as clipboard text and as a file read in pieces
// the size the file reader uses.
TEST_F(EngineTest, ALineOfAnyLengthGivesACellOf255Bytes) {
    const std::string text = std::string(20 << 20, '4') + "\t1\r\n2\t" + std::string(20 << 20, '5');
    // One cut per long field, and the short fields "1" and "2" are kept.
    EXPECT_EQ(Module1::readtextdata(text), (ImportLoss{.fieldsCut = 2}));
    EXPECT_EQ(dataGrid().cell(1, GridModel::dvColumn), std::string(255, '4'));
    EXPECT_EQ(dataGrid().cell(1, GridModel::phaseColumn), "1");
    EXPECT_EQ(dataGrid().cell(2, GridModel::phaseColumn), std::string(255, '5'));

    dataGrid().open();
    TextFileImport import;
    // The 64 KiB pieces split both long fields many times; substr clamps the final, shorter piece
    // to the end of the text.
    constexpr std::size_t piece = 65536;
    for (std::size_t i = 0; i < text.size(); i += piece) {
        import.add(std::string_view(text).substr(i, piece));
    }
    EXPECT_EQ(import.finish(), (ImportLoss{.fieldsCut = 2}));
    EXPECT_EQ(dataGrid().cell(1, GridModel::dvColumn), std::string(255, '4'));
    EXPECT_EQ(dataGrid().cell(2, GridModel::phaseColumn), std::string(255, '5'));
}

// The cut that the import makes at 255 bytes, at any room, as the field editors use it: never into
// a character, and never before the text's start, even when it is no UTF-8.
TEST(Utf8FittingLength, EndsAtACharacterWithinTheRoom) {
    // Three- and four-byte UTF-8 characters used to test cuts that fall inside a character.
    const std::string euro = "\xE2\x82\xAC";
    const std::string grin = "\xF0\x9F\x98\x80";
    // Each row: text, room in bytes, and the longest prefix within that room that ends on a
    // character boundary.
    const struct {
        std::string text;
        std::size_t room;
        std::size_t length;
    } cases[] = {
        {"123", 3, 3},
        {"123", 10, 3},
        {"123", 2, 2},
        {"123", 0, 0},
        {"", 0, 0},
        {"1\xC3\xA9", 2, 1},
        {"1\xC3\xA9", 3, 3},
        {"1" + euro, 2, 1},
        {"1" + euro, 3, 1},
        {"1" + euro, 4, 4},
        {grin + grin, 7, 4},
        {grin, 3, 0},
        // Continuation bytes with no lead: cut where the room ends once three are passed.
        {"\x80\x80\x80\x80\x80", 4, 1},
        {"\x80\x80", 1, 0},
    };
    // For example, "1" + euro in room 3 would cut inside the euro's bytes 2 to 4, so the length
    // falls back to 1.
    for (const auto& c : cases) {
        EXPECT_EQ(utf8FittingLength(c.text, c.room), c.length) << c.text << " in " << c.room;
    }
}

// A file's bytes and the DV and phase cells of row 1 they give.
struct DecodeCase {
    // Case name, used by PrintTo and as the GoogleTest parameter name.
    const char* name;
    std::string bytes;
    std::string dv;
    std::string phase;
};

// Prints only the name, because the bytes may not be printable.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeTable : public EngineTest, public ::testing::WithParamInterface<DecodeCase> {};

// Whole, and one byte at a time, so a byte-order mark or a sequence split between pieces counts.
TEST_P(DecodeTable, DecodesUtf8OrElseLatin1) {
    // Pass one adds the whole file in one piece and pass two adds it one byte at a time; both must
    // give the same row 1.
    const DecodeCase& c = GetParam();
    // Each pass uses a new TextFileImport, so state from the whole-file pass cannot carry into the
    // byte-at-a-time pass.
    for (const std::size_t piece : {c.bytes.size(), std::size_t{1}}) {
        TextFileImport import;
        for (std::size_t i = 0; i < c.bytes.size(); i += piece) {
            import.add(std::string_view(c.bytes).substr(i, piece));
        }
        import.finish();
        // The stream text names which piece size failed.
        EXPECT_EQ(dataGrid().cell(1, GridModel::dvColumn), c.dv) << "pieces of " << piece;
        EXPECT_EQ(dataGrid().cell(1, GridModel::phaseColumn), c.phase) << "pieces of " << piece;
    }
}

std::string latin1PastTheLastRow() {
    std::string text;
    for (int r = 1; r <= Module1::maxrows; ++r) {
        text += "\xC3\xA9\t1\r\n";
    }
    return text + "\xE9";
}

// Under the Latin-1 fallback each byte becomes its UTF-8 form, e.g. 0xE9 gives C3 A9. Any invalid
// sequence anywhere, such as an overlong form, a surrogate, a truncated sequence or a stray
// continuation byte, makes the whole file Latin-1. The NulKept strings give their length 3 so the
// embedded NUL does not end them.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeTable,
    ::testing::Values(
        DecodeCase{"Ascii", "1.5\t2\r\n", "1.5", "2"},
        DecodeCase{"Utf8Kept", "\xC3\xA9\t\xE2\x82\xAC\t\xF0\x9F\x98\x80", "\xC3\xA9",
                   "\xE2\x82\xAC"},
        DecodeCase{"ByteOrderMarkDropped",
                   "\xEF\xBB\xBF"
                   "12\t1",
                   "12", "1"},
        DecodeCase{"ByteOrderMarkOnly", "\xEF\xBB\xBF", "", ""},
        DecodeCase{"PartOfAByteOrderMarkIsLatin1", "\xEF\xBB", "\xC3\xAF\xC2\xBB", ""},
        DecodeCase{"Latin1", "caf\xE9\t1", "caf\xC3\xA9", "1"},
        DecodeCase{"Latin1AfterByteOrderMark", "\xEF\xBB\xBF\xE9", "\xC3\xA9", ""},
        DecodeCase{"Latin1PastTheLastRowMakesTheWholeFileLatin1", latin1PastTheLastRow(),
                   "\xC3\x83\xC2\xA9", "1"},
        DecodeCase{"OverlongFormIsLatin1", "\xC0\xAF", "\xC3\x80\xC2\xAF", ""},
        DecodeCase{"SurrogateIsLatin1", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80", ""},
        DecodeCase{"BeyondLastCodePointIsLatin1", "\xF4\x90\x80\x80",
                   "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80", ""},
        DecodeCase{"TruncatedSequenceIsLatin1", "a\xE2\x82", "a\xC3\xA2\xC2\x82", ""},
        DecodeCase{"SequenceCutByALineEndIsLatin1", "\xE2\x82\r\n\xAC", "\xC3\xA2\xC2\x82", ""},
        DecodeCase{"StrayContinuationIsLatin1", "\x80", "\xC2\x80", ""},
        DecodeCase{"NulKept",
                   std::string("1\0"
                               "2",
                               3),
                   std::string("1\0"
                               "2",
                               3),
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
