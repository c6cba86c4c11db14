/*
 * Checks the model dialog's texts field by field against what the engine holds, and converts
 * accepted texts into a SimulationModel. The dialog calls modelFromTexts only after
 * modelTextsRefusal has returned "", so the conversions only ever meet whole, in-range sizes and
 * lags.
 */
#include "simulation/model_input.h"

#include <limits>
#include <utility>

#include "core/number_text.h"

namespace simulation {

std::string modelTextsRefusal(const ModelTexts& texts) {
    // Every check is evaluated when the array is built, but only the first failure's message is
    // returned. Example: n1 "150" and n2 "60" each pass their own check, then their sum of 210
    // fails the third.
    const double maxPoints = static_cast<double>(maxSimulatedPoints);
    // In the order the model is stored; the sum is checked once both sizes are.
    const std::pair<bool, const char*> checks[] = {
        {wholeNumberIn(texts.n1, 0, maxPoints),
         "The PHASE-A N-Size must be a whole number from 0 to 205."},
        {wholeNumberIn(texts.n2, 0, maxPoints),
         "The PHASE-B N-Size must be a whole number from 0 to 205."},
        {val(texts.n1) + val(texts.n2) <= maxPoints,
         "The PHASE-A and PHASE-B N-Sizes together cannot be greater than 205."},
        {readsBackAsShown(texts.intercept1), "The PHASE-A Intercept must be a finite number."},
        {readsBackAsShown(texts.intercept2), "The PHASE-B Intercept must be a finite number."},
        {readsBackAsShown(texts.slope1), "The PHASE-A Slope must be a finite number."},
        {readsBackAsShown(texts.slope2), "The PHASE-B Slope must be a finite number."},
        {readsBackAsShown(texts.progautocorr1), "The PHASE-A Autocorr must be a finite number."},
        {readsBackAsShown(texts.progautocorr2), "The PHASE-B Autocorr must be a finite number."},
        // A lag at or past its phase's size takes no autoregressive step, however large.
        {wholeNumberIn(texts.simulag1, 0, std::numeric_limits<double>::max()),
         "The PHASE-A Lag must be a whole number of 0 or more."},
        {wholeNumberIn(texts.simulag2, 0, std::numeric_limits<double>::max()),
         "The PHASE-B Lag must be a whole number of 0 or more."},
        {readsBackAsShown(texts.errmean), "The ERRORS Mean must be a finite number."},
        {readsBackAsShown(texts.errstd), "The ERRORS StDev must be a finite number."},
        // No simulations is a run all the same: every p reads NaN.
        {wholeNumberIn(texts.numSimulations, 0, static_cast<double>(maxSimulations)),
         "The Number of simulations must be a whole number from 0 to 10,000,000."},
    };
    for (const auto& [fits, message] : checks) {
        if (!fits) {
            return message;
        }
    }
    // The empty string is the only success signal; the dialog tests it with empty().
    return "";
}

SimulationModel modelFromTexts(const ModelTexts& texts) {
    SimulationModel model;
    // toInteger truncates, but after a passing check n1 and n2 are already whole, so nothing is
    // lost. The number of simulations is not part of the model; the dialog reads it itself.
    model.n1 = toInteger(val(texts.n1));
    model.n2 = toInteger(val(texts.n2));
    model.intercept1 = val(texts.intercept1);
    model.intercept2 = val(texts.intercept2);
    model.slope1 = val(texts.slope1);
    model.slope2 = val(texts.slope2);
    model.progautocorr1 = val(texts.progautocorr1);
    model.progautocorr2 = val(texts.progautocorr2);
    // Lags are kept as the doubles val gives, unlike n1 and n2; after a passing check they are
    // whole anyway.
    model.simulag1 = val(texts.simulag1);
    model.simulag2 = val(texts.simulag2);
    model.errmean = val(texts.errmean);
    model.errstd = val(texts.errstd);
    return model;
}

}  // namespace simulation
