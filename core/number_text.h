#pragma once
// Conversions between numbers and text, the same in every window and report.

#include <cstdint>
#include <string>
#include <string_view>

// Text to number: leading spaces, then the longest prefix that is a decimal number (sign, digits,
// one point, optional exponent), read in the C locale and correctly rounded. Anything else, the
// empty text and any value that would not be finite read 0.
double val(std::string_view text);

// Double to Integer: truncates toward zero; NaN, infinities and values outside the 64-bit range
// give the lowest Integer.
std::int64_t toInteger(double value);

// Default number-to-text conversion. Whole values below 1e15 in magnitude print as integers;
// other finite values as C's %.7g ("0.7311224", "1.5e-07"); -0 prints "0"; NaN "NaN";
// infinities "Inf" and "-Inf".
std::string str(double value);
std::string str(std::int64_t value);
inline std::string str(int value) {
    return str(static_cast<std::int64_t>(value));
}

// Format-mask conversion: "#" a digit shown when significant, "0" a digit always shown, "." the
// decimal point, a leading "+" shows the sign always. Rounds half away from zero on the shortest
// decimal text that reads back to the same value. Non-finite values print as str() does.
std::string format(double value, std::string_view mask);
