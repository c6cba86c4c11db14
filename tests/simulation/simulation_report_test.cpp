/*
 * Golden-report tests for the simulation report writers. The fixture resets Module1, sets "\r\n"
 * as the line separator, seeds the random source and stores a model with its design vectors and
 * eight data pairs; each test runs runSimulationTest or runPartialCorrelationTest and compares the
 * text from simulationReport or partialCorrelationReport with lines assembled from report_golden
 * pieces. Seeded p values appear as {p} and {lp}, while the DeterminedModel and DataLineReport
 * fixtures use zero-spread models whose p values and tables are exact. The last tests hand results
 * straight to the writers to pin down formats, masks and table shares.
 */
#include "simulation/simulation_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/module1.h"
#include "core/random.h"
#include "report_golden.h"
#include "simulation_fixture.h"

namespace {

using report_golden::append;
using report_golden::closing;
using report_golden::expectReport;
using report_golden::heading;
using report_golden::Lines;
using report_golden::reportLines;
using report_golden::seededTable;
using report_golden::stepTable;
using simulation::PartialCorrelationResult;
using simulation::SimulationOptions;
using simulation::SimulationResult;
using simulation::SimulationStatistic;
using simulation_test::storeModelAndDesign;
using simulation_test::storePairs;

// Stands for statistics that could not be computed; the writers print it as NaN.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Phase A sums 3 + 1 + 4 + 1 = 9 and phase B 5 + 9 + 2 + 6 = 22, giving the means 2.25 and 5.5 in
// phaseMeans.
const std::vector<double> series = {3, 1, 4, 1, 5, 9, 2, 6};
// Codes 1 and 2 become the level vector |0|0|0|0|1|1|1|1| in the reports.
const std::vector<double> phaseCodes = {1, 1, 1, 1, 2, 2, 2, 2};

// A model whose every value shows in the description block: fractions, signs, two lags.
simulation::SimulationModel describedModel(Module1::Integer n1, Module1::Integer n2) {
    simulation::SimulationModel model;
    model.n1 = n1;
    model.n2 = n2;
    model.intercept1 = 1.5;
    model.intercept2 = 3;
    model.slope1 = 0.25;
    model.slope2 = -0.125;
    model.progautocorr1 = 0.3;
    model.progautocorr2 = -0.2;
    model.simulag1 = 1;
    // The two lags show as the lag-1 and lag-2 lines of the description block.
    model.simulag2 = 2;
    model.errmean = 0.1;
    model.errstd = 1.25;
    return model;
}

// validN is the number of stored pairs and simulatedN is n1 + n2; they differ when the model's
// length differs from the data's, as with the 5 + 4 model over 8 pairs.
Lines describedModelBlock(const std::string& validN, const std::string& simulatedN,
                          const std::string& simulations, const std::string& n1,
                          const std::string& n2) {
    return {"Valid N-Size of sample = " + validN,
            "N-size of simulations = " + simulatedN,
            "Number of simulations = " + simulations,
            "Error Mean = 0.1",
            "Error StDev = 1.25",
            "",
            "PHASE-A (Simulation Characteristics)",
            "Phase-A N-size = " + n1,
            "Programmed Slope = 0.25",
            "Programmed Intercept = 1.5",
            "Programmed Autocorr = 0.3",
            "Errors follow the lag-1 autoreg. model",
            "",
            "PHASE-B (Simulation Characteristics)",
            "Phase-B N-size = " + n2,
            "Programmed Slope = -0.125",
            "Programmed Intercept = 3",
            "Programmed Autocorr = -0.2",
            "Errors follow the lag-2 autoreg. model",
            ""};
}

// The series' phase means (2.25 and 5.5) and its last point's z-score: mean 3.875, sum of squared
// deviations 52.875 over 7, (6 - 3.875) / 2.7483765 = 0.7731838.
const Lines phaseMeans = {"PHASE-A Mean = 2.25", "PHASE-B Mean = 5.5",
                          "Last point Z-Score = 0.77318", ""};

// Each statistic has its own heading, which opens the expected lines of its reports.
const Lines pearsonHeading = heading({"Simulation Modeling", "Pearson - R"});
const Lines spearmanHeading = heading({"Simulation Modeling", "Spearman Rho"});
const Lines partialHeading =
    heading({"Simulation Modeling", "Partial Correlation:", "Test of Level change",
             "over and above linear trend"});

// Turns off the level and slope sections so a test enables only what it checks; the other options
// keep their defaults.
SimulationOptions noSections(SimulationStatistic statistic, Module1::Integer simulations) {
    SimulationOptions options;
    options.statistic = statistic;
    options.numSimulations = simulations;
    options.testLevelChange = false;
    options.testSlopeChange = false;
    return options;
}

class SimulationReport : public testing::Test {
  protected:
    // The seed and both stores are set on every SetUp, so each test starts from the same module
    // state and the same random stream.
    void SetUp() override {
        Module1::reset();
        Module1::cps = "\r\n";
        seedRandom(20240611);
        storeModelAndDesign(describedModel(4, 4));
        storePairs(series, phaseCodes);
    }
    void TearDown() override { Module1::reset(); }

