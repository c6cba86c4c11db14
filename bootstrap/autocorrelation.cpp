/*
 * Computes the bootstrapped autocorrelation of each block, all data first and then every phase.
 * runAutocorrelation takes each block's observed lags from observedLags. It then gives
 * blockrun::runReplicates a kernel that calls resampleBlock, which calls bootstrapLags once per
 * resample. The counts are kept in a LagCounts tally whose merge adds another tally lag by lag.
 * The engine reads and writes the shared store (numphases, phasen, v, phase, n, phaseromved)
 * directly, so any series option must already be applied to v. autocorrelationReport turns the
 * result into report frames.
 */
#include "bootstrap/autocorrelation.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/block_runner.h"
#include "core/number_text.h"
#include "core/precondition.h"
#include "core/report_frame.h"
#include "core/statistics.h"

namespace bootstrap {

namespace {

using namespace Module1;

// A block's counts at every lag: what one block of its resamples adds up.
struct LagCounts {
    std::vector<DirectionCount> lags;

    // Adds a later tally's counts lag by lag. later must hold at least as many lags as this tally,
    // since it is indexed by this tally's size.
    void merge(const LagCounts& later) {
        for (std::size_t l = 0; l < lags.size(); ++l) {
            lags[l].merge(later.lags[l]);
        }
    }
};

std::string lagLine(Integer lag, const DirectionCount& count) {
    return "Lag-" + str(lag) + " = " + format(count.observed, "+#.000") +
           ", p = " + format(count.p(), ".00##");
}

}  // namespace

std::vector<DirectionCount> observedLags(std::span<const double> block, Integer lags) {
    // A negative lag count is taken as zero, which gives an empty vector. Element l holds lag l +
    // 1.
    std::vector<DirectionCount> counts(static_cast<std::size_t>(std::max<Integer>(lags, 0)));
    for (std::size_t l = 0; l < counts.size(); ++l) {
        counts[l].observed = statistics::autocorrelation(block, static_cast<Integer>(l + 1));
    }
    return counts;
}

void bootstrapLags(std::span<const double> resample, std::span<double> deviations,
                   std::span<double> r) {
    const statistics::Centred centred = statistics::centre(resample, deviations);
    // Without spread every deviation is zero and the sum of squares is zero, so each division
    // would be 0/0. Every lag is set to NaN instead.
    if (!centred.spread) {
        std::fill(r.begin(), r.end(), std::numeric_limits<double>::quiet_NaN());
        return;
    }
    using statistics::lagGroup;
    // Lags are summed in groups of lagGroup, each group written into r from index first - 1. With
    // a lagGroup of 4 and 10 lags the groups are lags 1-4, 5-8 and 9-10; the last count is min(4,
    // 10 - 9 + 1) = 2.
    for (std::size_t first = 1; first <= r.size(); first += lagGroup) {
        const std::size_t count = std::min(lagGroup, r.size() - first + 1);
        double* sums = r.data() + (first - 1);
        statistics::laggedProducts(centred.deviations, centred.deviations,
                                   static_cast<std::int64_t>(first), count, sums);
        // Dividing each lagged sum by the sum of squares gives r(l) = D(l) / D(0).
        for (std::size_t g = 0; g < count; ++g) {
            sums[g] /= centred.squares;
        }
    }
}

AutocorrelationResult runAutocorrelation(const AutocorrelationOptions& options,
                                         RunProgress& progress) {
    // The ranges are checked before the store is touched. numphases bounds the row index into
    // phasen, v and phase.
    requirePrecondition(options.bootstraps >= minBootstraps && options.bootstraps <= maxBootstraps,
                        "bootstraps outside 100..10,000,000");
    requirePrecondition(options.lags >= 0 && options.lags <= maxLags, "lags outside 0..205");
    requirePrecondition(numphases >= 0 && numphases <= 200, "phases outside 0..200");
    AutocorrelationResult result;
    result.series = options.series;
    // The all-data heading is marked only when the removal option was chosen and RemoveLevel
    // actually removed the level.
    result.phaseEffectRemoved =
        options.series == AutocorrelationSeries::phaseEffectRemoved && phaseromved;
    const Integer bootstraps = options.bootstraps;
    for (Integer i = 0; i <= numphases; ++i) {
        const auto row = static_cast<std::size_t>(i);
        // Clamping keeps the span from reaching past maxrows values, even for a negative or
        // oversized count.
        const Integer size = std::clamp<Integer>(phasen[row], 0, maxrows);
        n = size;
        const std::span<const double> block = values(v[row], size);
        AutocorrelationBlock& done = result.blocks.emplace_back();
        done.index = i;
        done.code = phase[row];
        done.size = size;
        // The observed values are set first. Each lag's count of resamples starts empty, and the
        // kernel adds to it.
        LagCounts counts{observedLags(block, options.lags)};
        const auto kernel = [block](Integer first, Integer last, auto& uniform, LagCounts& tally,
                                    RunProgress& blockProgress) {
            return resampleBlock(block, first, last, uniform, tally.lags, blockProgress);
        };
        // Replicate numbers run on across the blocks. With B = 1000, block 0 runs 1..1000 and
        // block 1 runs 1001..2000, matching a progress total of (numphases + 1) B.
        const bool finished = blockrun::runReplicates(i * bootstraps + 1, (i + 1) * bootstraps,
                                                      counts, kernel, progress);
        done.lags = std::move(counts.lags);
        // On cancel the result comes back with completed false and the partial block kept. Later
        // blocks are never started.
        if (!finished) {
            return result;
        }
    }
    result.completed = true;
    return result;
}

std::string autocorrelationReport(const AutocorrelationResult& result) {
    std::vector<ReportBlock> blocks;
    for (const AutocorrelationBlock& block : result.blocks) {
        ReportBlock& report = blocks.emplace_back();
        report.titles.emplace_back("Autocorrelations");
        if (result.series == AutocorrelationSeries::olsResiduals) {
            report.titles.emplace_back("OLS Residuals");
        }
        // Only block 0 carries this heading, because RemoveLevel changes only the all-data row
        // v(0).
        if (block.index == 0 && result.phaseEffectRemoved) {
            report.titles.emplace_back("Phase-Effect Removed");
        }
        report.body = {block.index == 0 ? "ALL DATA" : "PHASE: " + str(block.code),
                       "N-Size = " + str(block.size), ""};
        // Each lag line follows a blank line.
        for (std::size_t l = 0; l < block.lags.size(); ++l) {
            report.body.emplace_back();
            report.body.push_back(lagLine(static_cast<Integer>(l + 1), block.lags[l]));
        }
    }
    return reportFrame(blocks);
}

}  // namespace bootstrap
