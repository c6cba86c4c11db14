#pragma once
// Conversions between numbers and text, the same in every window and report.

#include <cstdint>
#include <string>
#include <string_view>

// What a text held, as the text-to-number conversion reads it.
enum class NumberHeld {
    number,      // a number it reads as shown; one too small for a Double reads 0, its nearest
    noNumber,    // no number at all, like the empty text: reads 0 as it should
    outOfRange,  // a number beyond the largest Double, read as 0
    nonFinite,   // the text of a non-finite number ("NaN", "Inf", "-Inf"), read as 0
};

struct NumberReading {
    double value = 0;
    NumberHeld held = NumberHeld::noNumber;
};

// Text to number, and what the text held: leading spaces, then the longest prefix that is a
// decimal number (sign, digits, one point, optional exponent), read in the C locale and correctly
// rounded. Anything else, the empty text and any value that would not be finite read 0.
NumberReading readNumber(std::string_view text);

// The value alone.
double val(std::string_view text);

// Whether val reads the text as the number it shows: not for the text of a non-finite number nor
// of a number too large for a Double, which both read 0.
bool readsBackAsShown(std::string_view text);

// Whether the text reads back as shown as a whole number from low to high.
bool wholeNumberIn(std::string_view text, double low, double high);

// Whether the value lies within the 64-bit range, so that toInteger truncates it.
bool fitsInteger(double value);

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
