#include "bootstrap/descriptives.h"

#include <limits>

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

// Ascending with NaN last: NaN after every number and equivalent to NaN.
bool lessNaNLast(double left, double right) {
    return !std::isnan(left) && (std::isnan(right) || left < right);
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
    std::sort(values.begin(), values.end(), lessNaNLast);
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

namespace {

// Places each of the sorted positions in values (no NaN) where a full sort would put it. The lower
// positions go from the middle outwards, then the upper ones likewise: each selection then
// searches only between the positions placed before it, so all of them together cost about two
// passes over the values instead of one per position.
void placePositions(std::span<double> values, std::span<const std::size_t> positions) {
    const auto middle = std::partition_point(
        positions.begin(), positions.end(), [&](std::size_t at) { return at < values.size() / 2; });
    std::vector<std::size_t> order(std::make_reverse_iterator(middle), positions.rend());
    order.insert(order.end(), middle, positions.end());
    std::vector<std::size_t> placed;
    for (const std::size_t at : order) {
        std::size_t from = 0;
        std::size_t to = values.size();
        for (const std::size_t done : placed) {
            if (done < at) {
                from = std::max(from, done + 1);
            } else {
                to = std::min(to, done);
            }
        }
        std::nth_element(values.begin() + static_cast<std::ptrdiff_t>(from),
                         values.begin() + static_cast<std::ptrdiff_t>(at),
                         values.begin() + static_cast<std::ptrdiff_t>(to));
        placed.push_back(at);
    }
}

// The intervals read only the tails of many means. Two cut values taken from a sample of them
// split off each tail with some room to spare in one pass; the positions are then selected within
// the tails alone. The values below a cut are exactly the smallest ones, so a position's rank
// among them is its rank among all. False when the tails are not small or the sample's cuts leave
// too little room; the values are then only reordered.
bool placeTailPositions(std::span<double> values, std::span<const std::size_t> positions) {
    constexpr std::size_t sampleSize = 1024;
    // Four standard deviations of a sampled tail share near 5 %, where the intervals read.
    constexpr double room = 0.03;
    const std::size_t n = values.size();
    if (n < 4 * sampleSize) {
        return false;
    }
    const auto middle = std::partition_point(positions.begin(), positions.end(),
                                             [&](std::size_t at) { return at < n / 2; });
    const std::size_t lowCount = middle == positions.begin() ? 0 : *(middle - 1) + 1;
    const std::size_t highCount = middle == positions.end() ? 0 : n - *middle;
    if (lowCount + highCount > n / 4) {
        return false;
    }
    std::vector<double> sample(sampleSize);
    for (std::size_t i = 0; i < sampleSize; ++i) {
        sample[i] = values[i * (n / sampleSize)];
    }
    std::sort(sample.begin(), sample.end());
    const auto sampleAt = [&](double share) {
        const double at = std::clamp(share, 0.0, 1.0) * static_cast<double>(sampleSize - 1);
        return sample[static_cast<std::size_t>(at)];
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const double lowCut =
        lowCount == 0 ? -infinity
                      : sampleAt(static_cast<double>(lowCount) / static_cast<double>(n) + room);
    const double highCut =
        highCount == 0
            ? infinity
            : sampleAt(1 - static_cast<double>(highCount) / static_cast<double>(n) - room);
    if (!(lowCut < highCut)) {
        return false;
    }
    // One pass, as a three-way partition: the low tail to the front, the high one to the back.
    std::size_t lowEnd = 0;
    std::size_t highStart = n;
    for (std::size_t i = 0; i < highStart;) {
        if (values[i] < lowCut) {
            std::swap(values[lowEnd++], values[i++]);
        } else if (values[i] > highCut) {
            std::swap(values[i], values[--highStart]);
        } else {
            ++i;
        }
    }
    if (lowEnd < lowCount || n - highStart < highCount) {
        return false;
    }
    placePositions(values.first(lowEnd), {positions.begin(), middle});
    std::vector<std::size_t> highPositions;
    for (auto at = middle; at != positions.end(); ++at) {
        highPositions.push_back(*at - highStart);
    }
    placePositions(values.subspan(highStart), highPositions);
    return true;
}

}  // namespace

void selectIntervalPositions(const DescriptivesOptions& options, std::span<double> means) {
    const auto resamples = static_cast<Integer>(means.size());
    // NaN goes last once, so the selections compare numbers alone: a position past the numbers
    // holds NaN already.
    const auto numbers = static_cast<std::size_t>(
        std::partition(means.begin(), means.end(), [](double x) { return !std::isnan(x); }) -
        means.begin());
    std::vector<std::size_t> wanted;  // 0-based
    for (std::size_t level = 0; level < intervalLevels.size(); ++level) {
        if (options.intervals[level]) {
            for (const double share : {intervalLevels[level].low, intervalLevels[level].high}) {
                if (const Integer position = intervalPosition(resamples, share);
                    position > 0 && static_cast<std::size_t>(position - 1) < numbers) {
                    wanted.push_back(static_cast<std::size_t>(position - 1));
                }
            }
        }
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    const std::span<double> values = means.first(numbers);
    if (!placeTailPositions(values, wanted)) {
        placePositions(values, wanted);
    }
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
