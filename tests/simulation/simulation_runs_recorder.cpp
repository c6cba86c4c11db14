#include "simulation_runs_recorder.h"

namespace runs_recorder {

std::vector<Call>& calls() {
    static std::vector<Call> recorded;
    return recorded;
}

std::function<void()>& duringRun() {
    static std::function<void()> hook;
    return hook;
}

void reset() {
    calls().clear();
    duringRun() = {};
}

}  // namespace runs_recorder

namespace {
void record(const char* run, const simulation::SimulationOptions& options) {
    runs_recorder::calls().push_back({run, options});
    if (runs_recorder::duringRun()) {
        runs_recorder::duringRun()();
    }
}
}  // namespace

namespace Module1 {

void simtest2(const simulation::SimulationOptions& options) {
    record("simtest2", options);
}

void runsimtest(const simulation::SimulationOptions& options) {
    record("runsimtest", options);
}

void runpartialcorr(const simulation::SimulationOptions& options) {
    record("runpartialcorr", options);
}

}  // namespace Module1
