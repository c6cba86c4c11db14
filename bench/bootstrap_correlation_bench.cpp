// The bootstrapped correlations: resamples per second of Pearson r and Spearman rho at n = 20 and
// n = 199 pairs, against the floor every resample pays (drawing n indices and copying the values),
// and a run of 100,000 Pearson resamples of 199 pairs through the progress window against the
// engine alone.
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "bench_run.h"
#include "bootstrap/bootstrap_correlation.h"
#include "bootstrap/bootstrap_correlation_runs.h"
#include "core/module1.h"
#include "core/random.h"
#include "correlation_pairs.h"
#include "prog_overhead.h"
#include "shell/stats.h"

namespace {

using bootstrap::CorrelationKind;
using Module1::Integer;

constexpr Integer kPairs = 199;
constexpr Integer kBlock = 10000;
constexpr Integer kRunIterations = 100000;

void BM_Floor(benchmark::State& state) {
    const Integer pairs = state.range(0);
    setUpPairs(pairs);
    std::array<double, kPairs> resample;
    startClean();
    for (auto _ : state) {
        for (Integer j = 0; j < kBlock; ++j) {
            for (Integer k = 0; k < pairs; ++k) {
                resample[static_cast<std::size_t>(k)] =
                    Module1::v1[static_cast<std::size_t>(resampleIndex(pairs, uniformRandom()))];
            }
            benchmark::DoNotOptimize(resample);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void resampleRate(benchmark::State& state, CorrelationKind kind) {
    const Integer pairs = state.range(0);
    setUpPairs(pairs);
    const bootstrap::CorrelationResampler resampler(kind, Module1::values(Module1::v1, pairs),
                                                    Module1::values(Module1::v2, pairs));
    NoProgress quiet;
    GlobalUniform uniform;
    startClean();
    for (auto _ : state) {
        bootstrap::DirectionCount tally{resampler.observed()};
        resampler.resampleBlock(1, kBlock, uniform, tally, quiet);
        benchmark::DoNotOptimize(tally.count);
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void BM_Pearson(benchmark::State& state) {
    resampleRate(state, CorrelationKind::Pearson);
}

void BM_Spearman(benchmark::State& state) {
    resampleRate(state, CorrelationKind::Spearman);
}

BENCHMARK(BM_Floor)->Arg(20)->Arg(kPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pearson)->Arg(20)->Arg(kPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spearman)->Arg(20)->Arg(kPairs)->Unit(benchmark::kMillisecond);

// 100,000 Pearson resamples through prog, the Control-key poll and the report's append, against
// the engine alone with its report text; a median of paired ratios.
void BM_ProgOverhead(benchmark::State& state) {
    setUpPairs(kPairs);
    const auto engine = [] {
        Module1::loadvectors();
        NoProgress quiet;
        benchmark::DoNotOptimize(bootstrap::correlationReport(
            CorrelationKind::Pearson,
            bootstrap::runBootstrapCorrelation(CorrelationKind::Pearson, kRunIterations, quiet)));
    };
    const auto window = [] { Module1::runpearson(kRunIterations); };
    reportProgOverhead(state, engine, window);
}
BENCHMARK(BM_ProgOverhead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

const RegisterShares shares{{"Share of the floor's rate at the same number of pairs",
                             {{"BM_Pearson/20", "BM_Floor/20", 0.45},
                              {"BM_Spearman/20", "BM_Floor/20", 0.30},
                              {"BM_Pearson/199", "BM_Floor/199", 0.40},
                              {"BM_Spearman/199", "BM_Floor/199", 0.30}}}};

}  // namespace