    // A run that did not complete fails the test, but its report is still written and compared.
    std::string runReport(const SimulationOptions& options) {
        const SimulationResult result = runSimulationTest(options, quiet);
        EXPECT_TRUE(result.completed);
        return simulationReport(options, result);
    }
    std::string runPartialReport(const SimulationOptions& options) {
        const PartialCorrelationResult result = runPartialCorrelationTest(options, quiet);
        EXPECT_TRUE(result.completed);
        return partialCorrelationReport(options, result);
    }

    NoProgress quiet;
};

}  // namespace

// Default options give the last-point, level and slope sections. The level R follows from the
// data: the sum of x × (level - 0.5) is 0.5 × (22 - 9) = 6.5, and 6.5 / sqrt(52.875 × 2) = 0.632.
TEST_F(SimulationReport, PearsonWithTheDialogsDefaults) {
    SimulationOptions options;
    options.numSimulations = 200;
    Lines expected = pearsonHeading;
    append(expected, describedModelBlock("8", "8", "200", "4", "4"));
    append(expected, phaseMeans);
    append(expected, {"SPC: Last data point analysis:", "p = {lp}", "p(corrected) = {lp}", ""});
    append(expected,
           {"Test for Level Change", "Level Vector = |0|0|0|0|1|1|1|1|", "R = +.632, p = {p}", ""});
    append(expected,
           {"Test for Slope Change", "Slope Vector = |1|2|3|4|4|3|2|1|", "R = +.022, p = {p}", ""});
    append(expected, closing());
    expectReport(runReport(options), expected);
}

// Slot 2 shows twice, as the slope vector and as slope vector 1; every section has its table.
TEST_F(SimulationReport, PearsonWithEverySectionAndTables) {
    SimulationOptions options;
    options.numSimulations = 200;
    options.usePhaseVector = true;
    options.testAllSlopeVectors = true;
    options.showSignificanceTables = true;
    options.testLastDataPoint = false;
    // Codes 1 and 2.5 are a linear map of the level vector, so the custom phase section's R equals
    // the level R of .632 while its vector line prints 2.5.
    storePairs(series, {1, 1, 1, 1, 2.5, 2.5, 2.5, 2.5});
    // The seeded table's rows follow from the fixed seed; the same table lines are appended after
    // every section.
    const Lines table = seededTable("|R|=");
    Lines expected = pearsonHeading;
    append(expected, describedModelBlock("8", "8", "200", "4", "4"));
    append(expected, phaseMeans);
    const std::vector<Lines> sections = {
        {"Custom 'Phase' Vector", "|1|1|1|1|2.5|2.5|2.5|2.5|", "R = +.632, p = {p}", ""},
        {"Test for Level Change", "Level Vector = |0|0|0|0|1|1|1|1|", "R = +.632, p = {p}", ""},
        {"Test for Slope Change", "Slope Vector = |1|2|3|4|4|3|2|1|", "R = +.022, p = {p}", ""},
        {"Slope Vector 1", "|1|2|3|4|4|3|2|1|", "R = +.022, p = {p}", ""},
        {"Slope Vector 2", "|0|0|0|0|1|2|3|4|", "R = +.468, p = {p}", ""},
        {"Slope Vector 3", "|1|2|3|4|5|5|5|5|", "R = +.485, p = {p}", ""},
        {"Slope Vector 4", "|1|2|3|4|5|6|7|8|", "R = +.477, p = {p}", ""},
        {"Slope Vector 5", "|1|2|3|4|1|2|3|4|", "R = -.152, p = {p}", ""},
    };
    for (const Lines& section : sections) {
        append(expected, section);
        append(expected, table);
    }
    append(expected, closing());
    const std::string report = runReport(options);
    expectReport(report, expected);

    // Both readings of slot 2 are one result.
    const Lines lines = reportLines(report);
    // Index of the first line equal to title, used to line up the two sections that show slot 2.
    const auto at = [&](const std::string& title) {
        return std::find(lines.begin(), lines.end(), title) - lines.begin();
    };
    const auto slope = at("Test for Slope Change");
    const auto first = at("Slope Vector 1");
    // Offset 2 skips the title and vector line, so from the R line on the two sections must print
    // the same lines.
    for (int offset = 2; offset < 2 + 102; ++offset) {
        EXPECT_EQ(lines[static_cast<std::size_t>(slope + offset)],
                  lines[static_cast<std::size_t>(first + offset)]);
    }
}

