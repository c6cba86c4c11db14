// Cross-lag replicates per second at N-Size 199, Pearson and Spearman at K = 5 and K = 99, against
// the floor that drawing a replicate's 4N normal deviates sets; after the table it prints each
// rate as a share of that floor. Blocks of 1000 replicates with their counts, as one thread of a
// run computes them. And a run of 5000 simulations through the progress window and
// the output window against the engine alone. Runs on the platform QT_QPA_PLATFORM names
// (offscreen when unset).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_run.h"
#include "core/module1.h"
#include "core/random.h"
#include "crosslag/crosslag_analysis.h"
#include "crosslag/crosslag_run.h"
#include "prog_overhead.h"
#include "shell/stats.h"

namespace {

using crosslag::CorrelationMethod;
using crosslag::Integer;

constexpr Integer kLength = 199;

crosslag::NullModel benchModel(CorrelationMethod method, Integer lags) {
    crosslag::NullModel model;
    model.length = kLength;
    model.first = {.mean = 0, .sd = 1, .autocorr = 0.3, .intercept = 1, .slope = 0.05};
    model.second = {.mean = 0, .sd = 2, .autocorr = -0.2, .intercept = 0, .slope = 0};
    model.lags = lags;
    model.method = method;
    return model;
}

void BM_Deviates(benchmark::State& state) {
    std::array<double, 4 * kLength> deviates{};
    startClean();
    for (auto _ : state) {
        for (double& deviate : deviates) {
            deviate = Module1::normalrandom(0.0, 1.0);
        }
        benchmark::DoNotOptimize(deviates.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Deviates);

void BM_Replicate(benchmark::State& state, CorrelationMethod method) {
    const crosslag::NullModel model = benchModel(method, state.range(0));
    auto work = std::make_unique<crosslag::ReplicateWork>();
    std::vector<double> rr(crosslag::lagCount(model.lags));
    GlobalUniform uniform;
    startClean();
    for (auto _ : state) {
        crosslag::replicate(model, uniform, *work, rr);
        benchmark::DoNotOptimize(rr.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_Replicate, Pearson, CorrelationMethod::Pearson)->Arg(5)->Arg(99);
BENCHMARK_CAPTURE(BM_Replicate, Spearman, CorrelationMethod::Spearman)->Arg(5)->Arg(99);

// The replicates of a run on one thread: a block of 1000 counted against observed correlations
// (those of a replicate drawn first), as each worker of a run computes them; the rate that
// bench/numpy_compare.py sets against the numpy version of the null model.
void BM_ReplicateBlock(benchmark::State& state, CorrelationMethod method) {
    constexpr Integer block = 1000;
    const crosslag::NullModel model = benchModel(method, state.range(0));
    auto work = std::make_unique<crosslag::ReplicateWork>();
    std::vector<double> observed(crosslag::lagCount(model.lags));
    GlobalUniform uniform;
    crosslag::replicate(model, uniform, *work, observed);
    const crosslag::ReplicateBlock replicates{model, observed};
    NoProgress quiet;
    startClean();
    for (auto _ : state) {
        crosslag::ExceedTally tally(observed.size());
        replicates(1, block, uniform, tally, quiet);
        benchmark::DoNotOptimize(tally.exceed.data());
    }
    state.SetItemsProcessed(state.iterations() * block);
}
BENCHMARK_CAPTURE(BM_ReplicateBlock, Pearson, CorrelationMethod::Pearson)
    ->Arg(5)
    ->Arg(99)
    ->Unit(benchmark::kMillisecond);

// 5000 simulations at N-Size 199 over 199 pairs, the dialog's other defaults.
crosslag::CrossLagOptions runOptions() {
    crosslag::CrossLagOptions options;
    options.model = benchModel(CorrelationMethod::Pearson, 5);
    options.numSimulations = 5000;
    return options;
}

void setUpPairs() {
    Module1::cps = "\r\n";
    Module1::outputsaved = true;
    for (Integer i = 1; i <= kLength; ++i) {
        Module1::v1[static_cast<std::size_t>(i)] = Module1::normalrandom(0.0, 1.0);
        Module1::v2[static_cast<std::size_t>(i)] = Module1::normalrandom(0.0, 1.0);
    }
    Module1::n = kLength;
}

// The run through prog against the engine alone (the run and its report text), as a median of
// paired ratios.
void BM_ProgOverhead(benchmark::State& state) {
    setUpPairs();
    const crosslag::CrossLagOptions options = runOptions();
    const auto engine = [&] {
        NoProgress quiet;
        benchmark::DoNotOptimize(
            crosslag::crossLagReport(options, crosslag::runCrossLag(options, quiet)).size());
    };
    const auto window = [&] { Module1::crosscorr(options); };
    reportProgOverhead(state, engine, window);
}
BENCHMARK(BM_ProgOverhead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

const RegisterShares shares{{"Share of the rate of a replicate's 4N deviates alone",
                             {{"BM_Replicate/Pearson/5", "BM_Deviates", 0.70},
                              {"BM_Replicate/Pearson/99", "BM_Deviates", 0.70},
                              {"BM_Replicate/Spearman/5", "BM_Deviates", 0.25},
                              {"BM_Replicate/Spearman/99", "BM_Deviates", 0.05}}}};

}  // namespace
