#pragma once
// The simulation model as the simulation model dialog's fields give it, and the check that the
// engine can hold it before anything is stored.

#include <string>

#include "core/module1.h"
#include "simulation/simulation_model.h"

namespace simulation {

// The texts of the twelve model fields and of "Number of simulations:", as they stand when OK is
// pressed.
struct ModelTexts {
    std::string n1;  // PHASE-A "N-Size"
    std::string n2;  // PHASE-B "N-Size"
    std::string intercept1;
    std::string intercept2;
    std::string slope1;
    std::string slope2;
    std::string progautocorr1;  // PHASE-A "Autocorr:"
    std::string progautocorr2;
    std::string simulag1;  // PHASE-A "Lag:"
    std::string simulag2;
    std::string errmean;
    std::string errstd;
    std::string numSimulations;
};

// The most simulations a run takes: ten million keeps the longest run within minutes.
inline constexpr Integer maxSimulations = 10'000'000;

// The message refusing the first field, in the order the model is stored, that the engine cannot
// hold; "" when every field fits. N-sizes are whole numbers from 0 with a sum of at most 205, lags
// whole numbers from 0 (a lag at or above its phase's size means no autoregressive step), the
// number of simulations a whole number from 0 to maxSimulations, and every field's text reads back
// as the number it shows.
std::string modelTextsRefusal(const ModelTexts& texts);

// The model by the text-to-number conversion (empty text reads 0), n1 and n2 truncated toward
// zero.
SimulationModel modelFromTexts(const ModelTexts& texts);

}  // namespace simulation
