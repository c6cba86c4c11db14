#pragma once
// Stands in for the three simulation test runs in the dialog's tests: each call is recorded with
// the options it was given.

#include <functional>
#include <string>
#include <vector>

#include "simulation/simulation_runs.h"

namespace runs_recorder {

struct Call {
    std::string run;  // "simtest2", "runsimtest" or "runpartialcorr"
    simulation::SimulationOptions options;
};

std::vector<Call>& calls();
// Runs inside each recorded call, as the run's own work would; empty does nothing.
std::function<void()>& duringRun();
// Clears the record and puts the recorders in place of the runs.
void reset();
// Clears the record and puts the real runs back.
void restore();

}  // namespace runs_recorder
