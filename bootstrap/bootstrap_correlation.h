#pragma once
// The bootstrapped Pearson r and Spearman rho of the two columns' complete pairs: the observed
// statistic, then resamples of Var1 drawn with replacement while Var2 stays in place, counted on
// the observed side of zero. The engine computes; the windows show progress and append the
// report. Nothing is stored per resample: the count is kept as the loop runs.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bootstrap/direction_count.h"
#include "core/block_runner.h"
#include "core/module1.h"
#include "core/random.h"
#include "core/run_progress.h"
#include "core/statistics.h"

namespace bootstrap {

using Module1::Integer;

enum class CorrelationKind { Pearson, Spearman };

// The most resamples a run takes: ten million keep a run at n = 199 within about ten seconds.
inline constexpr Integer minIterations = 100;
inline constexpr Integer maxIterations = 10'000'000;

// "" when "Number of Iterations:" holds a count a run can take: a whole number from 0 to
// maxIterations as shown (empty reads 0); else the message that refuses it.
std::string iterationsRefusal(std::string_view text);

// The count a field text gives: read, truncated toward zero, and raised to minIterations.
Integer iterationsFromText(std::string_view text);

// The pairs prepared once per run: the observed statistic, Var2 centred (Pearson) or ranked
// (Spearman), and Var1's distinct values in ascending order, so that a resample is re-ranked by
// counting its draws per value instead of by a sort. A resample's Spearman rho is the tie-corrected
// rho of statistics::spearmanFromRanks of its mid-ranks, bit for bit.
class CorrelationResampler {
  public:
    static constexpr std::size_t maxPairs = Module1::maxrows;

    // var1 and var2 hold the same number of pairs, 2 to maxPairs.
    CorrelationResampler(CorrelationKind kind, statistics::Values var1, statistics::Values var2);
    // Var2's centred form points into the resampler's own storage.
    CorrelationResampler(const CorrelationResampler&) = delete;
    CorrelationResampler& operator=(const CorrelationResampler&) = delete;

    double observed() const { return observed_; }

    // The statistic of the resample whose k-th value is var1[draws[k]] (0-based), against Var2.
    double statistic(std::span<const std::int32_t> draws) const {
        return statisticOf([draws](std::size_t k) { return static_cast<std::size_t>(draws[k]); });
    }

    // The block kernel: resamples first..last, each of n draws from uniform, added into tally;
    // after resample j it asks progress.iteration(j) and returns false at once when that cancels.
    template <class Uniform>
    bool resampleBlock(Integer first, Integer last, Uniform& uniform, DirectionCount& tally,
                       RunProgress& progress) const {
        const auto n = static_cast<Integer>(size_);
        const auto draw = [n, &uniform](std::size_t) {
            return static_cast<std::size_t>(resampleIndex(n, uniform()) - 1);
        };
        for (Integer j = first; j <= last; ++j) {
            tally.add(statisticOf(draw));
            if (!progress.iteration(j)) {
                return false;
            }
        }
        return true;
    }

  private:
    // The statistic of the resample whose k-th value is var1[index(k)], index called once for
    // each k in increasing k. What depends only on each value drawn is computed as it is drawn, so
    // that it overlaps the drawing: Var1's sum (Pearson), its groups' counts (Spearman).
    template <class Index>
    double statisticOf(Index&& index) const {
        if (kind_ == CorrelationKind::Pearson) {
            std::array<double, maxPairs> resample;
            double sum = 0;
            for (std::size_t k = 0; k < size_; ++k) {
                const double value = var1_[index(k)];
                resample[k] = value;
                sum += value;
            }
            return pearsonOf(std::span(resample).first(size_), sum);
        }
        std::array<std::int32_t, maxPairs> groupOf;
        std::array<std::int32_t, maxPairs> counts;
        std::fill(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(groups_), 0);
        for (std::size_t k = 0; k < size_; ++k) {
            const std::int32_t group = var1Group_[index(k)];
            groupOf[k] = group;
            ++counts[static_cast<std::size_t>(group)];
        }
        return spearmanOf(groupOf, counts);
    }

    // sum: Var1's resample's sum in index order.
    double pearsonOf(statistics::Values resample, double sum) const;
    // groupOf[k]: the group of the resample's k-th value; counts[g]: the values drawn of group g.
    double spearmanOf(const std::array<std::int32_t, maxPairs>& groupOf,
                      const std::array<std::int32_t, maxPairs>& counts) const;

    CorrelationKind kind_;
    std::size_t size_;
    statistics::SpearmanTerms terms_;  // of size_ values
    std::array<double, maxPairs> var1_{};
    // Pearson: Var2's deviations from its mean.
    std::array<double, maxPairs> var2Deviations_{};
    statistics::Centred var2Centred_;
    // Spearman: Var2's mid-ranks and the Sy of its stx; the rank of each of Var1's values among
    // its distinct values (0 the smallest), and how many distinct values there are.
    std::array<double, maxPairs> var2Ranks_{};
    double var2Spread_ = 0;
    std::array<std::int32_t, maxPairs> var1Group_{};
    std::size_t groups_ = 0;
    double observed_ = 0;
};

struct CorrelationResult {
    bool completed = false;  // false: cancelled through the progress, nothing to report
    Integer validN = 0;      // the complete pairs
    Integer missing = 0;     // the rows with one of the two cells filled
    Integer iterations = 0;
    DirectionCount tally;  // the observed statistic and the resamples counted against it
};

// Checks a run's inputs: minIterations to maxIterations resamples of 2 to 199 pairs.
void requireCorrelationRun(Integer iterations, Integer pairs);

// The run on the pairs loadvectors left (v1, v2, n, missing): one run of blockrun::runReplicates,
// split over the worker threads when it is large; an injected source of uniforms draws it as one
// block.
template <class Uniform = GlobalUniform>
CorrelationResult runBootstrapCorrelation(CorrelationKind kind, Integer iterations,
                                          RunProgress& progress, Uniform&& uniform = Uniform{}) {
    using namespace Module1;
    requireCorrelationRun(iterations, n);
    const CorrelationResampler resampler(kind, values(v1, n), values(v2, n));
    CorrelationResult result;
    result.validN = n;
    result.missing = missing;
    result.iterations = iterations;
    result.tally.observed = resampler.observed();
    const auto kernel = [&resampler](Integer first, Integer last, auto& source,
                                     DirectionCount& tally, RunProgress& blockProgress) {
        return resampler.resampleBlock(first, last, source, tally, blockProgress);
    };
    result.completed =
        blockrun::runReplicates(1, iterations, result.tally, kernel, progress, uniform);
    return result;
}

// The 13-line report of a completed run.
std::string correlationReport(CorrelationKind kind, const CorrelationResult& result);

}  // namespace bootstrap
