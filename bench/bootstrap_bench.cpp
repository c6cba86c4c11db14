// The bootstrapped analyses' resampling engines, against the floor every resample pays: drawing
// N indices and copying the values. And a bootstrapped autocorrelation run through the progress
// window and the output window, against the engine alone.
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "bench_run.h"
#include "bootstrap/autocorrelation.h"
#include "bootstrap/autocorrelation_run.h"
#include "bootstrap_block.h"
#include "core/module1.h"
#include "core/random.h"
#include "prog_overhead.h"
#include "shell/stats.h"

namespace {

using Module1::Integer;

constexpr Integer kResamples = 1000;

// The floor: per resample, N indices drawn as the kernel draws them and the values copied.
void BM_ResampleFloor(benchmark::State& state) {
    const std::vector<double> block = benchBlock();
    std::array<double, Module1::vectorbound> resample{};
    startClean();
    for (auto _ : state) {
        for (Integer j = 0; j < kResamples; ++j) {
            for (Integer k = 0; k < benchBlockSize; ++k) {
                resample[static_cast<std::size_t>(k)] =
                    block[static_cast<std::size_t>(resampleIndex(benchBlockSize) - 1)];
            }
            benchmark::DoNotOptimize(resample.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kResamples);
}
BENCHMARK(BM_ResampleFloor)->Unit(benchmark::kMicrosecond);

// Bootstrap autocorrelations at lags 1..L of resamples of 199 values, counted per lag.
void BM_AutocorrelationResamples(benchmark::State& state) {
    const std::vector<double> block = benchBlock();
    auto lags = bootstrap::observedLags(block, state.range(0));
    NoProgress quiet;
    startClean();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            bootstrap::resampleBlock(block, 1, kResamples, GlobalUniform{}, lags, quiet));
    }
    benchmark::DoNotOptimize(lags.data());
    state.SetItemsProcessed(state.iterations() * kResamples);
}
BENCHMARK(BM_AutocorrelationResamples)->Arg(3)->Arg(20)->Unit(benchmark::kMicrosecond);

// A run of 100,000 resamples of one block of 199 values at L = 3, as OK starts it.
constexpr Integer kRunResamples = 100000;

void setUpGrid() {
    gridFromBenchBlock();
    Module1::cps = "\r\n";
    Module1::outputsaved = true;
}

bootstrap::AutocorrelationOptions runOptions() {
    bootstrap::AutocorrelationOptions options;
    options.bootstraps = kRunResamples;
    options.lags = 3;
    return options;
}

// The engine's part: reload, resample and the report text, with no window.
std::size_t engineRun() {
    Module1::loadinfo();
    Module1::loadphases();
    NoProgress quiet;
    const auto result = bootstrap::runAutocorrelation(runOptions(), quiet);
    return bootstrap::autocorrelationReport(result).size();
}

// The run through prog against the engine alone, as a median of paired ratios.
void BM_AutocorrelationProgOverhead(benchmark::State& state) {
    setUpGrid();
    const auto engine = [] { benchmark::DoNotOptimize(engineRun()); };
    const auto window = [] { Module1::autocorrelation(runOptions()); };
    reportProgOverhead(state, engine, window);
}
BENCHMARK(BM_AutocorrelationProgOverhead)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(5.0);

const RegisterShares shares{{"Share of the floor's rate",
                             {{"BM_AutocorrelationResamples/3", "BM_ResampleFloor", 0.25},
                              {"BM_AutocorrelationResamples/20", "BM_ResampleFloor", 0}}}};

}  // namespace