// Without sections the report still has its heading, model, phase means, last-point lines and
// closing; the tables box adds nothing when no section is written.
TEST_F(SimulationReport, PearsonWithNoSection) {
    SimulationOptions options = noSections(SimulationStatistic::PearsonR, 50);
    options.showSignificanceTables = true;
    Lines expected = pearsonHeading;
    append(expected, describedModelBlock("8", "8", "50", "4", "4"));
    append(expected, phaseMeans);
    append(expected, {"SPC: Last data point analysis:", "p = {lp}", "p(corrected) = {lp}", ""});
    append(expected, closing());
    expectReport(runReport(options), expected);

    // Turning off the last-point test drops only the SPC lines; the phase means stay.
    options.testLastDataPoint = false;
    Lines withoutLastPoint = pearsonHeading;
    append(withoutLastPoint, describedModelBlock("8", "8", "50", "4", "4"));
    append(withoutLastPoint, phaseMeans);
    append(withoutLastPoint, closing());
    // The pairs are stored again so the second run works from the same data as the first.
    storePairs(series, phaseCodes);
    expectReport(runReport(options), withoutLastPoint);
}

TEST_F(SimulationReport, SpearmanWithAllSlopeVectorsAndTables) {
    // Spearman reports have no phase means and no last-point lines even though testLastDataPoint
    // keeps its default.
    SimulationOptions options = noSections(SimulationStatistic::SpearmanRho, 120);
    options.testAllSlopeVectors = true;
    options.showSignificanceTables = true;
    const Lines table = seededTable("|RHO|=");
    Lines expected = spearmanHeading;
    append(expected, describedModelBlock("8", "8", "120", "4", "4"));
    const std::vector<Lines> sections = {
        {"Slope Vector 1", "|1|2|3|4|4|3|2|1|", "Rho = -.049, p = {p}", ""},
        {"Slope Vector 2", "|0|0|0|0|1|2|3|4|", "Rho = +.587, p = {p}", ""},
        {"Slope Vector 3", "|1|2|3|4|5|5|5|5|", "Rho = +.561, p = {p}", ""},
        {"Slope Vector 4", "|1|2|3|4|5|6|7|8|", "Rho = +.503, p = {p}", ""},
        {"Slope Vector 5", "|1|2|3|4|1|2|3|4|", "Rho = -.147, p = {p}", ""},
    };
    for (const Lines& section : sections) {
        append(expected, section);
        append(expected, table);
    }
    append(expected, closing());
    expectReport(runReport(options), expected);
}

