#pragma once
// The model the simulation benchmarks run: two phases of N / 2 points with lines, AR(1) errors,
// and observed pairs over all N points. And what the benchmarks time on it: a test's runs, and
// the floor that drawing a series' 2N normal deviates sets.

#include <benchmark/benchmark.h>

#include "core/module1.h"
#include "core/random.h"
#include "simulation/design_vectors.h"
#include "simulation/simulated_series.h"
#include "simulation/simulation_tests.h"

inline void setUpBenchModel(Module1::Integer length) {
    using namespace Module1;
    reset();
    seedRandom(1);
    n1 = length / 2;
    n2 = length - n1;
    intercept1 = 1;
    intercept2 = 2;
    slope1 = 0.1;
    slope2 = 0.2;
    progautocorr1 = 0.3;
    progautocorr2 = 0.3;
    simulag1 = 1;
    simulag2 = 1;
    errmean = 0;
    errstd = 1;
    loadsimulationvectors();
    for (Integer i = 1; i <= length; ++i) {
        v1[i] = normalrandom(static_cast<double>(i) * 0.1, 1.0);
        v2[i] = i <= n1 ? 1 : 2;
    }
    n = length;
}

// A test's options as the dialog leaves them (level and slope change, the last-data-point test).
inline simulation::SimulationOptions benchOptions(simulation::SimulationStatistic statistic,
                                                  Module1::Integer simulations) {
    simulation::SimulationOptions options;
    options.statistic = statistic;
    options.numSimulations = simulations;
    return options;
}

// Runs the test on the model of `length` points; items are simulated series.
inline void runBenchTest(benchmark::State& state, Module1::Integer length,
                         const simulation::SimulationOptions& options) {
    setUpBenchModel(length);
    NoProgress progress;
    for (auto _ : state) {
        Module1::n = length;  // the observed pass reads the pairs
        if (options.statistic == simulation::SimulationStatistic::PartialCorrelation) {
            benchmark::DoNotOptimize(runPartialCorrelationTest(options, progress));
        } else {
            benchmark::DoNotOptimize(runSimulationTest(options, progress));
        }
    }
    state.SetItemsProcessed(state.iterations() * options.numSimulations);
}

// Draws a series' 2N deviates the way a replicate does, with nothing else.
template <class Uniform = GlobalUniform>
void drawDeviates(Module1::Integer length, simulation::SeriesVector& errors,
                  simulation::SeriesVector& innovations, Uniform&& uniform = Uniform{}) {
    for (Module1::Integer t = 1; t <= length; ++t) {
        errors[t] = Module1::normalrandom(0.0, 1.0, uniform);
        innovations[t] = Module1::normalrandom(0.0, 1.0, uniform);
    }
}
