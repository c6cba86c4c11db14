/*
 * Maps an absolute statistic to the highest of the 101 thresholds r / 100 it reaches, turns a
 * tally of top rows into at-or-above counts, and prints an observed statistic's p as the share at
 * its row.
 */
#include "simulation/threshold_counts.h"

#include <limits>

#include "core/number_text.h"

namespace simulation {

namespace {

double threshold(int row) {
    return static_cast<double>(row) / 100;
}

}  // namespace

int thresholdRow(double magnitude) {
    if (!(magnitude < 1)) {
        return thresholdRows - 1;
    }
    // magnitude * 100 may round across a threshold; the exact comparisons settle the row.
    int row = static_cast<int>(magnitude * 100);
    row = row > thresholdRows - 1 ? thresholdRows - 1 : row;
    // The product can land just below a threshold: 0.29 * 100 gives 28.999999999999996, cast to
    // 28, and threshold(29) = 0.29 <= 0.29 lifts the row to 29. The next loop lowers a row whose
    // product rounded up past magnitude.
    while (row < thresholdRows - 1 && threshold(row + 1) <= magnitude) {
        ++row;
    }
    while (row > 0 && threshold(row) > magnitude) {
        --row;
    }
    return row;
}

double ThresholdCounts::share(int row) const {
    if (finite == 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return static_cast<double>(atOrAbove[static_cast<std::size_t>(row)]) /
           static_cast<double>(finite);
}

ThresholdCounts ThresholdTally::counts() const {
    ThresholdCounts result;
    Integer running = 0;
    // Going down from row 100, each row adds every statistic whose top row is at or above it: top
    // rows 3:2 and 5:1 give rows 5 and 4 one each, and rows 3..0 three each.
    for (int row = thresholdRows - 1; row >= 0; --row) {
        running += topRows_[static_cast<std::size_t>(row)];
        result.atOrAbove[static_cast<std::size_t>(row)] = running;
    }
    result.finite = finite_;
    return result;
}

int observedRow(double observed) {
    return std::isfinite(observed) ? thresholdRow(std::fabs(observed)) : -1;
}

std::string pValueText(double observed, const ThresholdCounts& counts) {
    const int row = observedRow(observed);
    if (row < 0) {
        return "NaN";
    }
    const std::string text = format(counts.share(row), "#.0000");
    // A share below 0.00005, a share of 0 included, formats as ".0000" and is shown as 0.0001.
    return text == ".0000" ? "0.0001" : text;
}

}  // namespace simulation
