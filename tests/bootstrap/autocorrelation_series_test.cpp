// The two series options of the autocorrelation analysis: the OLS residuals with their listing,
// and the removal of the phase effect by code.

#include "bootstrap/autocorrelation_series.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/engine_fixture.h"
#include "core/number_text.h"
#include "simulation/report_golden.h"

namespace {

using Module1::Integer;
using Module1::LevelRemoval;
using report_golden::append;
using report_golden::expectReport;
using report_golden::heading;
using report_golden::Lines;

std::vector<double> row(Integer block) {
    const auto i = static_cast<std::size_t>(block);
    return {Module1::v[i].begin() + 1, Module1::v[i].begin() + 1 + Module1::phasen[i]};
}

void expectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) {
        EXPECT_NEAR(actual[k], expected[k], 1e-12) << "value " << k + 1;
    }
}

class SeriesOptions : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Module1::cps = "\r\n";
    }
};

TEST_F(SeriesOptions, OlsReplacesEveryBlockByItsOwnResidualsAndListsThem) {
    fillGrid({{"1", "1"}, {"1", "1"}, {"1", "1"}, {"8", "2"}, {"8", "2"}, {"8", "2"}});
    const std::string listing = Module1::fitOLSmodel();
    // All data as one series: slope 1.8, intercept -1.8.
    expectNear(row(0), {1, -0.8, -2.6, 2.6, 0.8, -1});
    expectNear(row(1), {0, 0, 0});
    expectNear(row(2), {0, 0, 0});

    Lines expected;
    const auto block = [&](const std::string& name, const Lines& residuals) {
        append(expected, heading({"Residuals of Fitted OLS Model"}));
        append(expected, {name, "", "RESIDUALS:"});
        append(expected, residuals);
        append(expected, {""});
    };
    Lines shown;
    for (double residual : row(0)) {
        shown.push_back(str(residual));
    }
    block("ALL DATA", shown);
    block("PHASE: 1", {"0", "0", "0"});
    block("PHASE: 2", {"0", "0", "0"});
    expectReport(listing, expected);  // no closing rule
}

TEST_F(SeriesOptions, OlsOfShortAndEmptyBlocks) {
    // 1, 3, 2: slope .5, intercept 1. A phase of one value has no line: NaN.
    fillGrid({{"1", "1"}, {"3", "1"}, {"2", "1"}, {"", "4"}, {"7", "5"}});
    const std::string listing = Module1::fitOLSmodel();
    expectNear(row(1), {-0.5, 1, -0.5});
    EXPECT_EQ(Module1::phasen[2], 0);
    EXPECT_TRUE(std::isnan(Module1::v[3][1]));
    EXPECT_NE(listing.find("PHASE: 4\r\n\r\nRESIDUALS:\r\n\r\n"), std::string::npos);
    EXPECT_NE(listing.find("PHASE: 5\r\n\r\nRESIDUALS:\r\nNaN\r\n\r\n"), std::string::npos);

    dataGrid().open();
    Lines expected = heading({"Residuals of Fitted OLS Model"});
    append(expected, {"ALL DATA", "", "RESIDUALS:", ""});
    expectReport(Module1::fitOLSmodel(), expected);
}

