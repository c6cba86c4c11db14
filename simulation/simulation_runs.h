#pragma once
// The three simulation tests as the simulation model dialog starts them: each shows the progress
// window, runs the engine with the dialog's choices, and appends its report to the output window
// unless the user cancelled.

#include "simulation/simulation_tests.h"

namespace Module1 {

// The Pearson test with the last-data-point test.
void simtest2(const simulation::SimulationOptions& options);
// The Spearman test.
void runsimtest(const simulation::SimulationOptions& options);
// The partial-correlation test; refuses fewer than two complete pairs.
void runpartialcorr(const simulation::SimulationOptions& options);

// The run the model dialog starts for a statistic: simtest2, runsimtest or runpartialcorr. Tests of
// the dialog put recorders in their place.
using SimulationRun = void (*)(const simulation::SimulationOptions&);
SimulationRun& simulationRun(simulation::SimulationStatistic statistic);

}  // namespace Module1
