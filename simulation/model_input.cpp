#include "simulation/model_input.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/number_text.h"

namespace simulation {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool startsWithNoCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c =
            text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != word[i]) {
            return false;
        }
    }
    return true;
}

// A whole number from low to high, read as the text shows it.
bool wholeNumberIn(const std::string& text, double low, double high) {
    if (!readsBackAsShown(text)) {
        return false;
    }
    const double value = val(text);
    return value >= low && value <= high && std::floor(value) == value;
}

}  // namespace

bool readsBackAsShown(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ') {
        ++start;
    }
    if (start < text.size() && (text[start] == '+' || text[start] == '-')) {
        ++start;
    }
    const std::string_view rest = text.substr(start);
    // The default conversion's texts of non-finite numbers.
    if (startsWithNoCase(rest, "nan") || startsWithNoCase(rest, "inf")) {
        return false;
    }
    if (val(text) != 0) {
        return true;
    }
    // It reads 0: a zero, no number at all, or a number outside a Double's range. Which way out of
    // range follows from the decimal exponent of its first significant digit.
    std::size_t i = 0;
    Integer integerDigits = 0;  // significant digits before the point
    while (i < rest.size() && isDigit(rest[i])) {
        if (integerDigits > 0 || rest[i] != '0') {
            ++integerDigits;
        }
        ++i;
    }
    bool significant = integerDigits > 0;
    Integer leadingExponent = integerDigits - 1;
    if (i < rest.size() && rest[i] == '.') {
        ++i;
        Integer zeros = 0;
        while (i < rest.size() && isDigit(rest[i])) {
            if (!significant) {
                if (rest[i] == '0') {
                    ++zeros;
                } else {
                    significant = true;
                    leadingExponent = -(zeros + 1);
                }
            }
            ++i;
        }
    }
    if (!significant) {
        return true;
    }
    if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
        std::size_t j = i + 1;
        const bool negative = j < rest.size() && rest[j] == '-';
        if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) {
            ++j;
        }
        Integer exponent = 0;
        while (j < rest.size() && isDigit(rest[j])) {
            // Far beyond a Double's range either way; capped so the sum cannot overflow.
            exponent = std::min<Integer>(exponent * 10 + (rest[j] - '0'), 1'000'000);
            ++j;
        }
        leadingExponent += negative ? -exponent : exponent;
    }
    // Below 1 in magnitude it was too small, and 0 is the nearest Double.
    return leadingExponent < 0;
}

std::string modelTextsRefusal(const ModelTexts& texts) {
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
    return "";
}

SimulationModel modelFromTexts(const ModelTexts& texts) {
    SimulationModel model;
    model.n1 = toInteger(val(texts.n1));
    model.n2 = toInteger(val(texts.n2));
    model.intercept1 = val(texts.intercept1);
    model.intercept2 = val(texts.intercept2);
    model.slope1 = val(texts.slope1);
    model.slope2 = val(texts.slope2);
    model.progautocorr1 = val(texts.progautocorr1);
    model.progautocorr2 = val(texts.progautocorr2);
    model.simulag1 = val(texts.simulag1);
    model.simulag2 = val(texts.simulag2);
    model.errmean = val(texts.errmean);
    model.errstd = val(texts.errstd);
    return model;
}

}  // namespace simulation
