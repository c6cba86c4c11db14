#pragma once
// The descriptives analysis: for the whole series and for each phase, the number of values, the
// median, the mean with percentile bootstrap intervals, the standard deviation (divisor n) and
// the least-squares line over the positions 1..n. The engine computes and writes the report; the
// windows show progress and append it.
//
// Inputs besides the options are the series store as loadinfo and loadphases leave it: block 0
// is v(0, 1..phasen(0)), block j is v(j, 1..phasen(j)) with the code phase(j).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/block_runner.h"
#include "core/module1.h"
#include "core/random.h"
#include "core/report_frame.h"
#include "core/run_progress.h"
#include "core/statistics.h"

namespace bootstrap {

using Integer = Module1::Integer;

// The most resamples per block: the bound of the store the means were sized for, which keeps the
// progress goal a count the window can show.
inline constexpr Integer maxResamples = 100000;

// One interval line: its label and the shares below its bounds.
struct IntervalLevel {
    std::string_view label;
    double low;
    double high;
};
inline constexpr std::array<IntervalLevel, 4> intervalLevels{{
    {"90% C.I. = ", 0.05, 0.95},
    {"95% C.I. = ", 0.025, 0.975},
    {"97.5% C.I. = ", 0.0125, 0.9875},
    {"99% C.I. = ", 0.005, 0.995},
}};

// The "Descriptives" dialog's choices, read once when OK starts the run.
struct DescriptivesOptions {
    bool nSizes = true;      // "N-Sizes"
    bool means = true;       // "Means": the resampling, the mean line and the interval lines
    bool stdDevs = true;     // "Std Dev's"
    bool slopes = true;      // "Slopes"
    bool intercepts = true;  // "Intercepts"
    bool medians = true;     // "Medians"
    // "Show 90% CI", "Show 95% CI", "Show 97.5% CI", "Show 99% CI", as intervalLevels.
    std::array<bool, 4> intervals{false, true, false, false};
    // R, the resamples per block: 0 unless an interval box is checked. Clamped to
    // 0..maxResamples by the run.
    Integer resamples = 0;

