#pragma once
// The report texts of the three simulation tests, built whole from a completed run and handed to
// appendReport. Every line ends with Module1::cps. The model is read from the module properties
// the simulation model dialog stored; the choices from the same options the run was given.

#include <string>

#include "simulation/simulation_tests.h"

namespace simulation {

// The Pearson or Spearman report (by options.statistic): heading, model description block, for
// Pearson the phase means and last point's z-score and, when chosen, the last-data-point p, then
// one section per chosen predictor with its optional significance table, and the closing rule.
// A non-finite value prints as the number conversions write it ("NaN", "Inf").
std::string simulationReport(const SimulationOptions& options, const SimulationResult& result);

// The partial-correlation report: heading, model description block, the predictor, the three
// correlations, the partial correlation with its p, the optional significance table and the
// closing rule. The predictor line follows result.usePhaseVector, the run's own reading.
std::string partialCorrelationReport(const SimulationOptions& options,
                                     const PartialCorrelationResult& result);

}  // namespace simulation
