// The run helper's overhead: 100,000 iterations of about one microsecond of work each (about one
// simulated series of 20 points), bare and through the helper on the real progress window.
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cmath>

#include "core/random.h"
#include "paired_ratio.h"
#include "shell/run_helper.h"

namespace {

constexpr std::int64_t kIterations = 100000;

// About a microsecond of floating-point work, what one simulated series of 20 points costs: 140
// steps of an autoregressive series with a logarithm and a root per step.
double simulatedSeries() {
    double e = 0;
    double sum = 0;
    for (int t = 0; t < 140; ++t) {
        e = 0.4 * e + std::sqrt(-2.0 * std::log(1.0 - uniformRandom())) - 1.25;
        sum += e * e;
    }
    return sum;
}

// Starts in the register state the helper leaves after each poll, as the loop it is compared with.
double bareLoop() {
    clearUpperVectorState();
    double total = 0;
    for (std::int64_t i = 1; i <= kIterations; ++i) {
        total += simulatedSeries();
    }
    return total;
}

double helperLoop() {
    RunHelper run("Running Simulation Models", kIterations, UpdateRule::EveryTenthAndLast);
    double total = 0;
    for (std::int64_t i = 1; i <= kIterations; ++i) {
        total += simulatedSeries();
        if (!run.iteration(i)) {
            break;
        }
    }
    return total;
}

// Closed windows are deleted later; without an event loop here, now.
void dropClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_BareLoop(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(bareLoop());
    }
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunHelperLoop(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(helperLoop());
        dropClosedWindows();
    }
}
BENCHMARK(BM_RunHelperLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fixed cost of one run: prog built, shown, given its texts, closed and discarded.
void BM_RunHelperEmptyRun(benchmark::State& state) {
    for (auto _ : state) {
        RunHelper run("Running Simulation Models", 1, UpdateRule::EveryIteration);
        benchmark::DoNotOptimize(run.iteration(1));
        run.close();
        dropClosedWindows();
    }
}
BENCHMARK(BM_RunHelperEmptyRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The helper loop against the bare loop, as a median of paired ratios.
void BM_RunHelperOverhead(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto&& loop) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(loop());
        dropClosedWindows();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    const PairedRatio ratio = pairedRatio(
        state, [&] { return timed(bareLoop); }, [&] { return timed(helperLoop); });
    reportOverhead(state, ratio);
    state.counters["work_us_per_iteration"] =
        1e6 * ratio.bareSeconds / (static_cast<double>(ratio.pairs) * kIterations);
}
BENCHMARK(BM_RunHelperOverhead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

}  // namespace
