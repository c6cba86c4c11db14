// Simulated series per second of the three simulation tests, against the floor that drawing the
// series' 2N normal deviates sets. After the table it prints each test's rate as a share of the
// deviates-only rate at the same N, from the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_model.h"
#include "core/module1.h"
#include "core/random.h"
#include "rate_reporter.h"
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

// Target shares of the deviates-only rate.
struct Target {
    const char* name;
    double share;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Target targets[] = {{"BM_Pearson2Slots", 0.70},
                              {"BM_Pearson6Slots", 0.70},
                              {"BM_Spearman2Slots", 0.35},
                              {"BM_Partial", 0.70}};
    std::printf("\nShare of the deviates-only rate (target):\n");
    for (const char* length : {"20", "200"}) {
        const auto floor = reporter.rates.find(std::string("BM_Deviates/") + length);
        if (floor == reporter.rates.end()) {
            continue;
        }
        for (const Target& target : targets) {
            const auto rate = reporter.rates.find(std::string(target.name) + "/" + length);
            if (rate != reporter.rates.end()) {
                std::printf("  %-22s N = %-3s %5.2f (>= %.2f)\n", target.name, length,
                            rate->second / floor->second, target.share);
            }
        }
    }
    benchmark::Shutdown();
    return 0;
}