// Values that lie on a line as typed leave residuals of 0, not the rounding of their binary forms
// and of the fit; residuals far below the values but above that rounding keep their numbers.
TEST_F(SeriesOptions, OlsOfValuesOnALineListsZeros) {
    const std::vector<std::vector<std::string>> phases = {
        {"0.1", "2.1"},                            // two values
        {"0.1", "0.4", "0.7", "1.0"},              // decimals
        {"1e-301", "4e-301", "7e-301", "1e-300"},  // the same near zero
        {"1e299", "4e299", "7e299", "1e300"},      // and near the top
        {"1", "2", "3.000001"},                    // real residuals
    };
    GridRows rows;
    for (std::size_t p = 0; p < phases.size(); ++p) {
        for (const std::string& text : phases[p]) {
            rows.emplace_back(text, std::to_string(p + 1));
        }
    }
    fillGrid(rows);
    const std::string listing = Module1::fitOLSmodel();
    for (Integer phase = 1; phase <= 4; ++phase) {
        SCOPED_TRACE(phase);
        EXPECT_EQ(row(phase),
                  std::vector<double>(static_cast<std::size_t>(Module1::phasen[phase]), 0));
    }
    EXPECT_NE(listing.find("PHASE: 1\r\n\r\nRESIDUALS:\r\n0\r\n0\r\n\r\n"), std::string::npos);
    EXPECT_NE(listing.find("PHASE: 2\r\n\r\nRESIDUALS:\r\n0\r\n0\r\n0\r\n0\r\n\r\n"),
              std::string::npos);
    // 1, -2 and 1 times 1e-6 / 6.
    const std::vector<double> real = row(5);
    expectNear(real, {1e-6 / 6, -2e-6 / 6, 1e-6 / 6});
    EXPECT_NE(real[0], 0);
    EXPECT_NE(listing.find("PHASE: 5\r\n\r\nRESIDUALS:\r\n" + str(real[0]) + "\r\n" + str(real[1])),
              std::string::npos);
}

struct RemovalCase {
    const char* name;
    GridRows rows;
    LevelRemoval outcome;
    std::vector<double> allData;
};

TEST_F(SeriesOptions, RemovalLowersPhaseTwosRowsByTheDifferenceOfTheMeans) {
    const RemovalCase cases[] = {
        {"InOrder",
         {{"1", "1"}, {"2", "1"}, {"3", "1"}, {"6", "2"}, {"7", "2"}, {"8", "2"}},
         LevelRemoval::removed,
         {1, 2, 3, 1, 2, 3}},
        // By code: means 2 and 11, the two phase-2 values lowered by 9.
        {"Interleaved",
         {{"1", "1"}, {"10", "2"}, {"3", "1"}, {"12", "2"}},
         LevelRemoval::removed,
         {1, 1, 3, 3}},
        // An empty DV cell is no value: means 5 and 10.
        {"EmptyCell",
         {{"5", "1"}, {"", "1"}, {"9", "2"}, {"11", "2"}},
         LevelRemoval::removed,
         {5, 4, 6}},
        // A value without a code belongs to neither phase and stays.
        {"Uncoded", {{"1", "1"}, {"4", ""}, {"3", "2"}}, LevelRemoval::removed, {1, 4, 1}},
        {"EqualMeans", {{"1", "1"}, {"3", "1"}, {"2", "2"}}, LevelRemoval::removed, {1, 3, 2}},
        {"OnePhase", {{"1", "1"}, {"2", "1"}}, LevelRemoval::notTwoPhases, {1, 2}},
        {"NoCodes", {{"1", ""}, {"2", ""}}, LevelRemoval::notTwoPhases, {1, 2}},
        {"ThreePhases",
         {{"1", "1"}, {"2", "2"}, {"3", "3"}},
         LevelRemoval::notTwoPhases,
         {1, 2, 3}},
        // A code whose text no row matches has no values.
        {"PhaseWithoutValues", {{"1", "1"}, {"2", "a"}}, LevelRemoval::emptyPhase, {1, 2}},
        {"PhaseOfEmptyCells", {{"1", "1"}, {"", "2"}}, LevelRemoval::emptyPhase, {1}},
        // Means far from 1 whose sums overflow are still means.
        {"MeansWhoseSumsOverflow",
         {{"1e308", "1"}, {"1e308", "1"}, {"-1e308", "2"}, {"-1e308", "2"}},
         LevelRemoval::removed,
         {1e308, 1e308, 1e308, 1e308}},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        dataGrid().open();
        fillGrid(c.rows);
        Module1::phaseromved = c.outcome != LevelRemoval::removed;
        EXPECT_EQ(Module1::RemoveLevel(), c.outcome);
        EXPECT_EQ(Module1::phaseromved, c.outcome == LevelRemoval::removed);
        expectNear(row(0), c.allData);
    }
    // The phase rows keep their values.
    dataGrid().open();
    fillGrid({{"1", "1"}, {"10", "2"}, {"3", "1"}, {"12", "2"}});
    Module1::RemoveLevel();
    expectNear(row(1), {1, 3});
    expectNear(row(2), {10, 12});
}

