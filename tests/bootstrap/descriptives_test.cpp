#include "bootstrap/descriptives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine_fixture.h"
#include "core/nist_strd_univariate.h"
#include "core/number_text.h"
#include "core/random.h"
#include "simulation/report_golden.h"
#include "split_run.h"
#include "thread_count.h"

namespace {

using bootstrap::BlockStatistics;
using bootstrap::DescriptivesOptions;
using bootstrap::Integer;
using report_golden::Lines;

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Equal as doubles within a few units in the last place; NaN matches NaN.
void expectSame(double actual, double expected, const char* what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << what << " = " << actual;
    } else {
        EXPECT_DOUBLE_EQ(actual, expected) << what;
    }
}

struct StatisticsCase {
    const char* name;
    std::vector<double> x;
    BlockStatistics expected;
};

void PrintTo(const StatisticsCase& c, std::ostream* os) {
    *os << c.name;
}

class BlockStatisticsTable : public testing::TestWithParam<StatisticsCase> {};

}  // namespace

TEST_P(BlockStatisticsTable, MatchesHandComputedValues) {
    const StatisticsCase& c = GetParam();
    const BlockStatistics s = bootstrap::blockStatistics(c.x);
    EXPECT_EQ(s.n, c.expected.n);
    expectSame(s.median, c.expected.median, "median");
    expectSame(s.mean, c.expected.mean, "mean");
    expectSame(s.stdDev, c.expected.stdDev, "stdDev");
    expectSame(s.slope, c.expected.slope, "slope");
    expectSame(s.intercept, c.expected.intercept, "intercept");
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockStatisticsTable,
    testing::Values(
        StatisticsCase{"OneToFour", {1, 2, 3, 4}, {4, 2.5, 2.5, std::sqrt(1.25), 1, 0}},
        StatisticsCase{"TwoFourSix", {2, 4, 6}, {3, 4, 4, std::sqrt(8.0 / 3), 2, 0}},
        // One value: no spread, and a line needs two positions.
        StatisticsCase{"OneValue", {5}, {1, 5, 5, 0, notANumber, notANumber}},
        StatisticsCase{
            "NoValues", {}, {0, notANumber, notANumber, notANumber, notANumber, notANumber}},
        // Unsorted, even count: median of the middle pair; slope 19 / 17.5 over positions 1..6.
        StatisticsCase{"Unsorted",
                       {7, 1, 3, 9, 5, 11},
                       {6, 6, 6, std::sqrt(70.0 / 6), 19 / 17.5, 6 - 19 / 17.5 * 3.5}},
        // Equal values: exactly no spread, although their mean is not exactly 0.1.
        StatisticsCase{"EqualValues",
                       {0.1, 0.1, 0.1},
                       {3, 0.1, (0.1 + 0.1 + 0.1) / 3, 0, 0, (0.1 + 0.1 + 0.1) / 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// The standard deviation has divisor n: the certified (n - 1) value times sqrt((n - 1) / n).
TEST(BlockStatistics, ReferenceSetsGiveTheCertifiedStandardDeviation) {
    const struct {
        const char* name;
        double certifiedSd;
    } certified[] = {
        {"Mavro", 4.29123454003053e-04},
        {"Michelso", 0.0790105478190518},
        {"NumAcc1", 1.0},
    };
    for (const auto& [name, certifiedSd] : certified) {
        const auto set = std::find_if(std::begin(referenceSets), std::end(referenceSets),
                                      [&](const ReferenceSet& s) { return s.name == name; });
        ASSERT_NE(set, std::end(referenceSets)) << name;
        std::istringstream text{std::string(set->values)};
        std::vector<double> x;
        for (double value = 0; text >> value;) {
            x.push_back(value);
        }
        const double n = static_cast<double>(x.size());
        const BlockStatistics s = bootstrap::blockStatistics(x);
        const double expected = certifiedSd * std::sqrt((n - 1) / n);
        EXPECT_NEAR(s.stdDev, expected, 1e-13 * expected) << name;
        EXPECT_NEAR(s.mean, set->certifiedMean, 1e-14 * set->certifiedMean) << name;
    }
}

// Far from 0, a one-pass sum of k * x would lose the slope's digits; the centred sums keep them.
TEST(BlockStatistics, LineOfValuesFarFromZeroMatchesALongDoubleReference) {
    std::vector<double> x;
    for (int k = 1; k <= 199; ++k) {
        x.push_back(1e7 + 0.001 * k + 0.37 * std::sin(k));
    }
    long double mean = 0;
    for (const double value : x) {
        mean += value;
    }
    mean /= 199;
    long double products = 0;
    long double squares = 0;
    for (int k = 1; k <= 199; ++k) {
        const long double dk = k - 100.0L;
        products += dk * (x[static_cast<std::size_t>(k - 1)] - mean);
        squares += dk * dk;
    }
    const long double slope = products / squares;
    const long double intercept = mean - slope * 100;
    const BlockStatistics s = bootstrap::blockStatistics(x);
    EXPECT_NEAR(s.slope, static_cast<double>(slope), 1e-9 * std::fabs(static_cast<double>(slope)));
    EXPECT_NEAR(s.intercept, static_cast<double>(intercept), 1e-15 * 1e7);
}

namespace {

struct PositionCase {
    Integer resamples;
    std::array<std::array<Integer, 2>, 4> positions;  // 90%, 95%, 97.5%, 99%; 0: none
};

void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << "R = " << c.resamples;
}

class IntervalPositions : public testing::TestWithParam<PositionCase> {};

}  // namespace

// Read from a(q) = q, so each bound shows the position it was read at.
TEST_P(IntervalPositions, TruncateRTimesTheShareWithinOneToR) {
    const PositionCase& c = GetParam();
    std::vector<double> sorted(static_cast<std::size_t>(c.resamples));
    std::iota(sorted.begin(), sorted.end(), 1.0);
    DescriptivesOptions options;
    options.intervals = {true, true, true, true};
    const auto bounds = bootstrap::detail::intervalBounds(options, sorted);
    ASSERT_EQ(bounds.size(), 4u);
    for (std::size_t level = 0; level < 4; ++level) {
        for (std::size_t side = 0; side < 2; ++side) {
            const Integer q = c.positions[level][side];
            EXPECT_EQ(bootstrap::intervalPosition(
                          c.resamples, side == 0 ? bootstrap::intervalLevels[level].low
                                                 : bootstrap::intervalLevels[level].high),
                      q);
            expectSame(bounds[level][side], q == 0 ? notANumber : static_cast<double>(q), "bound");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Resamples, IntervalPositions,
    testing::Values(PositionCase{0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}},
                    PositionCase{1, {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}}},
                    PositionCase{19, {{{1, 18}, {1, 18}, {1, 18}, {1, 18}}}},
                    PositionCase{20, {{{1, 19}, {1, 19}, {1, 19}, {1, 19}}}},
                    PositionCase{80, {{{4, 76}, {2, 78}, {1, 79}, {1, 79}}}},
                    PositionCase{200, {{{10, 190}, {5, 195}, {2, 197}, {1, 199}}}},
                    PositionCase{1000, {{{50, 950}, {25, 975}, {12, 987}, {5, 995}}}},
                    PositionCase{5000, {{{250, 4750}, {125, 4875}, {62, 4937}, {25, 4975}}}},
                    PositionCase{100000,
                                 {{{5000, 95000}, {2500, 97500}, {1250, 98750}, {500, 99500}}}}),
    [](const auto& info) { return "R" + std::to_string(info.param.resamples); });

// The intervals read only a few positions, which are selected instead of sorting all R means: every
// shown bound is the one the full sort gives, with ties, NaN means (last, as the sort puts them,
// bounds among them included) and positions that several levels share.
TEST(IntervalSelection, ReadsWhatTheFullSortWouldAtEveryShownPosition) {
    struct Case {
        Integer resamples;
        double nanShare;
        std::array<bool, 4> intervals;
    };
    const Case cases[] = {
        {0, 0, {true, true, true, true}},        {1, 0, {true, true, true, true}},
        {2, 0.5, {true, true, true, true}},      {19, 0, {true, true, true, true}},
        {80, 0.1, {true, true, true, true}},     {200, 0.02, {true, false, false, true}},
        {1000, 0, {false, true, false, false}},  {1000, 0.3, {true, true, true, true}},
        {5000, 0.97, {true, true, true, true}},  {5000, 1, {false, true, true, false}},
        {100000, 0, {true, true, true, true}},   {100000, 0.01, {false, true, false, false}},
        {100000, 0.5, {true, true, true, true}}, {8192, 0, {true, false, false, true}},
    };
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    seedRandom(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "R = " << c.resamples << ", NaN share " << c.nanShare);
        std::vector<double> means(static_cast<std::size_t>(c.resamples));
        for (double& mean : means) {
            // Half of the numbers from a few values, so that many tie.
            mean = uniformRandom() < c.nanShare ? notANumber
                   : uniformRandom() < 0.5      ? static_cast<double>(resampleIndex(50)) / 4
                                                : 12.5 * uniformRandom();
        }
        DescriptivesOptions options;
        options.intervals = c.intervals;
        std::vector<double> sorted = means;
        bootstrap::sortNaNLast(sorted);
        bootstrap::detail::selectIntervalPositions(options, means);
        const auto expected = bootstrap::detail::intervalBounds(options, sorted);
        const auto selected = bootstrap::detail::intervalBounds(options, means);
        ASSERT_EQ(selected.size(), expected.size());
        for (std::size_t level = 0; level < expected.size(); ++level) {
            for (std::size_t side = 0; side < 2; ++side) {
                EXPECT_PRED2(same, selected[level][side], expected[level][side]);
            }
        }
        // Only reordered: the same means as before.
        bootstrap::sortNaNLast(means);
        EXPECT_TRUE(std::equal(means.begin(), means.end(), sorted.begin(), sorted.end(), same));
    }
}

// Many means in few values: the tails' cuts fall on ties, leaving too little room, or coincide,
// and the selection still gives the full sort's bounds.
TEST(IntervalSelection, ManyMeansInFewValuesGiveTheSortsBounds) {
    DescriptivesOptions options;
    options.intervals = {true, true, true, true};
    for (const Integer values : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << values << " distinct means");
        std::vector<double> means(100000);
        for (std::size_t i = 0; i < means.size(); ++i) {
            // Unequal shares, so that each tail ends inside a run of ties.
            means[i] = static_cast<double>((i * i) % 7 % static_cast<std::size_t>(values));
        }
        std::vector<double> sorted = means;
        bootstrap::sortNaNLast(sorted);
        bootstrap::detail::selectIntervalPositions(options, means);
        EXPECT_EQ(bootstrap::detail::intervalBounds(options, means),
                  bootstrap::detail::intervalBounds(options, sorted));
    }
}

namespace {

// A fixed uniform that counts its draws.
struct CountingUniform {
    double u;
    Integer* draws;
    double operator()() const {
        ++*draws;
        return u;
    }
};

// Counts the iterations it is told of; cancels from iteration cancelFrom on.
struct CountingProgress final : RunProgress {
    Integer last = 0;
    Integer calls = 0;
    Integer checks = 0;
    Integer cancelFrom = std::numeric_limits<Integer>::max();
    std::vector<std::string> activities;
    bool iteration(Integer i) override {
        EXPECT_EQ(i, last + 1);
        last = i;
        ++calls;
        return i < cancelFrom;
    }
    bool check() override {
        ++checks;
        return true;
    }
    void activity(std::string_view text) override { activities.emplace_back(text); }
};

}  // namespace

// u = 0 draws the first value and the largest uniform the last one, for every n; each mean takes
// exactly n draws and counts one iteration after the counter's base.
TEST(ResampleMeans, ExtremeUniformsDrawTheFirstAndTheLastValue) {
    for (const Integer n : {1, 2, 4, 128}) {
        std::vector<double> x(static_cast<std::size_t>(n));
        std::iota(x.begin(), x.end(), 1.0);
        for (const double u : {0.0, 1 - 0x1.0p-53}) {
            Integer draws = 0;
            CountingProgress progress;
            progress.last = 40;
            std::vector<double> means(7);
            ASSERT_TRUE(
                bootstrap::resampleMeans(x, 1, 7, CountingUniform{u, &draws}, means, 40, progress));
            EXPECT_EQ(draws, n * 7);
            EXPECT_EQ(progress.last, 47);
            for (const double mean : means) {
                EXPECT_EQ(mean, u == 0 ? 1.0 : static_cast<double>(n)) << "n = " << n;
            }
        }
    }
}

namespace {

// F1: nine values, phase "0" in rows 1-4 and "1" in rows 5-9.
const GridRows f1 = {{"2", "0"}, {"4", "0"},  {"3", "0"},  {"5", "0"}, {"9", "1"},
                     {"8", "1"}, {"10", "1"}, {"12", "1"}, {"11", "1"}};

class DescriptivesRun : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Module1::cps = "\r\n";
    }
    static void load(const GridRows& rows) {
        fillGrid(rows);
        Module1::loadinfo();
        Module1::loadphases();
    }
    static std::string run(const DescriptivesOptions& options, double u) {
        NoProgress quiet;
        Integer draws = 0;
        const auto result = bootstrap::runDescriptives(options, quiet, CountingUniform{u, &draws});
        EXPECT_TRUE(result.completed);
        return result.report;
    }
};

