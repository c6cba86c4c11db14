#include "simulation/threshold_counts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using simulation::observedRow;
using simulation::pValueText;
using simulation::ThresholdCounts;
using simulation::thresholdRow;
using simulation::ThresholdTally;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Rows whose threshold r / 100 the magnitude reaches, counted one by one.
int rowsReached(double magnitude) {
    int reached = 0;
    for (int r = 0; r <= 100; ++r) {
        reached += magnitude >= static_cast<double>(r) / 100 ? 1 : 0;
    }
    return reached;
}

TEST(ThresholdRow, EachThresholdStartsItsOwnRow) {
    for (int r = 0; r <= 100; ++r) {
        const double threshold = static_cast<double>(r) / 100;
        EXPECT_EQ(thresholdRow(threshold), r) << r;
        if (r > 0) {
            EXPECT_EQ(thresholdRow(std::nextafter(threshold, 0.0)), r - 1) << r;
        }
        EXPECT_EQ(thresholdRow(std::nextafter(threshold, 2.0)), r) << r;
    }
    // 0.29 * 100, 0.57 * 100 and 0.58 * 100 fall just below the whole numbers.
    EXPECT_EQ(thresholdRow(0.29), 29);
    EXPECT_EQ(thresholdRow(0.57), 57);
    EXPECT_EQ(thresholdRow(0.58), 58);
    EXPECT_EQ(thresholdRow(0.0), 0);
    EXPECT_EQ(thresholdRow(-0.0), 0);
    EXPECT_EQ(thresholdRow(1.5), 100);
    EXPECT_EQ(thresholdRow(1e300), 100);
}

TEST(ThresholdRow, AgreesWithComparingEveryThreshold) {
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<double> magnitude(0.0, 1.1);
    for (int k = 0; k < 20000; ++k) {
        const double x = magnitude(engine);
        ASSERT_EQ(thresholdRow(x), rowsReached(x) - 1) << x;
    }
}

TEST(ThresholdTally, CountsFiniteStatisticsInEveryRowTheyReach) {
    ThresholdTally tally;
    for (double statistic : {0.25, -0.25, 0.0, 1.0, 0.999, -0.5, nan, inf, -inf}) {
        tally.add(statistic);
    }
    const ThresholdCounts counts = tally.counts();
    EXPECT_EQ(counts.finite, 6);  // NaN and infinities are left out of counts and denominator
    EXPECT_EQ(counts.atOrAbove[0], 6);
    EXPECT_EQ(counts.atOrAbove[1], 5);
    EXPECT_EQ(counts.atOrAbove[25], 5);
    EXPECT_EQ(counts.atOrAbove[26], 3);
    EXPECT_EQ(counts.atOrAbove[50], 3);
    EXPECT_EQ(counts.atOrAbove[51], 2);
    EXPECT_EQ(counts.atOrAbove[99], 2);
    EXPECT_EQ(counts.atOrAbove[100], 1);
    EXPECT_DOUBLE_EQ(counts.share(25), 5.0 / 6);
    EXPECT_TRUE(std::isnan(ThresholdCounts{}.share(0)));
}

// The highest threshold at most the absolute value: never a row that rounding lifts it to.
TEST(ObservedRow, TakesTheHighestThresholdNotAboveTheAbsoluteValue) {
    EXPECT_EQ(observedRow(0.4567), 45);
    EXPECT_EQ(observedRow(-0.4567), 45);
    EXPECT_EQ(observedRow(0.8451542547285166), 84);  // "#.00" writes .85
    EXPECT_EQ(observedRow(0.29), 29);                // 0.29 * 100 falls below 29
    EXPECT_EQ(observedRow(std::nextafter(0.29, 0.0)), 28);
    EXPECT_EQ(observedRow(0.004), 0);
    EXPECT_EQ(observedRow(-0.0), 0);
    EXPECT_EQ(observedRow(0.995), 99);
    EXPECT_EQ(observedRow(0.9999999999999999), 99);
    EXPECT_EQ(observedRow(1.0), 100);
    EXPECT_EQ(observedRow(-1.0), 100);
    EXPECT_EQ(observedRow(1.0000000000000002), 100);  // a correlation's rounding past 1
    EXPECT_EQ(observedRow(1.2), 100);
    EXPECT_EQ(observedRow(nan), -1);
    EXPECT_EQ(observedRow(inf), -1);
    EXPECT_EQ(observedRow(-inf), -1);
}

ThresholdCounts countsAt(int row, simulation::Integer count, simulation::Integer finite) {
    ThresholdCounts counts;
    counts.atOrAbove[static_cast<std::size_t>(row)] = count;
    counts.finite = finite;
    return counts;
}

TEST(PValueText, ShareAtTheObservedRowWithItsFloor) {
    EXPECT_EQ(pValueText(0.4567, countsAt(45, 123, 5000)), ".0246");
    EXPECT_EQ(pValueText(-0.4567, countsAt(45, 123, 5000)), ".0246");
    EXPECT_EQ(pValueText(0.4567, countsAt(45, 0, 5000)), "0.0001");
    EXPECT_EQ(pValueText(0.4567, countsAt(45, 1, 30000)), "0.0001");  // .0000 under the mask
    EXPECT_EQ(pValueText(0.4567, countsAt(45, 2, 30000)), ".0001");
    EXPECT_EQ(pValueText(0.004, countsAt(0, 5000, 5000)), "1.0000");
    EXPECT_EQ(pValueText(0.4567, countsAt(46, 5000, 5000)), "0.0001");  // the row above is not read
    EXPECT_EQ(pValueText(1.2, countsAt(100, 10, 10)), "1.0000");
    EXPECT_EQ(pValueText(nan, countsAt(0, 5000, 5000)), "NaN");
    EXPECT_EQ(pValueText(-inf, countsAt(100, 5000, 5000)), "NaN");
    EXPECT_EQ(pValueText(0.3, ThresholdCounts{}), "NaN");  // no finite simulated statistic
}

// A simulated statistic as far from 0 as the observed one always counts against it, so an
// observed statistic that every simulated one equals has p 1, wherever it lies between rows.
TEST(PValueText, EverySimulatedStatisticEqualToTheObservedGivesOne) {
    std::mt19937_64 engine(11);
    std::uniform_real_distribution<double> magnitude(0.0, 1.0);
    std::vector<double> observed = {0.8451542547285166, 0.995, 0.005, 0.29, 0.57, 0.58, 1.0};
    for (int k = 0; k < 2000; ++k) {
        observed.push_back(magnitude(engine));
    }
    for (double x : observed) {
        ThresholdTally tally;
        tally.add(x);
        tally.add(-x);
        ASSERT_EQ(pValueText(x, tally.counts()), "1.0000") << x;
        ASSERT_EQ(pValueText(-x, tally.counts()), "1.0000") << x;
    }
}

}  // namespace
