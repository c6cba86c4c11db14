// Monte Carlo runs on all of the machine's threads against one thread, engine only, real time:
// the Pearson test at 1,000,000 series of N = 20 and N = 200, the Spearman test and the
// bootstrapped autocorrelation at the sizes of their own benchmarks, the bootstrapped Pearson r
// and Spearman rho at 10,000,000 resamples of 20 pairs, the descriptives at R = 100,000 of 199
// values, and the floor: every thread drawing the series' 2N deviates alone, through the same
// block runner.
// After the table it prints the parallel Pearson rate as a share of the all-thread floor, each
// case's speed-up over one thread (the floor's too) and the machine's load before and after; the
// CPU stands in the context before the table.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_model.h"
#include "bench_run.h"
#include "bootstrap/autocorrelation.h"
#include "bootstrap/bootstrap_correlation.h"
#include "bootstrap/descriptives.h"
#include "bootstrap_block.h"
#include "core/block_runner.h"
#include "core/module1.h"
#include "core/run_progress.h"
#include "correlation_pairs.h"
#include "simulation/simulated_series.h"
#include "simulation/simulation_tests.h"

namespace {

using Module1::Integer;
using simulation::SimulationStatistic;

constexpr Integer pearsonSeries = 1'000'000;
// Far above blockrun::oneBlockLimit, so these runs split as the Pearson runs do.
constexpr Integer spearmanSeries = 100'000;
constexpr Integer autocorrelationResamples = 100'000;
// Short series: a resample costs well under a microsecond, so the split's own costs show.
constexpr Integer correlationPairs = 20;
constexpr Integer correlationResamples = 10'000'000;
constexpr Integer descriptivesResamples = 100'000;

const int allThreads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));

// The block runner reads VELMOR_THREADS at the start of every run.
void useThreads(int threads) {
    setenv("VELMOR_THREADS", std::to_string(threads).c_str(), 1);
}

std::string threadsName(int threads) {
    return threads == 1 ? "threads:1" : "threads:all";
}

// The floor's kernel: each series' 2N deviates and nothing else, split and counted as a test's.
struct DeviatesBlock {
    Integer length;

    template <class Uniform>
    bool operator()(blockrun::Count first, blockrun::Count last, Uniform&& uniform,
                    blockrun::NoTally&, RunProgress& progress) const {
        simulation::SeriesVector errors{};
        simulation::SeriesVector innovations{};
        for (blockrun::Count j = first; j <= last; ++j) {
            drawDeviates(length, errors, innovations, uniform);
            benchmark::DoNotOptimize(errors.data());
            benchmark::DoNotOptimize(innovations.data());
            if (!progress.iteration(j)) {
                return false;
            }
        }
        return true;
    }
};

void floorCase(benchmark::State& state, Integer length, int threads) {
    useThreads(threads);
    NoProgress progress;
    for (auto _ : state) {
        blockrun::NoTally tally;
        benchmark::DoNotOptimize(
            blockrun::runReplicates(1, pearsonSeries, tally, DeviatesBlock{length}, progress));
    }
    state.SetItemsProcessed(state.iterations() * pearsonSeries);
}

void testCase(benchmark::State& state, SimulationStatistic statistic, Integer length,
              Integer series, int threads) {
    useThreads(threads);
    runBenchTest(state, length, benchOptions(statistic, series));
}

// Items are resamples, of every block the run makes (here only the block of all data).
void autocorrelationCase(benchmark::State& state, Integer lags, int threads) {
    useThreads(threads);
    Module1::reset();
    gridFromBenchBlock();
    Module1::loadinfo();
    Module1::loadphases();
    bootstrap::AutocorrelationOptions options;
    options.bootstraps = autocorrelationResamples;
    options.lags = lags;
    NoProgress progress;
    Integer resamples = 0;
    for (auto _ : state) {
        const bootstrap::AutocorrelationResult result =
            bootstrap::runAutocorrelation(options, progress);
        resamples += autocorrelationResamples * static_cast<Integer>(result.blocks.size());
        benchmark::DoNotOptimize(result.blocks.data());
    }
    state.SetItemsProcessed(resamples);
}

void correlationCase(benchmark::State& state, bootstrap::CorrelationKind kind, int threads) {
    useThreads(threads);
    setUpPairs(correlationPairs);
    NoProgress progress;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            bootstrap::runBootstrapCorrelation(kind, correlationResamples, progress).tally.count);
    }
    state.SetItemsProcessed(state.iterations() * correlationResamples);
}