// No phase means and no last-point lines, whatever "Test last data point" says.
TEST_F(SimulationReport, SpearmanWithNoSectionAndWithThePhaseColumn) {
    SimulationOptions options = noSections(SimulationStatistic::SpearmanRho, 30);
    Lines expected = spearmanHeading;
    append(expected, describedModelBlock("8", "8", "30", "4", "4"));
    append(expected, closing());
    expectReport(runReport(options), expected);

    // With the 1/2 phase column Rho is .659, against Pearson's .632 for the same column.
    options.usePhaseVector = true;
    storePairs(series, phaseCodes);
    Lines withPhase = spearmanHeading;
    append(withPhase, describedModelBlock("8", "8", "30", "4", "4"));
    append(withPhase, {"Custom 'Phase' Vector", "|1|1|1|1|2|2|2|2|", "Rho = +.659, p = {p}", ""});
    append(withPhase, closing());
    expectReport(runReport(options), withPhase);
}

// A model of 9 points over 8 pairs: the two sizes differ in the block.
TEST_F(SimulationReport, PartialCorrelationWithThePhaseVectorAndTable) {
    // Replaces the fixture's 4 + 4 model with 5 + 4, so the block shows 8 valid pairs against 9
    // simulated points.
    storeModelAndDesign(describedModel(5, 4));
    SimulationOptions options = noSections(SimulationStatistic::PartialCorrelation, 150);
    options.usePhaseVector = true;
    options.showSignificanceTables = true;
    Lines expected = partialHeading;
    append(expected, describedModelBlock("8", "9", "150", "5", "4"));
    // xz is the correlation with linear time 1..8, as in slope vector 4. The partial follows from
    // the three: (0.6320816 - 0.4774553 × 0.8728716) / sqrt((1 - 0.4774553^2)(1 - 0.8728716^2)) =
    // 0.2153 / 0.4287 = 0.502226.
    append(expected, {"Predictor: Custom Phase Variable", "Controlling for: Linear Slope", "",
                      "x = Dependent Variable / DV", "y = Phase / IV", "z = Linear Slope", "",
                      "Correlation xy = 0.6320816", "Correlation xz = 0.4774553",
                      "Correlation yz = 0.8728716", "", "Partial Correlation xy|z = 0.502226",
                      "p = {p}", ""});
    append(expected, seededTable("|R|="));
    append(expected, closing());
    expectReport(runPartialReport(options), expected);
}

// The chosen boxes of the other tests change nothing here.
TEST_F(SimulationReport, PartialCorrelationWithTheLevelVectorAndNoTable) {
    // With usePhaseVector false the predictor is the level vector, and testAllSlopeVectors adds no
    // section to the partial report.
    SimulationOptions options;
    options.statistic = SimulationStatistic::PartialCorrelation;
    options.numSimulations = 150;
    options.testAllSlopeVectors = true;
    Lines expected = partialHeading;
    append(expected, describedModelBlock("8", "8", "150", "4", "4"));
    append(expected, {"Predictor: Level Vector", "Controlling for: Linear Slope", "",
                      "x = Dependent Variable / DV", "y = Phase / IV", "z = Linear Slope", "",
                      "Correlation xy = 0.6320816", "Correlation xz = 0.4774553",
                      "Correlation yz = 0.8728716", "", "Partial Correlation xy|z = 0.502226",
                      "p = {p}", ""});
    append(expected, closing());
    expectReport(runPartialReport(options), expected);
}

namespace {

// Errors with StDev 0: every simulated series is the same line, 0 in phase A and 1 in phase B,
// so every simulated statistic, count and p follows from the design vectors alone.
class DeterminedModel : public SimulationReport {
  protected:
    // Only the model changes; the fixture's eight pairs stay, so observed statistics come from the
    // data and simulated ones from the line.
    void SetUp() override {
        SimulationReport::SetUp();
        simulation::SimulationModel model;
        model.n1 = 4;
        model.n2 = 4;
        model.intercept2 = 1;
        model.simulag1 = 1;
        model.simulag2 = 1;
        storeModelAndDesign(model);
    }
    static Lines modelBlock(const std::string& simulations) {
        return {"Valid N-Size of sample = 8",
                "N-size of simulations = 8",
                "Number of simulations = " + simulations,
                "Error Mean = 0",
                "Error StDev = 0",
                "",
                "PHASE-A (Simulation Characteristics)",
                "Phase-A N-size = 4",
                "Programmed Slope = 0",
                "Programmed Intercept = 0",
                "Programmed Autocorr = 0",
                "Errors follow the lag-1 autoreg. model",
                "",
                "PHASE-B (Simulation Characteristics)",
                "Phase-B N-size = 4",
                "Programmed Slope = 0",
                "Programmed Intercept = 1",
                "Programmed Autocorr = 0",
                "Errors follow the lag-1 autoreg. model",
                ""};
    }
};

}  // namespace

