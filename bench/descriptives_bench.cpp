// The descriptives analysis: 100,000 bootstrap means of 199 values against the generator alone
// (the same uniforms in the same loop, without the sum), the sort of 100,000 means against plain
// std::sort and against selecting the four intervals' positions, and the whole analysis (two
// phases) through the progress window against the engine alone. Runs on the platform
// QT_QPA_PLATFORM names (offscreen when unset).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench_run.h"
#include "bootstrap/descriptives.h"
#include "bootstrap/descriptives_run.h"
#include "core/grid_model.h"
#include "core/module1.h"
#include "core/number_text.h"
#include "core/random.h"
#include "prog_overhead.h"
#include "shell/stats.h"

namespace {

using bootstrap::Integer;

constexpr Integer kResamples = 100000;
constexpr int kValues = 199;

std::vector<double> series() {
    std::vector<double> x(kValues);
    seedRandom(3);
    for (double& value : x) {
        value = 10 + uniformRandom();
    }
    return x;
}

void BM_ResampleMeans(benchmark::State& state) {
    const std::vector<double> x = series();
    std::vector<double> means(kResamples);
    NoProgress quiet;
    startClean();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            bootstrap::resampleMeans(x, 1, kResamples, GlobalUniform{}, means, 0, quiet));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kResamples);
}
BENCHMARK(BM_ResampleMeans)->Unit(benchmark::kMillisecond);

// The floor: the same draws and indices, one store per mean, no sum of the values.
void BM_GeneratorOnly(benchmark::State& state) {
    std::vector<double> means(kResamples);
    NoProgress quiet;
    startClean();
    for (auto _ : state) {
        for (Integer r = 1; r <= kResamples; ++r) {
            Integer last = 0;
            for (Integer draw = 0; draw < kValues; ++draw) {
                last += resampleIndex(kValues, uniformRandom());
            }
            means[static_cast<std::size_t>(r - 1)] = static_cast<double>(last);
            benchmark::DoNotOptimize(quiet.iteration(r));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kResamples);
}
BENCHMARK(BM_GeneratorOnly)->Unit(benchmark::kMillisecond);

std::vector<double> unsortedMeans() {
    std::vector<double> means(kResamples);
    NoProgress quiet;
    const std::vector<double> x = series();
    bootstrap::resampleMeans(x, 1, kResamples, GlobalUniform{}, means, 0, quiet);
    return means;
}

void BM_SortNaNLast(benchmark::State& state) {
    const std::vector<double> means = unsortedMeans();
    std::vector<double> work;
    startClean();
    for (auto _ : state) {
        state.PauseTiming();
        work = means;
        state.ResumeTiming();
        bootstrap::sortNaNLast(work);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kResamples);
}
BENCHMARK(BM_SortNaNLast)->Unit(benchmark::kMillisecond);

void BM_PlainSort(benchmark::State& state) {
    const std::vector<double> means = unsortedMeans();
    std::vector<double> work;
    startClean();
    for (auto _ : state) {
        state.PauseTiming();
        work = means;
        state.ResumeTiming();
        std::sort(work.begin(), work.end());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kResamples);
}
BENCHMARK(BM_PlainSort)->Unit(benchmark::kMillisecond);

// What the analysis does instead of the sort: the means at the positions of all four intervals.
void BM_SelectIntervalPositions(benchmark::State& state) {
    const std::vector<double> means = unsortedMeans();
    bootstrap::DescriptivesOptions options;
    options.intervals = {true, true, true, true};
    std::vector<double> work;
    startClean();
    for (auto _ : state) {
        state.PauseTiming();
        work = means;
        state.ResumeTiming();
        bootstrap::detail::selectIntervalPositions(options, work);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kResamples);
}
BENCHMARK(BM_SelectIntervalPositions)->Unit(benchmark::kMillisecond);

// 199 values in two phases, the dialog's defaults with R = 100,000.
bootstrap::DescriptivesOptions setUpRun() {
    Module1::cps = "\r\n";
    Module1::outputsaved = true;
    const std::vector<double> x = series();
    for (int r = 1; r <= kValues; ++r) {
        dataGrid().setCell(r, GridModel::dvColumn, str(x[static_cast<std::size_t>(r - 1)]));
        dataGrid().setCell(r, GridModel::phaseColumn, r <= 100 ? "0" : "1");
    }
    bootstrap::DescriptivesOptions options;
    options.resamples = kResamples;
    return options;
}

std::size_t engineRun(const bootstrap::DescriptivesOptions& options) {
    Module1::loadinfo();
    Module1::loadphases();
    NoProgress quiet;
    return bootstrap::runDescriptives(options, quiet).report.size();
}

void BM_ThroughProg(benchmark::State& state) {
    const bootstrap::DescriptivesOptions options = setUpRun();
    for (auto _ : state) {
        Module1::descriptives(options);
        state.PauseTiming();
        dropWindows();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThroughProg)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run through prog against the engine alone, as a median of paired ratios.
void BM_ProgOverhead(benchmark::State& state) {
    const bootstrap::DescriptivesOptions options = setUpRun();
    reportProgOverhead(
        state, [&] { benchmark::DoNotOptimize(engineRun(options)); },
        [&] { Module1::descriptives(options); });
}
BENCHMARK(BM_ProgOverhead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

// Items are bootstrap means: resampled, or put in their place by the sort or the selection.
const RegisterShares shares{{"Rates against their floors",
                             {{"BM_ResampleMeans", "BM_GeneratorOnly", 0.50},
                              {"BM_SelectIntervalPositions", "BM_SortNaNLast", 0}}}};

}  // namespace