// A lowered value is its deviation from its phase's mean on the first phase's mean: a flat phase
// becomes exactly the first phase's mean, so two flat phases make one flat series.
TEST_F(SeriesOptions, RemovalKeepsFlatPhasesFlat) {
    const GridRows flat[] = {
        {{"0.1", "1"}, {"0.1", "1"}, {"0.1", "1"}, {"0.1", "2"}},
        {{"0.1", "1"}, {"0.1", "1"}, {"0.7", "2"}, {"0.7", "2"}},
        {{"0.7", "2"}, {"0.1", "1"}, {"0.7", "2"}, {"0.1", "1"}, {"0.1", "1"}},
    };
    for (const GridRows& rows : flat) {
        dataGrid().open();
        fillGrid(rows);
        ASSERT_EQ(Module1::RemoveLevel(), LevelRemoval::removed);
        const std::vector<double> all = row(0);
        // Phase 1 is the code of the first row.
        EXPECT_EQ(all, std::vector<double>(all.size(), val(rows[0].first)));
    }
}

// Two flat phases of any sizes, the smallest double against the largest included, in either
// order, in blocks or interleaved: every lowered value is phase 1's value exactly.
TEST_F(SeriesOptions, RemovalMakesOneFlatSeriesOfFlatPhasesOfAnySizes) {
    const char* small[] = {"0.1", "0.33333333333333331", "1e-300", "5e-324"};
    const char* large[] = {"1e100", "1e300", "1.7e308", "-1.7e308"};
    for (const char* a : small) {
        for (const char* b : large) {
            for (const bool smallFirst : {true, false}) {
                const char* first = smallFirst ? a : b;
                const char* second = smallFirst ? b : a;
                GridRows blocks;
                GridRows interleaved;
                for (int i = 0; i < 6; ++i) {
                    blocks.emplace_back(first, "1");
                    interleaved.emplace_back(first, "1");
                    interleaved.emplace_back(second, "2");
                }
                for (int i = 0; i < 7; ++i) {
                    blocks.emplace_back(second, "2");
                }
                interleaved.emplace_back(second, "2");
                for (const GridRows* rows : {&blocks, &interleaved}) {
                    SCOPED_TRACE(std::string(first) + " then " + second +
                                 (rows == &blocks ? "" : ", interleaved"));
                    dataGrid().open();
                    fillGrid(*rows);
                    ASSERT_EQ(Module1::RemoveLevel(), LevelRemoval::removed);
                    EXPECT_EQ(row(0), std::vector<double>(13, val(first)));
                }
            }
        }
    }
}

// Near the largest double a deviation from phase 2's mean may lie beyond the range while the
// lowered value does not; a lowered value beyond it is infinite.
TEST_F(SeriesOptions, RemovalNearTheLargestDouble) {
    fillGrid({{"5e307", "1"}, {"1.7e308", "2"}, {"1.7e308", "2"}, {"-1.7e308", "2"}});
    ASSERT_EQ(Module1::RemoveLevel(), LevelRemoval::removed);
    // Phase 2's mean is 1.7e308 / 3.
    const long double shift = 5e307L - 1.7e308L / 3;
    const std::vector<double> all = row(0);
    EXPECT_EQ(all[0], 5e307);
    for (std::size_t k = 1; k < 4; ++k) {
        const auto expected =
            static_cast<double>(all[k] > 0 ? 1.7e308L + shift : -1.7e308L + shift);
        EXPECT_NEAR(all[k], expected, 1e-15 * std::fabs(expected)) << "value " << k + 1;
    }
    EXPECT_LT(all[3], -1.7e308);

    dataGrid().open();
    fillGrid({{"1.7e308", "1"}, {"1.7e308", "2"}, {"-1.7e308", "2"}});
    ASSERT_EQ(Module1::RemoveLevel(), LevelRemoval::removed);
    EXPECT_EQ(row(0), (std::vector<double>{1.7e308, std::numeric_limits<double>::infinity(), 0}));
}

}  // namespace
