// The bootstrapped correlations: resamples per second of Pearson r and Spearman rho at n = 199,
// against the floor every resample pays (drawing 199 indices and copying the values), and a run
// of 100,000 Pearson resamples through the progress window against the engine alone.
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "bootstrap/bootstrap_correlation.h"
#include "bootstrap/bootstrap_correlation_runs.h"
#include "core/module1.h"
#include "core/random.h"
#include "correlation_pairs.h"
#include "prog_overhead.h"
#include "rate_reporter.h"
#include "shell/stats.h"

namespace {

using bootstrap::CorrelationKind;
using Module1::Integer;

constexpr Integer kPairs = 199;
constexpr Integer kBlock = 10000;
constexpr Integer kRunIterations = 100000;

void BM_Floor(benchmark::State& state) {
    setUpPairs(kPairs);
    std::array<double, kPairs> resample;
    for (auto _ : state) {
        for (Integer j = 0; j < kBlock; ++j) {
            for (Integer k = 0; k < kPairs; ++k) {
                resample[static_cast<std::size_t>(k)] =
                    Module1::v1[static_cast<std::size_t>(resampleIndex(kPairs, uniformRandom()))];
            }
            benchmark::DoNotOptimize(resample);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void resampleRate(benchmark::State& state, CorrelationKind kind) {
    setUpPairs(kPairs);
    const bootstrap::CorrelationResampler resampler(kind, Module1::values(Module1::v1, kPairs),
                                                    Module1::values(Module1::v2, kPairs));
    NoProgress quiet;
    GlobalUniform uniform;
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

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pearson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spearman)->Unit(benchmark::kMillisecond);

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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto floor = reporter.rates.find("BM_Floor");
    if (floor != reporter.rates.end()) {
        std::printf("\nShare of the floor's rate (target):\n");
        for (const auto& [name, target] : {std::pair{"BM_Pearson", 0.40}, {"BM_Spearman", 0.30}}) {
            const auto rate = reporter.rates.find(name);
            if (rate != reporter.rates.end()) {
                std::printf("  %-12s %5.2f (>= %.2f)\n", name, rate->second / floor->second,
                            target);
            }
        }
    }
    benchmark::Shutdown();
    return 0;
}
