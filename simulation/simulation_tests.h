#pragma once
// The three simulation modelling tests of a phase effect: the observed statistic of each chosen
// predictor against the same statistic of simulated series of the two-phase model, tallied over
// the thresholds 0.00..1.00. The engine computes; the windows show progress and write the report.
//
// Inputs besides the options are the module properties as the simulation model dialog leaves
// them: the model (n1, n2, intercepts, slopes, progautocorr1/2, simulag1/2, errmean, errstd), the
// complete pairs (v1, v2 and their count n, by loadvectors) and the design vectors (by
// loadsimulationvectors). Nothing of a run is kept between runs, and no store grows with the
// number of simulations.

#include <array>
#include <cmath>
#include <string>

#include "core/module1.h"
#include "core/run_progress.h"
#include "simulation/threshold_counts.h"

namespace simulation {

enum class SimulationStatistic {
    PearsonR,            // "Pearson R", with the last-data-point test
    SpearmanRho,         // "Spearman Rho"
    PartialCorrelation,  // "Partial Correlation"
};

// The simulation model dialog's choices, read once when OK starts the run.
struct SimulationOptions {
    SimulationStatistic statistic = SimulationStatistic::PearsonR;
    Integer numSimulations = 5000;        // "Number of simulations:"; below 1 runs no replicate
    bool usePhaseVector = false;          // "Use PHASE vector"
    bool testLevelChange = true;          // "Test for level change"
    bool testSlopeChange = true;          // "Test for slope change"
    bool testAllSlopeVectors = false;     // "Test all slope vectors"
    bool showSignificanceTables = false;  // "Show significance table(s)": the report's alone
    bool testLastDataPoint = true;        // "Test last data point": the report's alone
};

// Predictor slots of the Pearson and Spearman tests.
inline constexpr int slotCount = 7;
inline constexpr int phaseColumnSlot = 0;  // v2, the phase column of the data
inline constexpr int levelSlot = 1;        // levelvector
// Slot k + 1 holds slope vector k (k = 1..5); slot 2, s1vector, is also "Test for slope change".
inline constexpr int firstSlopeSlot = 2;

// Which slots the options make active: 0 by "Use PHASE vector", 1 by "Test for level change",
// 2 by "Test for slope change" or "Test all slope vectors", 3..6 by "Test all slope vectors".
std::array<bool, slotCount> activeSlots(const SimulationOptions& options);

struct SlotResult {
    bool active = false;
    double observed = 0;     // the observed statistic, signed; 0 in a slot that is not active
    ThresholdCounts counts;  // the simulated statistics' tally; empty in a slot not active
    std::string pValueText;  // "" in a slot that is not active
};

// The last-data-point test of the Pearson test.
struct LastPointResult {
    // Sum of the observed values that exist in the phase (indices up to the pairs) over n1, and
    // over n2, whatever the number of terms; NaN for a phase of size 0.
    double phaseAMean = 0;
    double phaseBMean = 0;
    // (last observed value - mean) / sample standard deviation (n - 1); NaN without spread.
    double lastPointZ = 0;
    // Replicates whose finite last simulated value lies strictly farther from 0 than lastPointZ;
    // the non-finite ones are left out of the count and of finite.
    Integer lastPointExceed = 0;
    Integer finite = 0;
    // lastPointExceed / finite, and n2 times that capped at 0.999999; NaN when lastPointZ is not
    // finite, no last value was, or n2 is 0.
    double p = 0;
    double correctedP = 0;
};

struct SimulationResult {
    bool completed = false;  // false: cancelled through the progress, nothing to report
    Integer validN = 0;      // the complete pairs, n before the run ("Valid N-Size of sample")
    Integer numSimulations = 0;
    // Not named slots: that is a keyword macro wherever a Qt header comes first.
    std::array<SlotResult, slotCount> slotResults;
    LastPointResult lastPoint;  // Pearson only; left at its initial values by Spearman
};

// The Pearson (options.statistic PearsonR) or Spearman (SpearmanRho) test. The observed pass runs
// over the complete pairs 1..n by pearsonr or getranks and spearmanFromRanks, and writes
// prefabvector element 0, the phase column's display text; then n becomes n1 + n2, the length of
// every simulated series, and stays so. The replicates run through the block runner
// (core/block_runner.h), in storage of their own, and report their count to progress, whose false
// answer ends the run, not completed. The fixed predictors are ranked once.
SimulationResult runSimulationTest(const SimulationOptions& options, RunProgress& progress);

// The partial correlation of the series (x) with a phase predictor (y) controlling for time (z,
// s4vector).
struct PartialCorrelationResult {
    bool completed = false;
    Integer validN = 0;
    Integer numSimulations = 0;
    bool usePhaseVector = false;  // y of the simulated series: v2 when true, else levelvector
    // The observed correlations over the complete pairs; y is the phase column v2 whatever
    // usePhaseVector says.
    double rxy = 0;
    double rxz = 0;
    double ryz = 0;
    double observedPartial = 0;
    ThresholdCounts sigtally;
    std::string pValueText;
};

// The partial-correlation test. The caller reloads the pairs (loadvectors) and refuses fewer
// than two before it calls. Leaves n at n1 + n2.
PartialCorrelationResult runPartialCorrelationTest(const SimulationOptions& options,
                                                   RunProgress& progress);

}  // namespace simulation

namespace Module1 {

// The first-order partial correlation of x and y controlling for z:
// (rxy - rxz ryz) / sqrt((1 - rxz^2)(1 - ryz^2)). Unguarded: rxz or ryz of +-1 give 0/0 or +-Inf.
inline double partialcorr(double rxy, double rxz, double ryz) {
    return (rxy - rxz * ryz) / std::sqrt((1 - rxz * rxz) * (1 - ryz * ryz));
}

}  // namespace Module1