// The simulated line correlates 1 with the phase column and the level vector, 0 with slope
// vectors 1 and 5, 0.845 with slope vectors 2 and 3 and 0.873 with slope vector 4. Its last value
// 1 lies beyond the z-score 0.773 every time: p 1, corrected 4 capped at 0.999999.
TEST_F(DeterminedModel, PearsonReportIsFullyDetermined) {
    SimulationOptions options;
    options.numSimulations = 40;
    options.usePhaseVector = true;
    options.testAllSlopeVectors = true;
    options.showSignificanceTables = true;
    Lines expected = pearsonHeading;
    append(expected, modelBlock("40"));
    append(expected, phaseMeans);
    append(expected, {"SPC: Last data point analysis:", "p = 1.0", "p(corrected) = 0.999999", ""});
    const std::vector<std::pair<Lines, int>> sections = {
        {{"Custom 'Phase' Vector", "|1|1|1|1|2|2|2|2|", "R = +.632, p = 1.0000", ""}, 100},
        {{"Test for Level Change", "Level Vector = |0|0|0|0|1|1|1|1|", "R = +.632, p = 1.0000", ""},
         100},
        {{"Test for Slope Change", "Slope Vector = |1|2|3|4|4|3|2|1|", "R = +.022, p = 0.0001", ""},
         0},
        {{"Slope Vector 1", "|1|2|3|4|4|3|2|1|", "R = +.022, p = 0.0001", ""}, 0},
        {{"Slope Vector 2", "|0|0|0|0|1|2|3|4|", "R = +.468, p = 1.0000", ""}, 84},
        {{"Slope Vector 3", "|1|2|3|4|5|5|5|5|", "R = +.485, p = 1.0000", ""}, 84},
        {{"Slope Vector 4", "|1|2|3|4|5|6|7|8|", "R = +.477, p = 1.0000", ""}, 87},
        {{"Slope Vector 5", "|1|2|3|4|1|2|3|4|", "R = -.152, p = 0.0001", ""}, 0},
    };
    // lastRow is the last table row the constant simulated |R| reaches: 1 reaches row 100, 0.845
    // row 84, 0.873 row 87 and 0 only row 0. A slot whose simulated value never reaches the
    // observed one prints p = 0.0001.
    for (const auto& [section, lastRow] : sections) {
        append(expected, section);
        append(expected, stepTable("|R|=", lastRow));
    }
    append(expected, closing());
    expectReport(runReport(options), expected);
}

// x is the simulated line and y the level vector, the same values: the partial correlation is 1.
TEST_F(DeterminedModel, PartialCorrelationReportIsFullyDetermined) {
    SimulationOptions options = noSections(SimulationStatistic::PartialCorrelation, 40);
    options.showSignificanceTables = true;
    Lines expected = partialHeading;
    append(expected, modelBlock("40"));
    append(expected, {"Predictor: Level Vector", "Controlling for: Linear Slope", "",
                      "x = Dependent Variable / DV", "y = Phase / IV", "z = Linear Slope", "",
                      "Correlation xy = 0.6320816", "Correlation xz = 0.4774553",
                      "Correlation yz = 0.8728716", "", "Partial Correlation xy|z = 0.502226",
                      "p = 1.0000", ""});
    append(expected, stepTable("|R|=", 100));
    append(expected, closing());
    expectReport(runPartialReport(options), expected);
}

