#pragma once
// The count of resampled statistics that lie at or beyond the observed one in its direction, and
// the one-sided p it gives. Shared by every bootstrapped analysis.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace bootstrap {

struct DirectionCount {
    double observed = 0;
    std::int64_t count = 0;   // resamples at or beyond the observed statistic
    std::int64_t finite = 0;  // resamples with a finite statistic: the denominator

    // b counts when r < 0 and b < r, when r > 0 and b > r, or when b = r. An observed statistic
    // of exactly 0 has no direction, so every finite b counts (otherwise only exact zeros would,
    // and r = 0 would look significant). A statistic that is not finite counts in neither the
    // count nor the denominator.
    void add(double b) {
        if (!std::isfinite(b)) {
            return;
        }
        ++finite;
        const double r = observed;
        if (b == r || r == 0 || (r < 0 && b < r) || (r > 0 && b > r)) {
            ++count;
        }
    }

    // Adds another block's tally of the same observed statistic.
    void merge(const DirectionCount& other) {
        count += other.count;
        finite += other.finite;
    }

    // count / finite, clamped to .0001 .. .9999; NaN when the observed statistic is not finite or
    // no resample had a finite statistic.
    double p() const {
        if (!std::isfinite(observed) || finite == 0) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        const double share = static_cast<double>(count) / static_cast<double>(finite);
        return std::clamp(share, 0.0001, 0.9999);
    }
};

}  // namespace bootstrap
