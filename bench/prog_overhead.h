#pragma once
// What the benchmarks of analysis runs through the windows share: dropping the windows a run left,
// a clean register state for engine loops, and the run through prog timed against the engine alone.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <chrono>

#include "core/module1.h"
#include "paired_ratio.h"
#include "shell/run_helper.h"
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

// Starts an engine loop in the register state the run helper leaves, whatever window code ran
// before it in this program, so that it and what it is compared with start alike.
inline void startClean() {
    clearUpperVectorState();
}

// Times engineRun and windowRun in turn, each followed by dropping the windows, and reports the
// median extra time of the window run in per cent and in milliseconds. Each run starts with the
// vector registers as the run helper leaves them, so the engine alone is not slowed by what the
// windows' code left dirty before it.
template <class EngineRun, class WindowRun>
void reportProgOverhead(benchmark::State& state, EngineRun engineRun, WindowRun windowRun) {
    using Clock = std::chrono::steady_clock;
    const auto timed = [](auto& run) {
        startClean();
        const auto start = Clock::now();
        run();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        dropWindows();
        return seconds;
    };
    const PairedRatio ratio = pairedRatio(
        state, [&] { return timed(engineRun); }, [&] { return timed(windowRun); });
    reportOverhead(state, ratio);
}
