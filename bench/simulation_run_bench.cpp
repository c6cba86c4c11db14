// A simulation test as the model dialog runs it, against the engine alone: 100,000 simulated
// series of 20 points through the progress window, the Control-key poll and the report's append,
// and the fixed cost of showing and closing the progress window and appending a report.
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <string>

#include "bench_model.h"
#include "core/module1.h"
#include "core/random.h"
#include "prog_overhead.h"
#include "shell/run_helper.h"
#include "shell/stats.h"
#include "simulation/design_vectors.h"
#include "simulation/simulated_series.h"
#include "simulation/simulation_report.h"
#include "simulation/simulation_runs.h"

namespace {

using Module1::Integer;
using simulation::SimulationOptions;
using simulation::SimulationStatistic;

constexpr Integer kSimulations = 100000;
constexpr Integer kLength = 20;

// The benchmark model of 20 points, as the model dialog leaves it before a run.
void setUpModel() {
    setUpBenchModel(kLength);
    Module1::cps = "\r\n";
    Module1::outputsaved = true;
}

// The dialog's defaults: level and slope change, the last-data-point test.
SimulationOptions runOptions() {
    SimulationOptions options;
    options.numSimulations = kSimulations;
    return options;
}

// The engine's part of a run: the test and its report text, with no window.
std::size_t engineRun() {
    Module1::n = kLength;
    NoProgress quiet;
    const SimulationOptions options = runOptions();
    return simulation::simulationReport(options, runSimulationTest(options, quiet)).size();
}

// The whole run: prog shown and kept current, the Control key polled, the report appended.
void windowRun() {
    Module1::n = kLength;
    Module1::simtest2(runOptions());
}

void BM_EngineAlone(benchmark::State& state) {
    setUpModel();
    startClean();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engineRun());
    }
}
BENCHMARK(BM_EngineAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ThroughProg(benchmark::State& state) {
    setUpModel();
    for (auto _ : state) {
        windowRun();
        state.PauseTiming();
        dropWindows();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThroughProg)->Unit(benchmark::kMillisecond)->UseRealTime();

// The run through prog against the engine alone, as a median of paired ratios.
void BM_ProgOverhead(benchmark::State& state) {
    setUpModel();
    const auto engine = [] { benchmark::DoNotOptimize(engineRun()); };
    reportProgOverhead(state, engine, windowRun);
}
BENCHMARK(BM_ProgOverhead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

// The window work of one run without its simulations: prog shown with its texts and closed, and
// the longest Pearson report (every section with its table, 892 lines) appended to a new output
// window, which is built for it, or to one that already holds the given number of such reports.
void BM_ProgAndAppend(benchmark::State& state) {
    setUpModel();
    SimulationOptions options;
    options.numSimulations = 1000;
    options.usePhaseVector = true;
    options.testAllSlopeVectors = true;
    options.showSignificanceTables = true;
    NoProgress quiet;
    const std::string report =
        simulation::simulationReport(options, runSimulationTest(options, quiet));
    const auto earlier = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        for (Integer k = 0; k < earlier; ++k) {
            appendReport(report);
        }
        state.ResumeTiming();
        {
            RunHelper progress("Running Simulation Models", kSimulations,
                               UpdateRule::EveryTenthAndLast);
            benchmark::DoNotOptimize(progress.iteration(kSimulations));
            appendReport(report);
            progress.close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.PauseTiming();
        dropWindows();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProgAndAppend)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
