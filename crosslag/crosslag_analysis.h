#pragma once
// The cross-lag analysis: the correlations of the two grid columns over their complete pairs at
// the lags -K..K, each with a one-sided p from simulated pairs of independent series, and its
// report. The engine computes; the window shows progress and appends the report.

#include <string>
#include <vector>

#include "core/run_progress.h"
#include "crosslag/cross_correlation.h"
#include "crosslag/null_model.h"

namespace crosslag {

// The most simulations a run takes: the slowest run of that many stays within minutes.
inline constexpr Integer maxSimulations = 1'000'000;

// The dialog's choices, read once when OK starts the run.
struct CrossLagOptions {
    NullModel model;                // both series' models, K and the method
    Integer numSimulations = 5000;  // below 1 runs no replicate
    double alpha = 0.05;            // "Nominal Alpha"
    std::string lagsText = "5";     // "Number of Lags:" as typed, for the report
    bool bonferroni = true;         // alpha over the 2K + 1 lags tested
};

// The texts of the dialog's fields that the run reads, as they stand when OK is pressed.
struct OptionTexts {
    std::string length;  // DV1 "N-Size"
    std::string intercept1;
    std::string slope1;
    std::string autocorr1;
    std::string mean1;
    std::string sd1;
    std::string intercept2;
    std::string slope2;
    std::string autocorr2;
    std::string mean2;
    std::string sd2;
    std::string numSimulations;
    std::string lags;
    std::string alpha;
};

// The message refusing the first field, in the dialog's order, that the run cannot take; "" when
// every field fits. "N-Size" is a whole number from 0 to 205, the number of simulations one from
// 0 to maxSimulations, K a number of 0 or more that truncates to at most maxLags, and every model
// field and the alpha read back as the number shown.
std::string optionTextsRefusal(const OptionTexts& texts);

// The options by the text-to-number conversion (empty text reads 0), counts truncated toward zero.
CrossLagOptions optionsFromTexts(const OptionTexts& texts, bool bonferroni, bool spearman);

struct CrossLagResult {
    bool completed = false;  // false: cancelled through the progress, nothing to report
    Integer validN = 0;      // the complete pairs
    LaggedCorrelations observed;
    ExceedTally tally;
};

// p of lag index j: the counting replicates over the replicates with a finite correlation at that
// lag; NaN when the observed correlation is not finite or no replicate's was.
double lagP(const CrossLagResult& result, std::size_t j);

// The run over the complete pairs v1, v2 (1..n, as loadvectors left them): the observed
// correlations, then the replicates 1..numSimulations with the process's generator through
// blockrun::runReplicates (split over threads when large), which asks progress.iteration about the
// replicates done; a false answer ends the run, not completed. Module1::rr receives the
// correlations of the run's last replicate, on the calling thread; n is not changed.
CrossLagResult runCrossLag(const CrossLagOptions& options, RunProgress& progress);

// The report of a completed run: its heading, then one line per lag with a finite correlation
// below 1.0001 in magnitude, from lag -K up, each with its p and bar ("O" marks when significant).
std::string crossLagReport(const CrossLagOptions& options, const CrossLagResult& result);

}  // namespace crosslag

namespace Module1 {

// One replicate of the null model with the process's generator: rr(1..2K + 1) receives its
// correlations at the lags -K..K; nothing else changes.
void simmodelmethod(const crosslag::NullModel& model);

}  // namespace Module1
