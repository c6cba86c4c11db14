#pragma once
// What the benchmarks of analysis runs through the windows share: dropping the windows a run left,
// and the run through prog timed against the engine alone.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <chrono>

#include "core/module1.h"
#include "paired_ratio.h"
#include "shell/stats.h"

// Closes the output window (its text saved, so nothing asks) and deletes closed windows, so every
// run appends to a new one.
inline void dropWindows() {
    if (stats* window = stats::existing()) {
        Module1::outputsaved = true;
        window->PushButton3_Action();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Times engineRun and windowRun in turn, each followed by dropping the windows, and sets the
// counter overhead_pct to the median extra time of the window run, in per cent.
template <class EngineRun, class WindowRun>
void reportProgOverhead(benchmark::State& state, EngineRun engineRun, WindowRun windowRun) {
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto& run) {
        const auto start = Clock::now();
        run();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        dropWindows();
        return seconds;
    };
    const PairedRatio ratio = pairedRatio(
        state, [&] { return timed(engineRun); }, [&] { return timed(windowRun); });
    state.counters["overhead_pct"] = 100.0 * (ratio.median - 1.0);
}