// Model 6 + 0 over 8 pairs: the two pairs past phase A belong to no phase, phase B has no mean
// and the last-point test no p.
TEST_F(SimulationReport, PearsonWithNoPhaseBPoint) {
    // Phase A's mean is taken over its six points: (3 + 1 + 4 + 1 + 5 + 9) / 6 = 3.83333.
    storeModelAndDesign(describedModel(6, 0));
    SimulationOptions options = noSections(SimulationStatistic::PearsonR, 20);
    Lines expected = pearsonHeading;
    append(expected, describedModelBlock("8", "6", "20", "6", "0"));
    append(expected,
           {"PHASE-A Mean = 3.83333", "PHASE-B Mean = NaN", "Last point Z-Score = 0.77318", "",
            "SPC: Last data point analysis:", "p = NaN", "p(corrected) = NaN", ""});
    append(expected, closing());
    expectReport(runReport(options), expected);
}

namespace {

// No error and the data's own lines: every simulated series is the data 1 to 8, so every
// simulated statistic equals the observed one. Rho and r are both .845, which "#.00" would round
// up past all of them.
class DataLineReport : public SimulationReport {
  protected:
    // Slopes of 1 with zero intercepts give y(t) = t in both phases, since the lines use absolute
    // time; phase codes 0 and 1 make the level vector |0|0|0|1|1|1|1|1|.
    void SetUp() override {
        SimulationReport::SetUp();
        simulation::SimulationModel model;
        model.n1 = 3;
        model.n2 = 5;
        model.slope1 = 1;
        model.slope2 = 1;
        model.simulag1 = 1;
        model.simulag2 = 1;
        storeModelAndDesign(model);
        storePairs({1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 1, 1, 1, 1, 1});
    }
    static Lines modelBlock() {
        return {"Valid N-Size of sample = 8",
                "N-size of simulations = 8",
                "Number of simulations = 30",
                "Error Mean = 0",
                "Error StDev = 0",
                "",
                "PHASE-A (Simulation Characteristics)",
                "Phase-A N-size = 3",
                "Programmed Slope = 1",
                "Programmed Intercept = 0",
                "Programmed Autocorr = 0",
                "Errors follow the lag-1 autoreg. model",
                "",
                "PHASE-B (Simulation Characteristics)",
                "Phase-B N-size = 5",
                "Programmed Slope = 1",
                "Programmed Intercept = 0",
                "Programmed Autocorr = 0",
                "Errors follow the lag-1 autoreg. model",
                ""};
    }
    // A level-only run with its table, the section both DataLineReport tests check.
    static SimulationOptions levelOnly(SimulationStatistic statistic) {
        SimulationOptions options = noSections(statistic, 30);
        options.testLevelChange = true;
        options.showSignificanceTables = true;
        return options;
    }
};

}  // namespace

TEST_F(DataLineReport, SpearmanGivesOne) {
    Lines expected = spearmanHeading;
    append(expected, modelBlock());
    // Cross sum 30 - 36 × 5 / 8 = 7.5 over sqrt(42 × 1.875) = 8.874 gives r = 0.845; Rho is the
    // same because 1..8 are already ranks and the tied level values rank as a linear map of 0 and
    // 1.
    append(expected, {"Test for Level Change", "Level Vector = |0|0|0|1|1|1|1|1|",
                      "Rho = +.845, p = 1.0000", ""});
    // 0.845 reaches row 84 but not row 85, so lastRow is 84.
    append(expected, report_golden::stepTable("|RHO|=", 84));
    append(expected, closing());
    expectReport(runReport(levelOnly(SimulationStatistic::SpearmanRho)), expected);
}

// The last simulated value 8 lies beyond the z-score 1.43 every time.
TEST_F(DataLineReport, PearsonGivesOne) {
    Lines expected = pearsonHeading;
    append(expected, modelBlock());
    // Phase means 6 / 3 = 2 and 30 / 5 = 6; the z-score is (8 - 4.5) / sqrt(42 / 7) = 3.5 / 2.449
    // = 1.42887.
    append(expected,
           {"PHASE-A Mean = 2.0", "PHASE-B Mean = 6.0", "Last point Z-Score = 1.42887", "",
            "SPC: Last data point analysis:", "p = 1.0", "p(corrected) = 0.999999", ""});
    append(expected, {"Test for Level Change", "Level Vector = |0|0|0|1|1|1|1|1|",
                      "R = +.845, p = 1.0000", ""});
    append(expected, report_golden::stepTable("|R|=", 84));
    append(expected, closing());
    expectReport(runReport(levelOnly(SimulationStatistic::PearsonR)), expected);
}

