// Monte Carlo runs on all of the machine's threads against one thread, engine only, real time:
// the Pearson test at 1,000,000 series of N = 20 and N = 200, the Spearman test and the
// bootstrapped autocorrelation at the sizes of their own benchmarks, the bootstrapped Pearson r
// and Spearman rho at 10,000,000 resamples of 20 pairs, the descriptives at R = 100,000 of 199
// values, and the floor with all threads: every thread drawing the series' 2N deviates alone,
// through the same block runner.
// After the table it prints the parallel Pearson rate as a share of that floor, each case's
// speed-up over one thread, the thread count, the CPU and the machine's load before and after.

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
#include "bootstrap/autocorrelation.h"
#include "bootstrap/bootstrap_correlation.h"
#include "bootstrap/descriptives.h"
#include "bootstrap_block.h"
#include "core/block_runner.h"
#include "core/module1.h"
#include "core/run_progress.h"
#include "correlation_pairs.h"
#include "rate_reporter.h"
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

void floorCase(benchmark::State& state, Integer length) {
    useThreads(allThreads);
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
    Integer floorLength = 0;  // the Pearson cases: the floor at this N runs just before them
};

std::vector<PairedCase> pairedCases() {
    std::vector<PairedCase> cases;
    for (const Integer length : {20, 200}) {
        cases.push_back({"Pearson/N:" + std::to_string(length),
                         [length](benchmark::State& state, int threads) {
                             testCase(state, SimulationStatistic::PearsonR, length, pearsonSeries,
                                      threads);
                         },
                         length});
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

std::string floorName(const std::string& length) {
    return "Floor/N:" + length + "/threads:all";
}

void registerCase(const std::string& name, std::function<void(benchmark::State&)> run) {
    benchmark::RegisterBenchmark(name.c_str(), std::move(run))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void registerCases(const std::vector<PairedCase>& cases) {
    for (const PairedCase& paired : cases) {
        if (const Integer length = paired.floorLength; length > 0) {
            registerCase(floorName(std::to_string(length)),
                         [length](benchmark::State& state) { floorCase(state, length); });
        }
        for (const int threads : {allThreads, 1}) {
            registerCase(
                paired.name + "/" + threadsName(threads),
                [run = paired.run, threads](benchmark::State& state) { run(state, threads); });
        }
    }
}

// A field of the first processor in /proc/cpuinfo.
std::string cpuInfo(const std::string& key) {
    std::ifstream file("/proc/cpuinfo");
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t colon = line.find(':');
        if (line.rfind(key, 0) == 0 && colon != std::string::npos &&
            line.find_last_not_of(" \t", colon - 1) + 1 == key.size()) {
            return line.substr(std::min(line.size(), colon + 2));
        }
    }
    return "unknown";
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string line;
    return std::getline(file, line) ? line : "unknown";
}

// The rate of a case, 0 when the filter left it out.
double rateOf(const RateReporter& reporter, const std::string& name) {
    const auto found = reporter.rates.find(name + "/real_time");
    return found != reporter.rates.end() ? found->second : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string loadBefore = loadAverage();
    const std::vector<PairedCase> cases = pairedCases();
    registerCases(cases);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string loadAfter = loadAverage();

    std::printf("\nParallel Pearson rate as a share of the all-thread floor (target >= 0.70):\n");
    for (const std::string length : {"20", "200"}) {
        const double floor = rateOf(reporter, floorName(length));
        const double pearson = rateOf(reporter, "Pearson/N:" + length + "/threads:all");
        if (floor > 0 && pearson > 0) {
            std::printf("  N = %-3s %5.2f\n", length.c_str(), pearson / floor);
        }
    }
    std::printf("Speed-up of all threads over one:\n");
    for (const PairedCase& paired : cases) {
        const double all = rateOf(reporter, paired.name + "/threads:all");
        const double one = rateOf(reporter, paired.name + "/threads:1");
        if (all > 0 && one > 0) {
            std::printf("  %-28s %5.2f\n", paired.name.c_str(), all / one);
        }
    }
    std::printf("Threads (all): %d\n", allThreads);
    std::printf("CPU: %s (family %s, model %s)\n", cpuInfo("model name").c_str(),
                cpuInfo("cpu family").c_str(), cpuInfo("model").c_str());
    std::printf("Load (/proc/loadavg) before: %s\n", loadBefore.c_str());
    std::printf("Load (/proc/loadavg) after:  %s\n", loadAfter.c_str());
    benchmark::Shutdown();
    return 0;
}
