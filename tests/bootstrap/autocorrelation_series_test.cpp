// The two series options of the autocorrelation analysis: the OLS residuals with their listing,
// and the removal of the phase effect by code.

#include "bootstrap/autocorrelation_series.h"

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
