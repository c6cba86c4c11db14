// The loaders on grids with empty cells, phase codes in any order and odd codes. Each case first
// loads a full grid, so a value that a load failed to replace or zero would show.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {

using Module1::Integer;

// The values each loader must leave after loading the case's rows; every list is in load order,
// starting at index 1.
struct SeriesCase {
    std::string name;
    GridRows rows;
    Integer n;
    Integer nvalid;
    Integer missing;
    std::vector<Integer> phase;                    // phase(1..numphases)
    std::vector<Integer> phasen;                   // phasen(1..numphases)
    std::vector<double> all;                       // v(0, 1..nvalid)
    std::vector<std::vector<double>> phaseValues;  // v(j, ·) after loadphases
};

void PrintTo(const SeriesCase& c, std::ostream* os) {
    *os << c.name;
}

// Only the last row is filled, so the case expects 199 rows read, 1 valid and 198 missing.
GridRows lastRowOnly() {
    GridRows rows(Module1::maxrows - 1, {"", ""});
    rows.push_back({"8", "1"});
    return rows;
}

// Each of the 199 rows has its own phase text, which fills the largest number of phases the grid
// can produce, one value each.
SeriesCase distinctPhaseTextInEveryRow() {
    SeriesCase c{"DistinctPhaseTextInEveryRow", {}, 199, 199, 0, {}, {}, {}, {}};
    for (int r = 1; r <= Module1::maxrows; ++r) {
        c.rows.push_back({std::to_string(r), std::to_string(r)});
        c.phase.push_back(r);
        c.phasen.push_back(1);
        c.all.push_back(r);
        c.phaseValues.push_back({static_cast<double>(r)});
    }
    return c;
}

// The phase code the case expects when a phase's text lies outside the Integer range.
const Integer lowestInteger = std::numeric_limits<Integer>::min();

// In PhasesInOrderOfFirstAppearance, phase 2 is listed first because its text comes first, with 3
// rows against 1 for phase 1.
const std::vector<SeriesCase> seriesCases = {
    {"EmptyGrid", {}, 0, 0, 0, {}, {}, {}, {}},
    {"DvInRowsOneTwoAndFive",
     {{"1.5", ""}, {"2", ""}, {"", ""}, {"", ""}, {"-4", ""}},
     5,
     3,
     2,
     {},
     {},
     {1.5, 2, -4},
     {}},
    {"LastRowOnly", lastRowOnly(), 199, 1, 198, {1}, {1}, {8}, {{8}}},
    {"PhasesInOrderOfFirstAppearance",
     {{"10", "2"}, {"20", "2"}, {"30", "1"}, {"40", "2"}},
     4,
     4,
     0,
     {2, 1},
     {3, 1},
     {10, 20, 30, 40},
     {{10, 20, 40}, {30}}},
    // "A" reads code 0 and "1.0" code 1: each counts the rows of its code's text, "0" and "1".
    {"OddCodesCountTheirCodesText",
     {{"10", "3"},
      {"20", "-2"},
      {"30", "0"},
      {"40", "3"},
      {"50", "A"},
      {"60", "-2"},
      {"70", "1.0"},
      {"80", "1"}},
     8,
     8,
     0,
     {3, -2, 0, 0, 1, 1},
     {2, 2, 1, 1, 1, 1},
     {10, 20, 30, 40, 50, 60, 70, 80},
     {{10, 40}, {20, 60}, {30}, {30}, {80}, {80}}},
    {"ZeroPaddedTextSharesItsCode",
     {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "01"}},
     4,
     4,
     0,
     {1, 1},
     {3, 3},
     {1, 2, 3, 4},
     {{1, 2, 3}, {1, 2, 3}}},
    {"FractionalCodesWithoutTheirText",
     {{"5", "1.5"}, {"6", "-1.5"}},
     2,
     2,
     0,
     {1, -1},
     {0, 0},
     {5, 6},
     {{}, {}}},
    {"CodeBeyondIntegerRange",
     {{"5", "99999999999999999999"}},
     1,
     1,
     0,
     {lowestInteger},
     {0},
     {5},
     {{}}},
    // An empty DV cell is no observation: its row adds nothing to its phase.
    {"EmptyDvCellIsNoObservation",
     {{"7", "1"}, {"", "1"}, {"9", "1"}, {"", "2"}},
     3,
     2,
     1,
     {1, 2},
     {2, 0},
     {7, 9},
     {{7, 9}, {}}},
    {"DvWithoutPhaseIsInTheWholeSeriesOnly",
     {{"4", ""}, {"5", "1"}},
     2,
     2,
     0,
     {1},
     {1},
     {4, 5},
     {{5}}},
    // A cell of one space is not empty: it reads 0; as a phase text it has code 0.
    {"SpaceIsNotEmpty", {{" ", "1"}, {"3", " "}}, 2, 2, 0, {1, 0}, {1, 0}, {0, 3}, {{0}, {}}},
    distinctPhaseTextInEveryRow(),
};

class SeriesStoreTable : public EngineTest, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(SeriesStoreTable, LoadinfoAndLoadphasesRefillTheStoreFromTheGrid) {
    using namespace Module1;
    const SeriesCase& c = GetParam();
    // Fills and loads every row first, then reopens the grid, so any store value that the load
    // below fails to replace or zero would show up.
    loadStaleValues();
    fillGrid(c.rows);

