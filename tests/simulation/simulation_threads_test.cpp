// A simulation test's whole report depends on the generator's state and the options, never on the
// number of threads its replicates ran on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/block_runner.h"
#include "core/module1.h"
#include "core/random.h"
#include "simulation/simulation_report.h"
#include "simulation/simulation_tests.h"
#include "simulation_fixture.h"
#include "thread_count.h"

namespace {

using simulation::SimulationOptions;
using simulation::SimulationStatistic;

// An autocorrelated model with a level and a slope change, and data that are no exact fit of it.
void storeFixture() {
    Module1::reset();
    simulation::SimulationModel model = simulation_test::nullModel(8, 10);
    model.intercept1 = 0.2;
    model.intercept2 = 0.9;
    model.slope2 = 0.1;
    model.progautocorr1 = 0.4;
    model.progautocorr2 = 0.3;
    simulation_test::storeModelAndDesign(model);
    simulation_test::storePairs(
        {0.1, 0.7, -0.3, 0.4, 0.2, 1.1, 0.5, 0.3, 1.4, 0.9, 1.8, 1.2, 2.0, 1.5, 2.4, 1.7, 2.2, 2.9},
        {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
}

std::string report(SimulationStatistic statistic, Module1::Integer simulations) {
    storeFixture();
    SimulationOptions options;
    options.statistic = statistic;
    options.numSimulations = simulations;
    options.usePhaseVector = true;
    options.testAllSlopeVectors = true;
    options.showSignificanceTables = true;
    seedRandom(2026);
    NoProgress quiet;
    if (statistic == SimulationStatistic::PartialCorrelation) {
        const auto result = simulation::runPartialCorrelationTest(options, quiet);
        EXPECT_TRUE(result.completed);
        return simulation::partialCorrelationReport(options, result);
    }
    const auto result = simulation::runSimulationTest(options, quiet);
    EXPECT_TRUE(result.completed);
    return simulation::simulationReport(options, result);
}

TEST(SimulationThreads, EveryReportIsTheSameOnAnyNumberOfThreads) {
    struct Case {
        SimulationStatistic statistic;
        Module1::Integer simulations;
    };
    // Above the one-block limit by a part of a block; the largest run a dialog allows at 100,000.
    const Module1::Integer split = blockrun::oneBlockLimit + 2 * blockrun::blockSize + 321;
    for (const Case& c :
         {Case{SimulationStatistic::PearsonR, split}, Case{SimulationStatistic::SpearmanRho, split},
          Case{SimulationStatistic::PartialCorrelation, split},
          Case{SimulationStatistic::PearsonR, 100'000}}) {
        SCOPED_TRACE(c.simulations);
        std::vector<std::string> reports;
        for (const int threads : threadCountsToCompare) {
            const ScopedThreads scoped(threads);
            reports.push_back(report(c.statistic, c.simulations));
        }
        for (std::size_t k = 1; k < reports.size(); ++k) {
            EXPECT_EQ(reports[k], reports[0]) << threadCountsToCompare[k] << " threads";
        }
    }
}

}  // namespace
