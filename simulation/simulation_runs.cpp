/*
 * Wraps the engine's Pearson, Spearman and partial-correlation runs in a progress window and
 * report output, and keeps one replaceable function slot per statistic that the dialog calls
 * through.
 */
#include "simulation/simulation_runs.h"

#include "core/module1.h"
#include "shell/run_helper.h"
#include "shell/stats.h"
#include "shell/warning.h"
#include "simulation/simulation_report.h"

namespace Module1 {

namespace {

using simulation::SimulationOptions;
using simulation::SimulationStatistic;

const QString runningSimulationModels = QStringLiteral("Running Simulation Models");

// prog shows from the start of the run until the report is appended; a cancel closes it at once
// and leaves the output window as it was.
void runCorrelationTest(SimulationOptions options, SimulationStatistic statistic) {
    // The statistic is set on this copy, so the engine and the report read the same choice
    // whatever the caller passed.
    options.statistic = statistic;
    RunHelper progress(runningSimulationModels, options.numSimulations,
                       UpdateRule::EveryTenthAndLast);
    const simulation::SimulationResult result = simulation::runSimulationTest(options, progress);
    // Returning without close relies on the cancel having closed the window already.
    if (!result.completed) {
        return;
    }
    appendReport(simulation::simulationReport(options, result));
    // The window stays up while the report is built and appended.
    progress.close();
}

}  // namespace

void simtest2(const SimulationOptions& options) {
    runCorrelationTest(options, SimulationStatistic::PearsonR);
}

void runsimtest(const SimulationOptions& options) {
    runCorrelationTest(options, SimulationStatistic::SpearmanRho);
}

void runpartialcorr(const SimulationOptions& options) {
    SimulationOptions chosen = options;
    chosen.statistic = SimulationStatistic::PartialCorrelation;
    RunHelper progress(runningSimulationModels, chosen.numSimulations,
                       UpdateRule::EveryTenthAndLast);
    // The pairs as the grid holds them now, whatever the dialog loaded.
    loadvectors();
    // n is the count of complete pairs that loadvectors left; the engine later sets n to the
    // simulated length.
    if (n < 2) {
        // The progress window is already showing, so it is closed before the warning.
        progress.close();
        warning::notice("Not enough data to run these analyses.");
        return;
    }
    const simulation::PartialCorrelationResult result =
        simulation::runPartialCorrelationTest(chosen, progress);
    if (!result.completed) {
        return;
    }
    appendReport(simulation::partialCorrelationReport(chosen, result));
    progress.close();
}

SimulationRun& simulationRun(SimulationStatistic statistic) {
    // The slots are static, so the returned reference stays valid and an assignment through it
    // replaces the run for every later call.
    static SimulationRun pearson = simtest2;
    static SimulationRun spearman = runsimtest;
    static SimulationRun partial = runpartialcorr;
    switch (statistic) {
        case SimulationStatistic::SpearmanRho:
            return spearman;
        case SimulationStatistic::PartialCorrelation:
            return partial;
        // This case breaks out instead of returning, so it and any value outside the named cases
        // fall through to pearson.
        case SimulationStatistic::PearsonR:
            break;
    }
    return pearson;
}

}  // namespace Module1
