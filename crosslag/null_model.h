#pragma once
// The null model of the cross-lag analysis: two independent series, each a straight line plus
// first-order autoregressive normal errors, correlated at the same lags as the data. Replicates
// run in blocks (first..last) with a given source of uniforms into a tally that merges with the
// next block's, so a run may split its replicates over several threads.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "core/random.h"
#include "core/run_progress.h"
#include "crosslag/cross_correlation.h"

namespace crosslag {

// One series' model: e(1) a normal draw, e(t) = u(t) + autocorr e(t - 1) with u(t) a further
// draw, both of mean `mean` and standard deviation `sd`; s(t) = e(t) + (slope t + intercept).
struct SeriesModel {
    double mean = 0;
    double sd = 1;
    double autocorr = 0;
    double intercept = 0;
    double slope = 0;
};

struct NullModel {
    Integer length = 0;  // both series, 0..maxLength
    SeriesModel first;   // DV1
    SeriesModel second;  // DV2
    Integer lags = 5;    // K
    CorrelationMethod method = CorrelationMethod::Pearson;
};

// One series into series(1..length) (0-based, length elements). The draws, in order: max(length,
// 1) error draws, then as many innovation draws; the error draws after the first and the first
// innovation are overwritten by the model before any use, but still consume their uniforms.
template <class Uniform>
void simulateSeries(const SeriesModel& model, Integer length, std::span<double> series,
                    Uniform& uniform) {
    const Integer draws = length < 1 ? 1 : length;
    double error = Module1::normalrandom(model.mean, model.sd, uniform);
    for (Integer t = 2; t <= draws; ++t) {
        Module1::discardNormal(uniform);
    }
    Module1::discardNormal(uniform);
    if (length >= 1) {
        series[0] = error + (model.slope * 1.0 + model.intercept);
    }
    for (Integer t = 2; t <= length; ++t) {
        error = Module1::normalrandom(model.mean, model.sd, uniform) + model.autocorr * error;
        series[static_cast<std::size_t>(t - 1)] =
            error + (model.slope * static_cast<double>(t) + model.intercept);
    }
}

// One replicate's storage: the two series and the lag correlations' scratch.
struct ReplicateWork {
    std::array<double, maxLength> first;
    std::array<double, maxLength> second;
    LagWorkspace lagWork;
};

// One replicate: the first series, then the second from the uniforms that follow, then their
// correlations at the lags -K..K into rr (2K + 1 elements).
template <class Uniform>
void replicate(const NullModel& model, Uniform& uniform, ReplicateWork& work,
               std::span<double> rr) {
    const auto length = static_cast<std::size_t>(model.length);
    const std::span<double> x = std::span(work.first).first(length);
    const std::span<double> y = std::span(work.second).first(length);
    simulateSeries(model.first, model.length, x, uniform);
    simulateSeries(model.second, model.length, y, uniform);
    correlateLags(x, y, model.lags, model.method, work.lagWork, rr);
}

// Per lag, the replicates whose finite correlation lies at or beyond the observed one in its
// direction (at or below a negative one, at or above any other), and the replicates whose
// correlation at that lag is finite; with the correlations of the block's last replicate.
struct ExceedTally {
    std::vector<Integer> exceed;
    std::vector<Integer> finite;
    Integer replicates = 0;
    std::vector<double> lastReplicate;

    explicit ExceedTally(std::size_t lagPositions = 0)
        : exceed(lagPositions), finite(lagPositions), lastReplicate(lagPositions) {}

    void add(std::span<const double> observed, std::span<const double> rr) {
        for (std::size_t j = 0; j < exceed.size(); ++j) {
            const double r = rr[j];
            if (!std::isfinite(r)) {
                continue;
            }
            ++finite[j];
            const double o = observed[j];
            if (o < 0 ? r <= o : r >= o) {
                ++exceed[j];
            }
        }
        std::copy(rr.begin(), rr.begin() + static_cast<std::ptrdiff_t>(exceed.size()),
                  lastReplicate.begin());
        ++replicates;
    }

    // Adds the tally of the block that follows this one.
    void merge(const ExceedTally& later) {
        for (std::size_t j = 0; j < exceed.size(); ++j) {
            exceed[j] += later.exceed[j];
            finite[j] += later.finite[j];
        }
        if (later.replicates > 0) {
            lastReplicate = later.lastReplicate;
        }
        replicates += later.replicates;
    }
};

// The replicates first..last of a run against the observed correlations, in storage of its own
// (the blocks of a split run call it at the same time: it only reads the model and the observed
// correlations). After replicate i it asks progress.iteration(i) and returns false at once when
// that cancels.
struct ReplicateBlock {
    const NullModel& model;
    std::span<const double> observed;  // 2K + 1 correlations

    template <class Uniform>
    bool operator()(Integer first, Integer last, Uniform&& uniform, ExceedTally& tally,
                    RunProgress& progress) const {
        auto work = std::make_unique<ReplicateWork>();
        std::vector<double> rr(lagCount(model.lags));
        for (Integer i = first; i <= last; ++i) {
            replicate(model, uniform, *work, rr);
            tally.add(observed, rr);
            if (!progress.iteration(i)) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace crosslag