namespace {

// A result made by hand, so each slot's numbers are its own and every mask edge shows.
SimulationResult handMadeResult() {
    // validN 12 shows as the valid size while the simulated size still comes from the stored 4 + 4
    // model.
    SimulationResult result;
    result.completed = true;
    result.validN = 12;
    result.numSimulations = 1000;
    // Slots run phase column, level vector, then slope vectors 1 to 5. 0.9996 rounds to +1.000,
    // -0.0004 prints as +.000 and NaN as NaN.
    const double observed[] = {0.5, -0.25, 1, notANumber, 0.004, -0.0004, 0.9996};
    const char* pTexts[] = {".0246", "0.0001", "1.0000", "NaN", ".5000", ".1234", ".0010"};
    for (std::size_t slot = 0; slot < 7; ++slot) {
        result.slotResults[slot].active = true;
        result.slotResults[slot].observed = observed[slot];
        result.slotResults[slot].pValueText = pTexts[slot];
    }
    // The first three values print as the phase means and z-score, the last two as p and
    // p(corrected).
    result.lastPoint = {1.0 / 3, -12.5, -1234567.891234, 0, 0, 0.0246, 0.246};
    return result;
}

}  // namespace

TEST_F(SimulationReport, EachSectionShowsItsOwnSlotInItsMask) {
    SimulationOptions options;
    options.usePhaseVector = true;
    options.testAllSlopeVectors = true;
    // Each section's vector line shows the prefabvector entry it read; the level vector is entry 6
    // although its result is slot 1.
    Module1::prefabvector = {"|P|", "|S1|", "|S2|", "|S3|", "|S4|", "|S5|", "|L|"};
    Lines expected = pearsonHeading;
    append(expected, describedModelBlock("12", "8", "1000", "4", "4"));
    append(expected, {"PHASE-A Mean = 0.33333", "PHASE-B Mean = -12.5",
                      "Last point Z-Score = -1234567.89123", ""});
    append(expected, {"SPC: Last data point analysis:", "p = 0.0246", "p(corrected) = 0.246", ""});
    append(expected, {"Custom 'Phase' Vector", "|P|", "R = +.500, p = .0246", ""});
    append(expected, {"Test for Level Change", "Level Vector = |L|", "R = -.250, p = 0.0001", ""});
    append(expected,
           {"Test for Slope Change", "Slope Vector = |S1|", "R = +1.000, p = 1.0000", ""});
    append(expected, {"Slope Vector 1", "|S1|", "R = +1.000, p = 1.0000", ""});
    append(expected, {"Slope Vector 2", "|S2|", "R = NaN, p = NaN", ""});
    append(expected, {"Slope Vector 3", "|S3|", "R = +.004, p = .5000", ""});
    append(expected, {"Slope Vector 4", "|S4|", "R = +.000, p = .1234", ""});
    append(expected, {"Slope Vector 5", "|S5|", "R = +1.000, p = .0010", ""});
    append(expected, closing());
    expectReport(simulationReport(options, handMadeResult()), expected);
}

TEST_F(SimulationReport, LastPointLinesInTheirMasks) {
    struct Case {
        double p, correctedP;
        const char* pText;
        const char* correctedText;
    };
    // 0.0000125 prints rounded to 0.000013, while 0 and 1 keep one decimal as 0.0 and 1.0.
    for (const Case& c : {Case{0, 0, "0.0", "0.0"}, Case{1, 0.999999, "1.0", "0.999999"},
                          Case{0.0000125, 0.000125, "0.000013", "0.000125"},
                          Case{notANumber, notANumber, "NaN", "NaN"}}) {
        SimulationResult result = handMadeResult();
        result.lastPoint.p = c.p;
        result.lastPoint.correctedP = c.correctedP;
        const Lines lines = reportLines(simulationReport(SimulationOptions{}, result));
        EXPECT_EQ(lines[31], std::string("p = ") + c.pText);
        EXPECT_EQ(lines[32], std::string("p(corrected) = ") + c.correctedText);
    }
}