Lines heading(const std::string& title) {
    return {"_________________________", "", "Descriptives",
            "_________________________", "", title};
}

Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

const Lines closing = {"____________________________________", ""};

DescriptivesOptions noInterval() {
    DescriptivesOptions options;
    options.intervals = {};
    return options;
}

}  // namespace

TEST_F(DescriptivesRun, WholeReportWithoutIntervals) {
    load(f1);
    const Lines expected = join({
        heading("ALL DATA"),
        {"N = 9", "Number of iterations = 0", "Median = 8", "", "Mean = 7.111111", "",
         "StdDev = 3.478328", "OLS Slope = 1.283333", "Intercept = 0.6944444"},
        heading("PHASE: 0"),
        {"N = 4", "Number of iterations = 0", "Median = 3.5", "", "Mean = 3.5", "",
         "StdDev = 1.118034", "OLS Slope = 0.8", "Intercept = 1.5"},
        heading("PHASE: 1"),
        {"N = 5", "Number of iterations = 0", "Median = 10", "", "Mean = 10", "",
         "StdDev = 1.414214", "OLS Slope = 0.8", "Intercept = 7.6"},
        closing,
    });
    EXPECT_EQ(report_golden::reportLines(run(noInterval(), 0.5)), expected);
}

// With every draw the same, every mean is the value that draw picks: the first or the last.
TEST_F(DescriptivesRun, NinetyFivePercentBoundsFromFixedUniforms) {
    load(f1);
    DescriptivesOptions options;
    options.resamples = 40;
    const auto intervalLines = [](const std::string& report) {
        Lines found;
        for (const std::string& line : report_golden::reportLines(report)) {
            if (line.starts_with("95% C.I. = ")) {
                found.push_back(line.substr(11));
            }
        }
        return found;
    };
    EXPECT_EQ(intervalLines(run(options, 0)), (Lines{"2 TO 2", "2 TO 2", "9 TO 9"}));
    EXPECT_EQ(intervalLines(run(options, 0.999)), (Lines{"11 TO 11", "5 TO 5", "11 TO 11"}));
}

