/*
 * Copies the model between a SimulationModel value and the Module1 properties field by field, in
 * both directions, and checks whether the series engine can hold it.
 */
#include "simulation/simulation_model.h"

#include <cmath>

namespace simulation {

SimulationModel storedModel() {
    using namespace Module1;
    return {n1,       n2,       intercept1,    intercept2,
            slope1,   slope2,   progautocorr1, progautocorr2,
            simulag1, simulag2, errmean,       errstd};
}

namespace {

bool lagFits(double lag) {
    return std::isfinite(lag) && lag >= 0;
}

}  // namespace

bool modelFits(const SimulationModel& model) {
    // n1 is bounded first, so maxSimulatedPoints - n1 cannot go below 0; comparing n2 with that
    // difference keeps the sum bound without adding the two sizes.
    return model.n1 >= 0 && model.n2 >= 0 && model.n1 <= maxSimulatedPoints &&
           model.n2 <= maxSimulatedPoints - model.n1 && lagFits(model.simulag1) &&
           lagFits(model.simulag2);
}

void storeModel(const SimulationModel& model) {
    Module1::n1 = model.n1;
    Module1::n2 = model.n2;
    Module1::intercept1 = model.intercept1;
    Module1::intercept2 = model.intercept2;
    Module1::slope1 = model.slope1;
    Module1::slope2 = model.slope2;
    Module1::progautocorr1 = model.progautocorr1;
    Module1::progautocorr2 = model.progautocorr2;
    Module1::simulag1 = model.simulag1;
    Module1::simulag2 = model.simulag2;
    Module1::errmean = model.errmean;
    Module1::errstd = model.errstd;
}

}  // namespace simulation
