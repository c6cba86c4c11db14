/*
 * Tests how a tally of bootstrap resamples counts those at or beyond the observed statistic in its
 * direction, how it turns that count into a clamped share, and that tallies kept per block merge
 * into the tally of the whole run.
 */
#include "bootstrap/direction_count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Builds the tally the way a run does, adding one resample at a time in the given order.
bootstrap::DirectionCount counted(double observed, std::initializer_list<double> resampled) {
    bootstrap::DirectionCount tally{observed};
    for (double b : resampled) {
        tally.add(b);
    }
    return tally;
}

TEST(DirectionCount, CountsAtOrBeyondTheObservedStatisticInItsDirection) {
    struct Case {
        double observed;
        std::initializer_list<double> resampled;
        std::int64_t count;
        std::int64_t finite;
    };
    // In the first case 0.6 lies beyond 0.5 and 0.5 ties it, while 0.4 and -0.7 do not count, so
    // count is 2 of 4 finite resamples.
    const Case cases[] = {
        {0.5, {0.4, 0.5, 0.6, -0.7}, 2, 4},     // above, and the tie
        {-0.5, {-0.4, -0.5, -0.6, 0.7}, 2, 4},  // below, and the tie
        {0.0, {-0.9, 0.0, 0.3}, 3, 3},          // no direction: every finite one
        {-0.0, {0.2, -0.2}, 2, 2},
        {0.5, {nan, inf, -inf, 0.9}, 1, 1},  // non-finite ones count nowhere
        {nan, {0.1, nan}, 0, 1},
    };
    for (const Case& c : cases) {
        const auto tally = counted(c.observed, c.resampled);
        EXPECT_EQ(tally.count, c.count) << c.observed;
        EXPECT_EQ(tally.finite, c.finite) << c.observed;
    }
}

TEST(DirectionCount, PIsTheShareOfFiniteResamplesClampedOrNaN) {
    EXPECT_DOUBLE_EQ(counted(0.5, {0.6, 0.1, 0.2, nan}).p(), 1.0 / 3.0);
    EXPECT_EQ(counted(0.5, {0.1, 0.2}).p(), 0.0001);
    EXPECT_EQ(counted(0.5, {0.6, 0.7}).p(), 0.9999);
    EXPECT_TRUE(std::isnan(counted(0.5, {nan, inf}).p()));
    EXPECT_TRUE(std::isnan(counted(nan, {0.1, 0.2}).p()));
    EXPECT_TRUE(std::isnan(counted(0.5, {}).p()));
}

TEST(DirectionCount, BlocksMergeToTheWholeRunsTally) {
    auto first = counted(-0.3, {-0.4, 0.1});
    // Merging the tallies of two blocks must give the counts of all five resamples added in one
    // pass, so a run can be cut into blocks anywhere.
    first.merge(counted(-0.3, {-0.3, nan, -0.2}));
    const auto whole = counted(-0.3, {-0.4, 0.1, -0.3, nan, -0.2});
    EXPECT_EQ(first.count, whole.count);
    EXPECT_EQ(first.finite, whole.finite);
}

}  // namespace