// Values near the largest Double: their sums overflow, their statistics do not.
TEST_F(DescriptivesRun, ValuesNearTheLargestDoubleGiveFiniteLines) {
    DescriptivesOptions options;
    options.resamples = 40;
    load({{"1e308", ""}, {"1e308", ""}});
    EXPECT_EQ(report_golden::reportLines(run(options, 0.5)),
              join({heading("ALL DATA"),
                    {"N = 2", "Number of iterations = 40", "Median = 1e+308", "", "Mean = 1e+308",
                     "95% C.I. = 1e+308 TO 1e+308", "", "StdDev = 0", "OLS Slope = 0",
                     "Intercept = 1e+308"},
                    closing}));
    // Every draw the first value, then every draw the last.
    load({{"1.2e308", ""}, {"1.6e308", ""}});
    const Lines common = {"N = 2", "Number of iterations = 40", "Median = 1.4e+308", "",
                          "Mean = 1.4e+308"};
    const Lines rest = {"", "StdDev = 2e+307", "OLS Slope = 4e+307", "Intercept = 8e+307"};
    EXPECT_EQ(
        report_golden::reportLines(run(options, 0)),
        join({heading("ALL DATA"), common, {"95% C.I. = 1.2e+308 TO 1.2e+308"}, rest, closing}));
    EXPECT_EQ(
        report_golden::reportLines(run(options, 0.999)),
        join({heading("ALL DATA"), common, {"95% C.I. = 1.6e+308 TO 1.6e+308"}, rest, closing}));
}

