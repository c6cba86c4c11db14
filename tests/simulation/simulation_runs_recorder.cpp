/*
 * Swaps the three entries of Module1::simulationRun for lambdas that append the run's name and
 * options to a function-local static list and then call the duringRun hook if one is set. restore
 * puts Module1::simtest2, runsimtest and runpartialcorr back. Both first clear the list and the
 * hook, so nothing passes from one test to the next.
 */
#include "simulation_runs_recorder.h"

namespace runs_recorder {

std::vector<Call>& calls() {
    // Function-local static: built on first use and kept across tests until reset or restore
    // clears it.
    static std::vector<Call> recorded;
    return recorded;
}

std::function<void()>& duringRun() {
    static std::function<void()> hook;
    return hook;
}

namespace {
void record(const char* run, const simulation::SimulationOptions& options) {
    calls().push_back({run, options});
    // The hook runs after the call is recorded, so it already sees this call in calls().
    if (duringRun()) {
        duringRun()();
    }
}
}  // namespace

void reset() {
    calls().clear();
    duringRun() = {};
    using simulation::SimulationStatistic;
    Module1::simulationRun(SimulationStatistic::PearsonR) = [](const auto& options) {
        record("simtest2", options);
    };
    Module1::simulationRun(SimulationStatistic::SpearmanRho) = [](const auto& options) {
        record("runsimtest", options);
    };
    Module1::simulationRun(SimulationStatistic::PartialCorrelation) = [](const auto& options) {
        record("runpartialcorr", options);
    };
}

void restore() {
    calls().clear();
    duringRun() = {};
    using simulation::SimulationStatistic;
    Module1::simulationRun(SimulationStatistic::PearsonR) = Module1::simtest2;
    Module1::simulationRun(SimulationStatistic::SpearmanRho) = Module1::runsimtest;
    Module1::simulationRun(SimulationStatistic::PartialCorrelation) = Module1::runpartialcorr;
}

}  // namespace runs_recorder