    bool anyInterval() const {
        return std::any_of(intervals.begin(), intervals.end(), [](bool shown) { return shown; });
    }
};

struct BlockStatistics {
    Integer n = 0;
    double median = 0;
    double mean = 0;
    double stdDev = 0;  // divisor n; exactly 0 when all values are equal
    double slope = 0;
    double intercept = 0;  // from the block's own slope
};

// The statistics of one block; NaN for every one of them when the block has no values.
BlockStatistics blockStatistics(std::span<const double> x);

// Sorts ascending with NaN last, so a block's non-finite means cannot spoil the order of the
// others.
void sortNaNLast(std::span<double> values);

// Position q (1-based) of an interval bound among R sorted means: R * share in double precision,
// truncated, then clamped to 1..R (a truncation to 0 would name no mean). 0 when R is 0.
Integer intervalPosition(Integer resamples, double share);

// The block kernel of the resampling: bootstrap means first..last of x (n >= 1) into
// means[first - 1..last - 1], each the mean of n draws with replacement by resampleIndex. After
// mean r it asks progress.iteration(counterBase + r) and returns false at once when that cancels.
template <class Uniform>
bool resampleMeans(std::span<const double> x, Integer first, Integer last, Uniform&& uniform,
                   std::span<double> means, Integer counterBase, RunProgress& progress) {
    const auto n = static_cast<Integer>(x.size());
    const double count = static_cast<double>(n);
    for (Integer r = first; r <= last; ++r) {
        double sum = 0;
        for (Integer draw = 0; draw < n; ++draw) {
            sum += x[static_cast<std::size_t>(resampleIndex(n, uniform()) - 1)];
        }
        means[static_cast<std::size_t>(r - 1)] = sum / count;
        if (!progress.iteration(counterBase + r)) {
            return false;
        }
    }
    return true;
}

// The lines of one block's report after its heading; bounds holds each shown interval's lower
// and upper bound, in the order of intervalLevels.
std::vector<std::string> blockLines(const DescriptivesOptions& options, Integer resamples,
                                    std::string_view title, const BlockStatistics& statistics,
                                    std::span<const std::array<double, 2>> bounds);

struct DescriptivesResult {
    bool completed = false;  // false: cancelled through the progress, nothing to report
    std::string report;
};

namespace detail {
// What the run needs besides the resampling, shared by every source of uniforms.
Integer clampedResamples(Integer resamples);
std::span<const double> blockValues(Integer block);
std::string blockTitle(Integer block);
// The shown intervals' bounds of R sorted means; NaN when there are none.
std::vector<std::array<double, 2>> intervalBounds(const DescriptivesOptions& options,
                                                  std::span<const double> sortedMeans);
// The values a block's means are drawn from: x in the unit statistics::unitOf gives it, into
// storage unless that unit is 1, so that no sum of a resample overflows.
std::span<const double> inUnit(std::span<const double> x, statistics::Unit unit,
                               std::span<double> storage);
// The means drawn from x (at least one value) in that unit, back in x's own: a resample of
// equal values has their value as mean.
void meansOutOfUnit(std::span<const double> x, statistics::Unit unit, std::span<double> means);
}  // namespace detail

// The whole analysis over the series store: blocks 0..numphases in turn. One counter runs across
// the blocks: a block's R means are iterations counter + 1..counter + R, also for a block with no
// values, which draws nothing. From a block's heading to its end the progress names "Sorting Data"
// (each sort is followed by progress.check()), then "Running Bootstrapped Means" again. One vector
// of R means serves every block. A block's means are one run of blockrun::runReplicates: a large
// R is split over the worker threads, and an injected source of uniforms draws them as one block.
template <class Uniform = GlobalUniform>
DescriptivesResult runDescriptives(const DescriptivesOptions& options, RunProgress& progress,
                                   Uniform&& uniform = Uniform{}) {
    const Integer resamples = detail::clampedResamples(options.resamples);
    std::vector<double> means(options.means ? static_cast<std::size_t>(resamples) : 0);
    std::vector<ReportBlock> blocks;
    Integer counter = 0;
    for (Integer block = 0; block <= Module1::numphases; ++block) {
        const std::span<const double> x = detail::blockValues(block);
        if (options.means) {
            if (!x.empty()) {
                const statistics::Unit unit = statistics::unitOf(x);
                std::array<double, Module1::maxrows> storage;
                const std::span<const double> drawn = detail::inUnit(x, unit, storage);
                // Each mean writes its own element, so a split run leaves them in block order.
                const auto kernel = [&drawn, &means, counter](Integer first, Integer last,
                                                              auto& source, blockrun::NoTally&,
                                                              RunProgress& blockProgress) {
                    return resampleMeans(drawn, first - counter, last - counter, source, means,
                                         counter, blockProgress);
                };
                blockrun::NoTally tally;
                if (!blockrun::runReplicates(counter + 1, counter + resamples, tally, kernel,
                                             progress, uniform)) {
                    return {};
                }
                detail::meansOutOfUnit(x, unit, means);
            } else {
                std::fill(means.begin(), means.end(), std::numeric_limits<double>::quiet_NaN());
                for (Integer r = 1; r <= resamples; ++r) {
                    if (!progress.iteration(counter + r)) {
                        return {};
                    }
                }
            }
            counter += resamples;
        }
        progress.activity("Sorting Data");
        BlockStatistics statistics = blockStatistics(x);
        if (options.medians && !progress.check()) {
            return {};
        }
        std::vector<std::array<double, 2>> bounds;
        if (options.means) {
            sortNaNLast(means);
            if (!progress.check()) {
                return {};
            }
            bounds = detail::intervalBounds(options, means);
        }
        blocks.push_back(
            {{"Descriptives"},
             blockLines(options, resamples, detail::blockTitle(block), statistics, bounds)});
        progress.activity("Running Bootstrapped Means");
    }
    return {true, reportFrame(blocks)};
}

}  // namespace bootstrap
