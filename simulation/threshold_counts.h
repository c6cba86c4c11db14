#pragma once
// The exceedance tally of the simulation tests: for each threshold r / 100, r = 0..100, how many
// simulated statistics reach it in absolute value, and the p text read from it.

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "core/module1.h"

namespace simulation {

using Module1::Integer;

inline constexpr int thresholdRows = 101;

// The highest row r whose threshold, the Double quotient r / 100, is at most magnitude (finite,
// 0 or more); 100 for magnitudes of 1 and above.
int thresholdRow(double magnitude);

// The finished tally of one statistic.
struct ThresholdCounts {
    // Row r: the finite simulated statistics whose absolute value is at least r / 100.
    std::array<Integer, thresholdRows> atOrAbove{};
    // The finite simulated statistics: the denominator of every share. A non-finite one is left
    // out of the counts and of this, so it makes nothing look significant.
    Integer finite = 0;

    // atOrAbove(row) / finite; NaN when no simulated statistic was finite.
    double share(int row) const;
};

// Counts each statistic once, in its top row; the rows below follow as a running sum.
class ThresholdTally {
  public:
    void add(double statistic) {
        if (!std::isfinite(statistic)) {
            return;
        }
        ++topRows_[static_cast<std::size_t>(thresholdRow(std::fabs(statistic)))];
        ++finite_;
    }

    // Adds a later block's tally, so blocks merged in block order count as one run.
    void merge(const ThresholdTally& later) {
        for (std::size_t row = 0; row < topRows_.size(); ++row) {
            topRows_[row] += later.topRows_[row];
        }
        finite_ += later.finite_;
    }

    ThresholdCounts counts() const;

  private:
    std::array<Integer, thresholdRows> topRows_{};
    Integer finite_ = 0;
};

// The row of an observed statistic: the highest threshold at most its absolute value, compared
// as the tally compares, so rounding never moves it past a simulated value; -1 when the statistic
// is not finite.
int observedRow(double observed);

// The p text of an observed statistic: the share at its row by "#.0000", "0.0001" wherever that
// would print ".0000" (a share of 0 included); "NaN" for a non-finite observed statistic or when
// no simulated statistic was finite.
std::string pValueText(double observed, const ThresholdCounts& counts);

}  // namespace simulation