// The whole analysis of the one block of 199 values (the default 95% interval): resampling,
// reading the interval bounds, the report. Items are bootstrap means.
void descriptivesCase(benchmark::State& state, int threads) {
    useThreads(threads);
    Module1::reset();
    gridFromBenchBlock();
    Module1::loadinfo();
    Module1::loadphases();
    bootstrap::DescriptivesOptions options;
    options.resamples = descriptivesResamples;
    NoProgress progress;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bootstrap::runDescriptives(options, progress).report.data());
    }
    state.SetItemsProcessed(state.iterations() * descriptivesResamples);
}

// A case that runs with all threads and with one, and the speed-up between them.
struct PairedCase {
    std::string name;
    std::function<void(benchmark::State&, int)> run;
};

std::vector<PairedCase> pairedCases() {
    std::vector<PairedCase> cases;
    for (const Integer length : {20, 200}) {
        // The floor at this N just before the Pearson case, which takes a share of its rate.
        cases.push_back(
            {"Floor/N:" + std::to_string(length), [length](benchmark::State& state, int threads) {
                 floorCase(state, length, threads);
             }});
        cases.push_back(
            {"Pearson/N:" + std::to_string(length), [length](benchmark::State& state, int threads) {
                 testCase(state, SimulationStatistic::PearsonR, length, pearsonSeries, threads);
             }});
    }
    for (const Integer length : {20, 200}) {
        cases.push_back({"Spearman/N:" + std::to_string(length),
                         [length](benchmark::State& state, int threads) {
                             testCase(state, SimulationStatistic::SpearmanRho, length,
                                      spearmanSeries, threads);
                         }});
    }
    for (const Integer lags : {3, 20}) {
        cases.push_back({"Autocorrelation/L:" + std::to_string(lags),
                         [lags](benchmark::State& state, int threads) {
                             autocorrelationCase(state, lags, threads);
                         }});
    }
    for (const auto& [name, kind] :
         {std::pair{"PearsonBootstrap", bootstrap::CorrelationKind::Pearson},
          {"SpearmanBootstrap", bootstrap::CorrelationKind::Spearman}}) {
        cases.push_back({std::string(name) + "/pairs:" + std::to_string(correlationPairs),
                         [kind](benchmark::State& state, int threads) {
                             correlationCase(state, kind, threads);
                         }});
    }
    cases.push_back(
        {"Descriptives/R:" + std::to_string(descriptivesResamples),
         [](benchmark::State& state, int threads) { descriptivesCase(state, threads); }});
    return cases;
}

void registerCase(const std::string& name, std::function<void(benchmark::State&)> run) {
    benchmark::RegisterBenchmark(name.c_str(), std::move(run))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

std::string rateName(const std::string& name, int threads) {
    return name + "/" + threadsName(threads) + "/real_time";
}

// Registers every case with all threads and with one, and the shares printed after the table: the
// parallel Pearson rate against the all-thread floor, and each case's speed-up.
void registerCases(const std::vector<PairedCase>& cases) {
    ShareTable floorShares{"Parallel Pearson rate as a share of the all-thread floor", {}};
    ShareTable speedUps{"Speed-up of all threads (" + std::to_string(allThreads) + ") over one",
                        {}};
    for (const PairedCase& paired : cases) {
        for (const int threads : {allThreads, 1}) {
            registerCase(
                paired.name + "/" + threadsName(threads),
                [run = paired.run, threads](benchmark::State& state) { run(state, threads); });
        }
        speedUps.shares.push_back({rateName(paired.name, allThreads), rateName(paired.name, 1), 0});
        if (paired.name.rfind("Pearson/", 0) == 0) {
            const std::string length = paired.name.substr(paired.name.find(':') + 1);
            floorShares.shares.push_back({rateName(paired.name, allThreads),
                                          rateName("Floor/N:" + length, allThreads), 0.70});
        }
    }
    shareTables().push_back(std::move(floorShares));
    shareTables().push_back(std::move(speedUps));
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string line;
    return std::getline(file, line) ? line : "unknown";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string loadBefore = loadAverage();
    registerCases(pairedCases());
    const int status = runBenchmarks(argc, argv);
    std::printf("Load (/proc/loadavg) before: %s\n", loadBefore.c_str());
    std::printf("Load (/proc/loadavg) after:  %s\n", loadAverage().c_str());
    return status;
}