// Shares are counts over the finite simulated statistics; with none, every row is NaN.
TEST_F(SimulationReport, TableRowsAreSharesOfTheFiniteStatistics) {
    SimulationResult result = handMadeResult();
    // Slot 1 is the level vector, the section left on by the default options below.
    simulation::ThresholdCounts& counts = result.slotResults[1].counts;
    counts.finite = 1000;
    for (int row = 0; row <= 100; ++row) {
        // Row k counts statistics with |Rho| at least k / 100: 1000 - 25k up to k = 30, then none,
        // so row 1 gives 975 / 1000 = 0.975 and row 31 gives 0.
        counts.atOrAbove[static_cast<std::size_t>(row)] = row <= 30 ? 1000 - 25 * row : 0;
    }
    SimulationOptions options;
    options.testSlopeChange = false;
    options.showSignificanceTables = true;
    options.statistic = SimulationStatistic::SpearmanRho;
    Lines lines = reportLines(simulationReport(options, result));
    // + 2 skips the result line and the blank line; the 101 rows that follow end with two blank
    // lines and the underline.
    const auto table = std::find(lines.begin(), lines.end(), "Rho = -.250, p = 0.0001") + 2;
    EXPECT_EQ(table[0], "|RHO|=0.00  p = 1.000");
    EXPECT_EQ(table[1], "|RHO|=0.01  p = 0.975");
    EXPECT_EQ(table[10], "|RHO|=0.10  p = 0.750");
    EXPECT_EQ(table[30], "|RHO|=0.30  p = 0.250");
    EXPECT_EQ(table[31], "|RHO|=0.31  p = 0.000");
    EXPECT_EQ(table[100], "|RHO|=1.00  p = 0.000");
    EXPECT_EQ(table[101], "");
    EXPECT_EQ(table[102], "");
    EXPECT_EQ(table[103], "____________________________________");

    // Shares divide by finite, not by the simulation count: 100 / 400 = 0.25.
    counts.finite = 400;  // 600 of 1000 simulated statistics were not finite
    counts.atOrAbove = {};
    counts.atOrAbove[0] = 400;
    counts.atOrAbove[1] = 100;
    lines = reportLines(simulationReport(options, result));
    const auto shares = std::find(lines.begin(), lines.end(), "Rho = -.250, p = 0.0001") + 2;
    EXPECT_EQ(shares[0], "|RHO|=0.00  p = 1.000");
    EXPECT_EQ(shares[1], "|RHO|=0.01  p = 0.250");

    counts = {};  // no simulation, or none finite
    lines = reportLines(simulationReport(options, result));
    const auto none = std::find(lines.begin(), lines.end(), "Rho = -.250, p = 0.0001") + 2;
    EXPECT_EQ(none[0], "|RHO|=0.00  p = NaN");
    EXPECT_EQ(none[100], "|RHO|=1.00  p = NaN");
}

TEST_F(SimulationReport, PartialCorrelationLinesCarryTheirValuesUnmasked) {
    // Two pairs and no simulations: the correlations print as given, -1 and 0.125 without fixed
    // decimals, NaN as NaN, and the empty p text as "p = ".
    PartialCorrelationResult result;
    result.completed = true;
    result.validN = 2;
    result.numSimulations = 0;
    result.rxy = -1;
    result.rxz = 0.125;
    result.ryz = notANumber;
    result.observedPartial = notANumber;
    result.pValueText = "";  // no threshold row selected
    SimulationOptions options;
    options.showSignificanceTables = true;
    const Lines lines = reportLines(partialCorrelationReport(options, result));
    const Lines tail(lines.begin() + 35, lines.begin() + 42);
    EXPECT_EQ(tail, (Lines{"Correlation xy = -1", "Correlation xz = 0.125", "Correlation yz = NaN",
                           "", "Partial Correlation xy|z = NaN", "p = ", ""}));
    // With no simulations the table is still written, every share NaN.
    EXPECT_EQ(lines[42], "|R|=0.00  p = NaN");
    EXPECT_EQ(lines.size(), 42u + 103 + 2);
}
