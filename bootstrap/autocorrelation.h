#pragma once
// The bootstrapped autocorrelation analysis: for all data and for every phase, the autocorrelation
// at lags 1..L with a one-sided p from B resamples of the block's values drawn with replacement.
// The engine computes over the series store as the options left it; the windows show progress
// and append the report.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "bootstrap/direction_count.h"
#include "core/module1.h"
#include "core/random.h"
#include "core/run_progress.h"

namespace bootstrap {

using Module1::Integer;

inline constexpr Integer minBootstraps = 100;
// Keeps the worst case, 205 lags over blocks of 199 values, within minutes.
inline constexpr Integer maxBootstraps = 10'000'000;
// The per-lag tables end at the series vectors' bound.
inline constexpr Integer maxLags = Module1::vectorbound;

enum class AutocorrelationSeries {
    raw,                 // "Use raw data"
    olsResiduals,        // "Use residuals of fitted OLS model"
    phaseEffectRemoved,  // "Remove phase effect (algebraic)"
};

// The dialog's choices, read once when OK starts the run.
struct AutocorrelationOptions {
    Integer bootstraps = 1000;  // B: minBootstraps..maxBootstraps
    Integer lags = 3;           // L: 0..maxLags
    AutocorrelationSeries series = AutocorrelationSeries::raw;
};

// Per lag l = 1..L (element l - 1), the observed autocorrelation of the block, without a clamp:
// ((1/(N-l)) C(l)) / ((1/N) C(0)), with an empty count of resamples.
std::vector<DirectionCount> observedLags(std::span<const double> block, Integer lags);

// The bootstrap autocorrelations of one resample at lags 1..r.size(): r(l) = D(l) / D(0), the
// lag-l products and the squares of the deviations from the resample's own mean, with no divisors;
// a lag at or above N sums no product and gives 0. NaN at every lag for a resample without spread.
// deviations holds at least resample.size() elements.
void bootstrapLags(std::span<const double> resample, std::span<double> deviations,
                   std::span<double> r);

// The block kernel: resamples first..last of a block, each of N indices drawn by resampleIndex
// from uniform, each adding its bootstrap autocorrelation at every lag to that lag's count. After
// resample j it asks progress.iteration(j) and returns false at once when that cancels.
template <class Uniform>
bool resampleBlock(std::span<const double> block, Integer first, Integer last, Uniform&& uniform,
                   std::span<DirectionCount> lags, RunProgress& progress) {
    const auto size = static_cast<Integer>(block.size());
    std::array<double, Module1::vectorbound> resample;
    std::array<double, Module1::vectorbound> deviations;
    std::array<double, maxLags> r;
    const std::span<double> lagValues(r.data(), lags.size());
    for (Integer j = first; j <= last; ++j) {
        for (Integer k = 0; k < size; ++k) {
            resample[static_cast<std::size_t>(k)] =
                block[static_cast<std::size_t>(resampleIndex(size, uniform()) - 1)];
        }
        bootstrapLags({resample.data(), block.size()}, deviations, lagValues);
        for (std::size_t l = 0; l < lags.size(); ++l) {
            lags[l].add(lagValues[l]);
        }
        if (!progress.iteration(j)) {
            return false;
        }
    }
    return true;
}

struct AutocorrelationBlock {
    Integer index = 0;  // 0: all data; i: phase i
    Integer code = 0;   // phase(i)
    Integer size = 0;   // N
    std::vector<DirectionCount> lags;
};

struct AutocorrelationResult {
    bool completed = false;  // false: cancelled through the progress, nothing to report
    AutocorrelationSeries series = AutocorrelationSeries::raw;
    bool phaseEffectRemoved = false;  // phaseromved when the all-data heading was written
    std::vector<AutocorrelationBlock> blocks;
};

// Runs blocks 0..numphases over v(i, 1..phasen(i)), setting n to each block's N as it starts
// (a cancelled run leaves n at the running block's N). The resamples are numbered on across the
// blocks for progress: block i's run from i B + 1 to (i + 1) B, one run of
// blockrun::runReplicates, so a large B is split over the worker threads.
AutocorrelationResult runAutocorrelation(const AutocorrelationOptions& options,
                                         RunProgress& progress);

// The report: per block a heading frame ("Autocorrelations", "OLS Residuals" with the OLS
// option, "Phase-Effect Removed" in the all-data block after a removal), the block's name and
// size, then one line per lag; r by "+#.000", p by ".00##", both "NaN" for an r that is not finite.
std::string autocorrelationReport(const AutocorrelationResult& result);

}  // namespace bootstrap
