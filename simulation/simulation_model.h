#pragma once
// The two-phase model that the simulation tests simulate, and the sizes the engine can hold.

#include "core/module1.h"

namespace simulation {

using Module1::Integer;

// Phase A is t = 1..n1, phase B t = n1 + 1..n1 + n2; t is the absolute time index throughout.
struct SimulationModel {
    Integer n1 = 0;
    Integer n2 = 0;
    double intercept1 = 0;
    double intercept2 = 0;
    double slope1 = 0;
    double slope2 = 0;
    double progautocorr1 = 0;  // autoregressive coefficient of phase A's errors
    double progautocorr2 = 0;
    double simulag1 = 0;  // its lag, a whole number of 0 or more
    double simulag2 = 0;
    double errmean = 0;  // mean and standard deviation of every normal draw
    double errstd = 0;
};

// The model as the simulation model dialog stored it in the module properties.
SimulationModel storedModel();
// Stores a model into the module properties that the tests read.
void storeModel(const SimulationModel& model);

// A simulated series fills indices 1..n1 + n2 of a series vector, so it holds at most this many.
inline constexpr Integer maxSimulatedPoints = Module1::vectorbound;

// Whether the engine can hold the model: phase sizes of 0 or more with n1 + n2 at most
// maxSimulatedPoints, and lags that are finite and not negative. Everything else in the model may
// be any value: a non-finite draw only makes statistics non-finite.
bool modelFits(const SimulationModel& model);

}  // namespace simulation