// The same values at scales far from 1 give every number of the report times the scale, to the
// 7 digits it shows.
TEST_F(DescriptivesRun, ValuesFarFromOneScaleEveryNumber) {
    DescriptivesOptions options;
    options.resamples = 40;
    load(f1);
    const Lines atScaleOne = report_golden::reportLines(run(options, 0.3));
    // A line's label and its numbers: "Mean = 7.111111", "95% C.I. = 2 TO 11".
    const auto split = [](const std::string& line) {
        const std::size_t equals = line.find(" = ");
        std::vector<double> numbers;
        std::string label = line;
        if (equals != std::string::npos && !line.starts_with("N = ") &&
            !line.starts_with("Number of")) {
            label = line.substr(0, equals);
            std::string rest = line.substr(equals + 3);
            for (std::size_t to; (to = rest.find(" TO ")) != std::string::npos;) {
                numbers.push_back(std::stod(rest.substr(0, to)));
                rest = rest.substr(to + 4);
            }
            numbers.push_back(std::stod(rest));
        }
        return std::pair{label, numbers};
    };
    for (const char* exponent : {"150", "200", "-150", "-200"}) {
        SCOPED_TRACE(exponent);
        const double scale = std::stod(std::string("1e") + exponent);
        GridRows scaled = f1;
        for (auto& [value, code] : scaled) {
            value += std::string("e") + exponent;
        }
        load(scaled);
        const Lines far = report_golden::reportLines(run(options, 0.3));
        ASSERT_EQ(far.size(), atScaleOne.size());
        for (std::size_t i = 0; i < far.size(); ++i) {
            const auto [label, numbers] = split(atScaleOne[i]);
            const auto [farLabel, farNumbers] = split(far[i]);
            EXPECT_EQ(farLabel, label);
            ASSERT_EQ(farNumbers.size(), numbers.size()) << far[i];
            for (std::size_t k = 0; k < numbers.size(); ++k) {
                EXPECT_NEAR(farNumbers[k] / scale, numbers[k], 1e-6 * std::fabs(numbers[k]))
                    << far[i];
            }
        }
    }
}

