#include "bootstrap/descriptives.h"

#include "core/number_text.h"
#include "core/precondition.h"
#include "core/statistics.h"

namespace bootstrap {

namespace {
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The middle value, or the mean of the two middle values, of sorted values.
double medianOfSorted(std::span<const double> sorted) {
    const std::size_t n = sorted.size();
    if (n == 0) {
        return notANumber;
    }
    if (n % 2 == 1) {
        return sorted[n / 2];
    }
    return statistics::mean(sorted.subspan(n / 2 - 1, 2));
}
}  // namespace

BlockStatistics blockStatistics(std::span<const double> x) {
    BlockStatistics result;
    result.n = static_cast<Integer>(x.size());
    std::array<double, Module1::maxrows> sorted;
    std::copy(x.begin(), x.end(), sorted.begin());
    const std::span<double> values(sorted.data(), x.size());
    sortNaNLast(values);
    result.median = medianOfSorted(values);
    result.mean = statistics::mean(x);
    result.stdDev = statistics::standardDeviation(x, static_cast<double>(x.size()));
    const statistics::Line line = statistics::leastSquaresLine(x);
    result.slope = line.slope;
    result.intercept = line.intercept;
    return result;
}

void sortNaNLast(std::span<double> values) {
    std::sort(values.begin(), values.end(), [](double left, double right) {
        return !std::isnan(left) && (std::isnan(right) || left < right);
    });
}

Integer intervalPosition(Integer resamples, double share) {
    if (resamples <= 0) {
        return 0;
    }
    const auto position = static_cast<Integer>(static_cast<double>(resamples) * share);
    return std::clamp<Integer>(position, 1, resamples);
}

std::vector<std::string> blockLines(const DescriptivesOptions& options, Integer resamples,
                                    std::string_view title, const BlockStatistics& statistics,
                                    std::span<const std::array<double, 2>> bounds) {
    std::vector<std::string> lines{std::string(title)};
    if (options.nSizes) {
        lines.push_back("N = " + str(statistics.n));
    }
    lines.push_back("Number of iterations = " + str(resamples));
    if (options.medians) {
        lines.push_back("Median = " + str(statistics.median));
    }
    if (options.means) {
        lines.emplace_back();
        lines.push_back("Mean = " + str(statistics.mean));
        std::size_t shown = 0;
        for (std::size_t level = 0; level < intervalLevels.size(); ++level) {
            if (options.intervals[level]) {
                const auto& [lower, upper] = bounds[shown++];
                lines.push_back(std::string(intervalLevels[level].label) + str(lower) + " TO " +
                                str(upper));
            }
        }
        lines.emplace_back();
    }
    if (options.stdDevs) {
        lines.push_back("StdDev = " + str(statistics.stdDev));
    }
    if (options.slopes) {
        lines.push_back("OLS Slope = " + str(statistics.slope));
    }
    if (options.intercepts) {
        lines.push_back("Intercept = " + str(statistics.intercept));
    }
    return lines;
}

namespace detail {

Integer clampedResamples(Integer resamples) {
    return std::clamp<Integer>(resamples, 0, maxResamples);
}

std::span<const double> blockValues(Integer block) {
    requirePrecondition(Module1::numphases <= Module1::maxrows, "more than 200 blocks");
    const Integer n = Module1::phasen[static_cast<std::size_t>(block)];
    requirePrecondition(n >= 0 && n <= Module1::maxrows, "a block of more than 199 values");
    return Module1::values(Module1::v[static_cast<std::size_t>(block)], n);
}

std::string blockTitle(Integer block) {
    return block == 0 ? "ALL DATA"
                      : "PHASE: " + str(Module1::phase[static_cast<std::size_t>(block)]);
}

std::vector<std::array<double, 2>> intervalBounds(const DescriptivesOptions& options,
                                                  std::span<const double> sortedMeans) {
    const auto resamples = static_cast<Integer>(sortedMeans.size());
    // Position q is the q-th smallest mean; without means there is nothing to read.
    const auto at = [&](double share) {
        const Integer position = intervalPosition(resamples, share);
        return position == 0 ? notANumber : sortedMeans[static_cast<std::size_t>(position - 1)];
    };
    std::vector<std::array<double, 2>> bounds;
    for (std::size_t level = 0; level < intervalLevels.size(); ++level) {
        if (options.intervals[level]) {
            bounds.push_back({at(intervalLevels[level].low), at(intervalLevels[level].high)});
        }
    }
    return bounds;
}

std::span<const double> inUnit(std::span<const double> x, statistics::Unit unit,
                               std::span<double> storage) {
    if (unit.exponent == 0) {
        return x;
    }
    std::transform(x.begin(), x.end(), storage.begin(),
                   [unit](double value) { return unit.toUnit(value); });
    return storage.first(x.size());
}

void meansOutOfUnit(std::span<const double> x, statistics::Unit unit, std::span<double> means) {
    if (!statistics::hasSpread(x)) {
        std::fill(means.begin(), means.end(), x[0]);
    } else if (unit.exponent != 0) {
        std::transform(means.begin(), means.end(), means.begin(),
                       [unit](double mean) { return unit.fromUnit(mean); });
    }
}

}  // namespace detail

}  // namespace bootstrap
