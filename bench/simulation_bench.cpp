// Simulated series per second of the three simulation tests, against the floor that drawing the
// series' 2N normal deviates sets. After the table it prints each test's rate as a share of the
// deviates-only rate at the same N, from the same run.

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "bench_model.h"
#include "bench_run.h"
#include "core/module1.h"
#include "core/random.h"
#include "simulation/design_vectors.h"
#include "simulation/simulated_series.h"
#include "simulation/simulation_tests.h"

namespace {

using Module1::Integer;
using simulation::SimulationOptions;
using simulation::SimulationStatistic;

constexpr Integer simulationsPerRun = 1000;

void BM_Deviates(benchmark::State& state) {
    const Integer length = state.range(0);
    simulation::SeriesVector errors{};
    simulation::SeriesVector innovations{};
    for (auto _ : state) {
        drawDeviates(length, errors, innovations);
        benchmark::DoNotOptimize(errors.data());
        benchmark::DoNotOptimize(innovations.data());
    }
    state.SetItemsProcessed(state.iterations());
}

SimulationOptions optionsFor(SimulationStatistic statistic) {
    return benchOptions(statistic, simulationsPerRun);
}

void BM_Pearson2Slots(benchmark::State& state) {
    runBenchTest(state, state.range(0),
                 optionsFor(SimulationStatistic::PearsonR));  // level and slope change
}

void BM_Pearson6Slots(benchmark::State& state) {
    SimulationOptions options = optionsFor(SimulationStatistic::PearsonR);
    options.testAllSlopeVectors = true;  // level and the five slope vectors
    runBenchTest(state, state.range(0), options);
}

void BM_Spearman2Slots(benchmark::State& state) {
    runBenchTest(state, state.range(0), optionsFor(SimulationStatistic::SpearmanRho));
}

void BM_Partial(benchmark::State& state) {
    runBenchTest(state, state.range(0), optionsFor(SimulationStatistic::PartialCorrelation));
}

}  // namespace

BENCHMARK(BM_Deviates)->Arg(20)->Arg(200);
BENCHMARK(BM_Pearson2Slots)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pearson6Slots)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Spearman2Slots)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Partial)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

namespace {

// Each test's rate as a share of the deviates-only rate at the same N.
ShareTable deviatesShares() {
    const std::pair<const char*, double> targets[] = {{"BM_Pearson2Slots", 0.70},
                                                      {"BM_Pearson6Slots", 0.70},
                                                      {"BM_Spearman2Slots", 0.35},
                                                      {"BM_Partial", 0.70}};
    ShareTable table{"Share of the deviates-only rate at the same N", {}};
    for (const std::string length : {"20", "200"}) {
        for (const auto& [name, target] : targets) {
            table.shares.push_back(
                {std::string(name) + "/" + length, "BM_Deviates/" + length, target});
        }
    }
    return table;
}
const RegisterShares shares{deviatesShares()};

}  // namespace
