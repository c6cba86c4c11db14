/*
 * Turns each phase's lag into the first time index of its autoregressive step and the distance
 * back to the lagged error, once per generator, so the per-point loop in simulatePhase only
 * compares and subtracts integers.
 */
#include "simulation/simulated_series.h"

#include <algorithm>

#include "core/precondition.h"

namespace simulation {

namespace {

// A lag past every series takes no step; capping it keeps the conversions in range.
constexpr double lagCap = static_cast<double>(maxSimulatedPoints + 1);

Integer lagStart(double lag) {
    // Lag 2 gives floor(2) + 1 = 3, so the step starts at the phase's third point.
    return static_cast<Integer>(std::floor(std::min(lag, lagCap))) + 1;
}

Integer lagOffset(double lag) {
    return static_cast<Integer>(std::ceil(std::min(lag, lagCap)));
}

}  // namespace

SeriesGenerator::SeriesGenerator(const SimulationModel& model)
    : model_(model),
      length_(model.n1 + model.n2),
      startA_(0),
      offsetA_(0),
      startB_(0),
      offsetB_(0) {
    requirePrecondition(modelFits(model),
                        "model outside 0 <= n1, n2, n1 + n2 <= 205 and finite lags >= 0");
    startA_ = lagStart(model.simulag1);
    offsetA_ = lagOffset(model.simulag1);
    // Phase B's start is absolute: with n1 = 10 and lag 2, its first step is at t = 13.
    startB_ = model.n1 + lagStart(model.simulag2);
    offsetB_ = lagOffset(model.simulag2);
}

}  // namespace simulation