namespace {

struct ReportCase {
    const char* name;
    GridRows rows;
    DescriptivesOptions options;
    Lines expected;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name;
}

class Reports : public DescriptivesRun, public testing::WithParamInterface<ReportCase> {};

DescriptivesOptions allOff() {
    DescriptivesOptions options;
    options.nSizes = options.means = options.stdDevs = options.slopes = options.intercepts =
        options.medians = false;
    options.intervals = {};
    return options;
}

DescriptivesOptions meansOffWith95() {
    DescriptivesOptions options;
    options.means = false;
    options.resamples = 20;
    return options;
}

DescriptivesOptions onlyMeansAnd95(Integer resamples) {
    DescriptivesOptions options = allOff();
    options.means = true;
    options.intervals[1] = true;
    options.resamples = resamples;
    return options;
}

}  // namespace

TEST_P(Reports, HoldTheLinesTheOptionsAsk) {
    const ReportCase& c = GetParam();
    load(c.rows);
    EXPECT_EQ(report_golden::reportLines(run(c.options, 0.6)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Options, Reports,
    testing::Values(
        ReportCase{"AllBoxesOff", f1, allOff(),
                   join({heading("ALL DATA"),
                         {"Number of iterations = 0"},
                         heading("PHASE: 0"),
                         {"Number of iterations = 0"},
                         heading("PHASE: 1"),
                         {"Number of iterations = 0"},
                         closing})},
        // The count is printed, yet nothing is resampled and the mean's part is left out.
        ReportCase{"MeansOffWith95",
                   {{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}},
                   meansOffWith95(),
                   join({heading("ALL DATA"),
                         {"N = 4", "Number of iterations = 20", "Median = 2.5", "StdDev = 1.118034",
                          "OLS Slope = 1", "Intercept = 0"},
                         closing})},
        // Blocks in the order the codes first appear; a phase of one value is reported.
        ReportCase{
            "CodesInOrderOfAppearance",
            {{"4", "2"}, {"6", "2"}, {"7", "1"}},
            onlyMeansAnd95(10),
            join({heading("ALL DATA"),
                  {"Number of iterations = 10", "", "Mean = 5.666667", "95% C.I. = 6 TO 6", ""},
                  heading("PHASE: 2"),
                  {"Number of iterations = 10", "", "Mean = 5", "95% C.I. = 6 TO 6", ""},
                  heading("PHASE: 1"),
                  {"Number of iterations = 10", "", "Mean = 7", "95% C.I. = 7 TO 7", ""},
                  closing})},
        // A code that is no whole number counts no values: nothing to resample or compute.
        ReportCase{
            "EmptyBlock",
            {{"4", "1"}, {"6", "A"}},
            [] {
                DescriptivesOptions options;
                options.resamples = 10;
                return options;
            }(),
            join({heading("ALL DATA"),
                  {"N = 2", "Number of iterations = 10", "Median = 5", "", "Mean = 5",
                   "95% C.I. = 6 TO 6", "", "StdDev = 1", "OLS Slope = 2", "Intercept = 2"},
                  heading("PHASE: 1"),
                  {"N = 1", "Number of iterations = 10", "Median = 4", "", "Mean = 4",
                   "95% C.I. = 4 TO 4", "", "StdDev = 0", "OLS Slope = NaN", "Intercept = NaN"},
                  heading("PHASE: 0"),
                  {"N = 0", "Number of iterations = 10", "Median = NaN", "", "Mean = NaN",
                   "95% C.I. = NaN TO NaN", "", "StdDev = NaN", "OLS Slope = NaN",
                   "Intercept = NaN"},
                  closing})},
        ReportCase{"NoResamples",
                   {{"4", ""}, {"6", ""}},
                   onlyMeansAnd95(0),
                   join({heading("ALL DATA"),
                         {"Number of iterations = 0", "", "Mean = 5", "95% C.I. = NaN TO NaN", ""},
                         closing})}),
    [](const auto& info) { return std::string(info.param.name); });

// One counter across the blocks, the goal (numphases + 1) * R also for an empty block; "Sorting
// Data" from each block's statistics to its end, each sort followed by a check.
TEST_F(DescriptivesRun, CountsEveryMeanAcrossTheBlocksAndNamesTheSort) {
    load({{"4", "1"}, {"6", "A"}, {"5", "1"}});
    DescriptivesOptions options;
    options.resamples = 30;
    CountingProgress progress;
    const auto result = bootstrap::runDescriptives(options, progress);
    EXPECT_TRUE(result.completed);
    EXPECT_EQ(progress.calls, 90);
    EXPECT_EQ(progress.checks, 6);  // the values' and the means' sort of each block
    const std::vector<std::string> perBlock = {"Sorting Data", "Running Bootstrapped Means"};
    EXPECT_EQ(progress.activities,
              (std::vector<std::string>{perBlock[0], perBlock[1], perBlock[0], perBlock[1],
                                        perBlock[0], perBlock[1]}));
}

// Each block's means above the one-block limit are split: its bounds are those of its blocks'
// means replayed by hand, the generator's jumps going on from block to block, and the report is
// the same on any number of threads.
TEST_F(DescriptivesRun, ASplitRunGivesItsBlocksBoundsOnEveryThreadCount) {
    load(f1);
    DescriptivesOptions options;
    options.intervals = {true, true, true, true};
    options.resamples = 7 * blockrun::blockSize + blockrun::blockSize / 2;
    ASSERT_GT(options.resamples, blockrun::oneBlockLimit);
    seedRandom(57);
    velmor_random::State state = velmor_random::globalState;
    NoProgress quiet;
    Lines expected;
    std::vector<double> means(static_cast<std::size_t>(options.resamples));
    for (Integer block = 0, counter = 0; block <= Module1::numphases;
         ++block, counter += options.resamples) {
        const std::span<const double> x = bootstrap::detail::blockValues(block);
        replaySplitRun(state, counter + 1, counter + options.resamples,
                       [&](Integer first, Integer last, SplitUniform& uniform) {
                           ASSERT_TRUE(bootstrap::resampleMeans(x, first - counter, last - counter,
                                                                uniform, means, counter, quiet));
                       });
        bootstrap::sortNaNLast(means);
        const auto bounds = bootstrap::detail::intervalBounds(options, means);
        for (std::size_t level = 0; level < bounds.size(); ++level) {
            expected.push_back(std::string(bootstrap::intervalLevels[level].label) +
                               str(bounds[level][0]) + " TO " + str(bounds[level][1]));
        }
    }
    std::string firstReport;
    for (const int threads : threadCountsToCompare) {
        SCOPED_TRACE(threads);
        const ScopedThreads scoped(threads);
        seedRandom(57);
        const auto result = bootstrap::runDescriptives(options, quiet);
        ASSERT_TRUE(result.completed);
        Lines intervals;
        for (const std::string& line : report_golden::reportLines(result.report)) {
            if (line.find("C.I. = ") != std::string::npos) {
                intervals.push_back(line);
            }
        }
        EXPECT_EQ(intervals, expected);
        if (firstReport.empty()) {
            firstReport = result.report;
        }
        EXPECT_EQ(result.report, firstReport);
    }
}

TEST_F(DescriptivesRun, ACancelLeavesNoReport) {
    load(f1);
    DescriptivesOptions options;
    options.resamples = 30;
    for (const Integer cancelFrom : {1, 45, 90}) {
        CountingProgress progress;
        progress.cancelFrom = cancelFrom;
        const auto result = bootstrap::runDescriptives(options, progress);
        EXPECT_FALSE(result.completed);
        EXPECT_TRUE(result.report.empty());
        EXPECT_EQ(progress.last, cancelFrom);
    }
}

// R above the store's bound resamples at the bound. On one thread every resample reports itself.
TEST_F(DescriptivesRun, ResamplesAreClampedToTheStoreBound) {
    const ScopedThreads oneThread(1);
    load({{"4", ""}, {"6", ""}});
    DescriptivesOptions options = onlyMeansAnd95(bootstrap::maxResamples + 5);
    CountingProgress progress;
    const auto result = bootstrap::runDescriptives(options, progress);
    EXPECT_EQ(progress.calls, bootstrap::maxResamples);
    EXPECT_NE(result.report.find("Number of iterations = 100000\r\n"), std::string::npos);
}

namespace {

// ln P(Binomial(trials, p) = k).
double logBinomial(Integer trials, Integer k, double p) {
    if (p <= 0) {
        return k == 0 ? 0 : -INFINITY;
    }
    if (p >= 1) {
        return k == trials ? 0 : -INFINITY;
    }
    const auto t = static_cast<double>(trials);
    const auto kk = static_cast<double>(k);
    return std::lgamma(t + 1) - std::lgamma(kk + 1) - std::lgamma(t - kk + 1) + kk * std::log(p) +
           (t - kk) * std::log1p(-p);
}

// P(Binomial(trials, p) >= k).
double upperTail(Integer trials, Integer k, double p) {
    double sum = 0;
    for (Integer j = k; j <= trials; ++j) {
        sum += std::exp(logBinomial(trials, j, p));
    }
    return std::min(sum, 1.0);
}

}  // namespace

// At R = 100000 the means' average lies within 6 sigma of m, sigma = s / sqrt(nR), and their
// variance within 6 sigma of s^2 / n, sigma from the fourth central moment of a mean of n draws:
// mu4(mean) = (mu4 + 3 (n - 1) mu2^2) / n^3.
TEST(ResampleMeans, SeededMomentsMatchTheBootstrapLaw) {
    const std::vector<double> x = {2, 4, 3, 5, 9, 8, 10, 12, 11};
    const double n = 9;
    const Integer resamples = 100000;
    const double R = resamples;
    const double m = std::accumulate(x.begin(), x.end(), 0.0) / n;
    double mu2 = 0;
    double mu4 = 0;
    for (const double value : x) {
        mu2 += std::pow(value - m, 2) / n;
        mu4 += std::pow(value - m, 4) / n;
    }
    seedRandom(20240601);
    std::vector<double> means(static_cast<std::size_t>(resamples));
    NoProgress quiet;
    ASSERT_TRUE(bootstrap::resampleMeans(x, 1, resamples, GlobalUniform{}, means, 0, quiet));
    double average = 0;
    for (const double mean : means) {
        average += mean / R;
    }
    double variance = 0;
    for (const double mean : means) {
        variance += (mean - m) * (mean - m) / R;
    }
    const double meanVariance = mu2 / n;
    EXPECT_NEAR(average, m, 6 * std::sqrt(meanVariance / R));
    const double mu4OfMean = (mu4 + 3 * (n - 1) * mu2 * mu2) / (n * n * n);
    EXPECT_NEAR(variance, meanVariance,
                6 * std::sqrt((mu4OfMean - meanVariance * meanVariance) / R));
}

// F1's phase 0 at R = 5000: the bootstrap law of a mean of 4 draws from {2, 4, 3, 5} is exact
// (4^4 equally likely sequences); the q-th smallest of R means is at most t with probability
// P(Binomial(R, F(t)) >= q). Each bound must lie where that law puts all but 1e-9 of its weight.
TEST_F(DescriptivesRun, SeededNinetyFivePercentBoundsLieWhereTheOrderStatisticAllows) {
    load(f1);
    const std::vector<double> values = {2, 4, 3, 5};
    std::map<int, double> sumLaw;  // sum of 4 draws -> probability
    for (int code = 0; code < 256; ++code) {
        int sum = 0;
        for (int draw = 0, rest = code; draw < 4; ++draw, rest /= 4) {
            sum += static_cast<int>(values[static_cast<std::size_t>(rest % 4)]);
        }
        sumLaw[sum] += 1.0 / 256;
    }
    const Integer resamples = 5000;
    // The means a and b such that P(order statistic < a) and P(order statistic > b) are each at
    // most 0.5e-9, and the law's values between them.
    const auto allowed = [&](Integer q) {
        double lowest = 0;
        double highest = 0;
        double below = 0;  // F just below the sum
        for (const auto& [sum, p] : sumLaw) {
            if (upperTail(resamples, q, below) <= 0.5e-9) {
                lowest = sum / 4.0;
            }
            below += p;
            if (highest == 0 && 1 - upperTail(resamples, q, below) <= 0.5e-9) {
                highest = sum / 4.0;
            }
        }
        std::vector<double> set;
        for (const auto& entry : sumLaw) {
            const double mean = entry.first / 4.0;
            if (mean >= lowest && mean <= highest) {
                set.push_back(mean);
            }
        }
        return set;
    };
    seedRandom(99);
    DescriptivesOptions options = onlyMeansAnd95(resamples);
    NoProgress quiet;
    const auto result = bootstrap::runDescriptives(options, quiet);
    const Lines lines = report_golden::reportLines(result.report);
    const auto phase0 = std::find(lines.begin(), lines.end(), "PHASE: 0");
    ASSERT_NE(phase0, lines.end());
    const auto interval = std::find_if(
        phase0, lines.end(), [](const std::string& line) { return line.starts_with("95%"); });
    ASSERT_NE(interval, lines.end());
    const std::string bounds = interval->substr(11);
    const std::size_t to = bounds.find(" TO ");
    const double lower = std::stod(bounds.substr(0, to));
    const double upper = std::stod(bounds.substr(to + 4));
    const auto contains = [](const std::vector<double>& set, double value) {
        return std::find(set.begin(), set.end(), value) != set.end();
    };
    const std::vector<double> lowerSet = allowed(125);
    const std::vector<double> upperSet = allowed(4875);
    EXPECT_FALSE(lowerSet.empty());
    EXPECT_TRUE(contains(lowerSet, lower)) << lower;
    EXPECT_TRUE(contains(upperSet, upper)) << upper;
}