    loadinfo();
    EXPECT_EQ(n, c.n);
    EXPECT_EQ(nvalid, c.nvalid);
    EXPECT_EQ(missing, c.missing);
    // Asserted, as the checks below index the expected lists by this phase count.
    ASSERT_EQ(numphases, static_cast<Integer>(c.phase.size()));
    EXPECT_EQ(pbox.size(), c.phase.size());
    EXPECT_EQ(phasen[0], c.nvalid);
    // Goes past the loaded phases, up to 201, so entries that are left over must read 0.
    for (Integer k = 1; k <= 201; ++k) {
        const bool loaded = k <= numphases;
        EXPECT_EQ(phase[k], loaded ? c.phase[k - 1] : 0) << "phase(" << k << ")";
        EXPECT_EQ(phasen[k], loaded ? c.phasen[k - 1] : 0) << "phasen(" << k << ")";
    }
    for (Integer i = 1; i <= vectorbound; ++i) {
        const bool loaded = i <= nvalid;
        EXPECT_EQ(v[0][i], loaded ? c.all[i - 1] : 0.0) << "v(0, " << i << ")";
    }

    loadphases();
    for (Integer j = 1; j <= vectorbound; ++j) {
        const std::vector<double> expected =
            j <= numphases ? c.phaseValues[j - 1] : std::vector<double>();
        if (j <= numphases) {
            // The phase's list must hold exactly the count that loadinfo stored for it.
            EXPECT_EQ(static_cast<Integer>(expected.size()), phasen[j])
                << "loadphases fills exactly phasen(" << j << ") values";
        }
        for (Integer i = 1; i <= vectorbound; ++i) {
            const double want = i <= static_cast<Integer>(expected.size()) ? expected[i - 1] : 0.0;
            ASSERT_EQ(v[j][i], want) << "v(" << j << ", " << i << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, SeriesStoreTable, ::testing::ValuesIn(seriesCases),
                         [](const auto& info) { return info.param.name; });

struct PairCase {
    std::string name;
    GridRows rows;
    std::vector<double> v1;
    std::vector<double> v2;
    Integer missing;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

GridRows fullGrid() {
    GridRows rows;
    for (int r = 1; r <= Module1::maxrows; ++r) {
        rows.push_back({std::to_string(r), std::to_string(-r)});
    }
    return rows;
}

std::vector<double> fullColumn(int sign) {
    std::vector<double> values;
    for (int r = 1; r <= Module1::maxrows; ++r) {
        values.push_back(sign * r);
    }
    return values;
}

// In RowsWithOneCellCountAsMissing rows 2 and 3 have only one cell and count as missing, while the
// empty row 5 is not counted.
const std::vector<PairCase> pairCases = {
    {"EmptyGrid", {}, {}, {}, 0},
    {"RowsWithOneCellCountAsMissing",
     {{"3", "1"}, {"", "1"}, {"4", ""}, {"5", "2"}, {"", ""}},
     {3, 5},
     {1, 2},
     2},
    {"NoPhaseCells", {{"1", ""}, {"2", ""}, {"3", ""}}, {}, {}, 3},
    {"TextCellsReadAsNumbers",
     {{"a", " "}, {"2.5", "-1"}, {"1e2", "+3"}},
     {0, 2.5, 100},
     {0, -1, 3},
     0},
    {"FullGrid", fullGrid(), fullColumn(1), fullColumn(-1), 0},
};

class PairStoreTable : public EngineTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(PairStoreTable, LoadvectorsKeepsTheRowsWithBothCellsFilled) {
    using namespace Module1;
    const PairCase& c = GetParam();
    loadStaleValues();
    fillGrid(c.rows);
    loadvectors();
    // The count equals the number of rows with both cells filled.
    EXPECT_EQ(n, static_cast<Integer>(c.v1.size()));
    EXPECT_EQ(missing, c.missing);
    for (Integer i = 1; i <= vectorbound; ++i) {
        const bool loaded = i <= n;
        EXPECT_EQ(v1[i], loaded ? c.v1[i - 1] : 0.0) << "v1(" << i << ")";
        EXPECT_EQ(v2[i], loaded ? c.v2[i - 1] : 0.0) << "v2(" << i << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, PairStoreTable, ::testing::ValuesIn(pairCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(EngineTest, TheLoaderThatRunsLastSetsNAndMissing) {
    using namespace Module1;
    // loadinfo reads 3 rows with 1 missing DV; loadvectors keeps only row 3, which has both cells,
    // and counts row 1 as missing, so the count follows whichever loader ran last.
    fillGrid({{"1", ""}, {"", ""}, {"3", "1"}});
    loadinfo();
    EXPECT_EQ(n, 3);
    EXPECT_EQ(missing, 1);
    loadvectors();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(missing, 1);
    loadinfo();
    EXPECT_EQ(n, 3);
}

// On a freshly opened grid every count is 0, though the title row and row numbers are filled, and
// loading leaves the titles unchanged.
TEST_F(EngineTest, LoadersReadNeitherTheTitleRowNorTheRowNumbers) {
    using namespace Module1;
    loadinfo();
    loadvectors();
    EXPECT_EQ(nvalid, 0);
    EXPECT_EQ(numphases, 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(dataGrid().cell(0, 1), "Var1(DV)");
}

}  // namespace
