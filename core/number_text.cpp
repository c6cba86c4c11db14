/*
 * Converts between text and numbers the same way everywhere. readNumber finds the longest decimal
 * prefix with numberPrefix, converts it with from_chars and reports what the text held; val,
 * readsBackAsShown and wholeNumberIn all rest on that one reading. format lays a mask's digit
 * positions over the shortest round-trip decimal text and rounds on those digits.
 */
#include "core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Folds only A to Z in text to lowercase, so word must already be lowercase.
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

// The text of a non-finite number and the text of one too large both read 0 without showing 0, so
// only the two other kinds count as reading back.
bool readsBack(NumberHeld held) {
    return held == NumberHeld::number || held == NumberHeld::noNumber;
}

// The longest prefix of a text that is a decimal number.
struct NumberPrefix {
    std::size_t length = 0;  // 0: none
    // The decimal exponent of its first significant digit; which way a number outside a Double's
    // range lies follows from it.
    std::int64_t leadingExponent = 0;
};

// Scans a sign, digits, an optional point with digits and an optional exponent, tracking where the
// first nonzero digit sits. For "0.00123e5", the two zeros after the point give -3 and the
// exponent adds 5, so leadingExponent is 2, matching 123. A text of zeros alone keeps -1.
NumberPrefix numberPrefix(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    std::int64_t integerDigits = 0;  // significant digits before the point
    while (i < text.size() && isDigit(text[i])) {
        if (integerDigits > 0 || text[i] != '0') {
            ++integerDigits;
        }
        ++i;
        ++digits;
    }
    bool significant = integerDigits > 0;
    std::int64_t leadingExponent = integerDigits - 1;
    if (i < text.size() && text[i] == '.') {
        ++i;
        std::int64_t zeros = 0;
        while (i < text.size() && isDigit(text[i])) {
            if (!significant) {
                if (text[i] == '0') {
                    ++zeros;
                } else {
                    significant = true;
                    leadingExponent = -(zeros + 1);
                }
            }
            ++i;
            ++digits;
        }
    }
    // A lone sign or point has no digit and gives no prefix, so ".", "-" and "+." all yield length
    // 0.
    if (digits == 0) {
        return {};
    }
    // An exponent counts only when it has digits: "1e" reads as "1".
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        const bool negative = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            std::int64_t exponent = 0;
            while (j < text.size() && isDigit(text[j])) {
                // Far beyond a Double's range either way; capped so the sum cannot overflow.
                exponent = std::min<std::int64_t>(exponent * 10 + (text[j] - '0'), 1'000'000);
                ++j;
            }
            leadingExponent += negative ? -exponent : exponent;
            i = j;
        }
    }
    return {i, leadingExponent};
}

}  // namespace

NumberReading readNumber(std::string_view text) {
    std::size_t start = 0;
    // Only spaces are skipped, so a leading tab leaves no number prefix.
    while (start < text.size() && text[start] == ' ') {
        ++start;
    }
    text.remove_prefix(start);
    const NumberPrefix prefix = numberPrefix(text);
    std::string_view number = text.substr(0, prefix.length);
    if (number.empty()) {
        // The sign is dropped so that "-Inf", as str prints it, is recognised.
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
            text.remove_prefix(1);
        }
        // The default conversion's texts of non-finite numbers.
        const bool nonFinite = startsWithNoCase(text, "nan") || startsWithNoCase(text, "inf");
        return {0.0, nonFinite ? NumberHeld::nonFinite : NumberHeld::noNumber};
    }
    const bool negative = number.front() == '-';
    if (number.front() == '+' || number.front() == '-') {
        number.remove_prefix(1);  // from_chars takes no plus sign
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    // from_chars reports result_out_of_range for both overflow and underflow, and leadingExponent
    // tells them apart. "1e-400" has leadingExponent -400 and reads as number 0, while "1e400" is
    // outOfRange.
    if (result.ec != std::errc() || !std::isfinite(value)) {
        // Out of range. Below 1 in magnitude it was too small, and 0 is the nearest Double; too
        // large reads 0 by the rule for non-finite values.
        return {0.0, prefix.leadingExponent < 0 ? NumberHeld::number : NumberHeld::outOfRange};
    }
    return {negative ? -value : value, NumberHeld::number};
}

double val(std::string_view text) {
    return readNumber(text).value;
}

bool readsBackAsShown(std::string_view text) {
    return readsBack(readNumber(text).held);
}

// The empty text reads as noNumber with value 0, so it passes whenever 0 lies from low to high.
bool wholeNumberIn(std::string_view text, double low, double high) {
    const NumberReading reading = readNumber(text);
    return readsBack(reading.held) && reading.value >= low && reading.value <= high &&
           std::floor(reading.value) == reading.value;
}

bool fitsInteger(double value) {
    // 2^63 is exact as a double while 2^63 - 1 is not, so the upper test is strict and the lower
    // one inclusive. NaN fails both comparisons.
    constexpr double limit = 9223372036854775808.0;  // 2^63
    return value >= -limit && value < limit;
}

std::int64_t toInteger(double value) {
    return fitsInteger(value) ? static_cast<std::int64_t>(value)
                              : std::numeric_limits<std::int64_t>::min();
}

std::string str(std::int64_t value) {
    return std::to_string(value);
}

std::string str(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Inf" : "-Inf";
    }
    if (value == 0.0) {
        return "0";
    }
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        return std::to_string(static_cast<std::int64_t>(value));
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    return std::string(buffer, result.ptr);
}

namespace {

// Decimal digits of |value| with the position of the decimal point: value = 0.digits x 10^point.
struct Decimal {
    std::string digits;
    int point = 0;
};

// to_chars in scientific form with no precision gives the shortest text that reads back to the
// same double. Its mantissa digits and exponent become digits and point, so 1.25e-03 gives "125"
// with point -2, that is 0.125 x 10^-2.
Decimal shortestDecimal(double magnitude) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    std::string_view text(buffer, result.ptr);  // d[.ddd]e±XX
    const std::size_t e = text.find('e');
    Decimal decimal;
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            decimal.digits.push_back(c);
        }
    }
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    if (!exponentText.empty() && exponentText.front() == '+') {
        exponentText.remove_prefix(1);
    }
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    decimal.point = exponent + 1;
    return decimal;
}

}  // namespace

std::string format(double value, std::string_view mask) {
    if (!std::isfinite(value)) {
        return str(value);
    }
    bool plus = false;
    if (!mask.empty() && mask.front() == '+') {
        plus = true;
        mask.remove_prefix(1);
    }
    // Before the point, only the mask's '0's count, as required integer digits; '#' and other
    // characters there add nothing.
    const std::size_t dot = mask.find('.');
    const std::string_view integerMask = mask.substr(0, dot);
    const std::string_view fractionMask =
        dot == std::string_view::npos ? std::string_view() : mask.substr(dot + 1);
    std::size_t minIntegerDigits = 0;
    for (char c : integerMask) {
        minIntegerDigits += c == '0' ? 1 : 0;
    }
    const int fractionDigits = static_cast<int>(fractionMask.size());
    // Fraction places up to the last '0' always print, and trailing '#' places print only when not
    // zero, so "0.0#" keeps 1 to 2 places.
    const std::size_t lastZero = fractionMask.rfind('0');
    const int minFractionDigits = lastZero == std::string_view::npos ? 0 : int(lastZero) + 1;

    // Digits of |value| as integer part and exactly fractionDigits fraction digits, rounded half
    // away from zero at that position.
    std::string integerPart;
    std::string fractionPart;
    if (value != 0.0) {
        const Decimal decimal = shortestDecimal(std::fabs(value));
        // Place the digits on a fixed grid: position i of "all" is 10^(point - 1 - i).
        const int leadingZeros = decimal.point < 0 ? -decimal.point : 0;
        std::string all(leadingZeros, '0');
        all += decimal.digits;
        int integerCount = decimal.point > 0 ? decimal.point : 0;
        // all is padded so that the digit one past the last kept place exists to decide rounding.
        // For example, 1e20 with two places needs 21 integer digits, 2 fraction digits and one
        // more.
        if (static_cast<int>(all.size()) < integerCount + fractionDigits + 1) {
            all.append(integerCount + fractionDigits + 1 - all.size(), '0');
        }
        // Rounding looks at the decimal text, not the binary value. 2.345 with mask "0.00" has
        // digits "2345", so the 5 rounds up to "2.35".
        const bool roundUp = all[integerCount + fractionDigits] >= '5';
        all.resize(integerCount + fractionDigits);
        // A carry runs left through 9s, and if it passes the first digit a 1 is prepended and the
        // integer part grows. 9.996 with "0.00" becomes "10.00".
        if (roundUp) {
            int i = static_cast<int>(all.size()) - 1;
            while (i >= 0 && all[i] == '9') {
                all[i] = '0';
                --i;
            }
            if (i >= 0) {
                ++all[i];
            } else {
                all.insert(all.begin(), '1');
                ++integerCount;
            }
        }
        integerPart = all.substr(0, integerCount);
        fractionPart = all.substr(integerCount);
        const std::size_t firstNonZero = integerPart.find_first_not_of('0');
        // Leading zeros are stripped here, and the mask's '0's put back the required ones below.
        integerPart = firstNonZero == std::string::npos ? "" : integerPart.substr(firstNonZero);
    } else {
        // A zero value skips the digit work: its fraction is all zeros and its integer part starts
        // empty.
        fractionPart.assign(fractionDigits, '0');
    }
    const bool isZero =
        integerPart.empty() && fractionPart.find_first_not_of('0') == std::string::npos;
    if (integerPart.size() < minIntegerDigits) {
        integerPart.insert(0, minIntegerDigits - integerPart.size(), '0');
    }
    while (static_cast<int>(fractionPart.size()) > minFractionDigits &&
           fractionPart.back() == '0') {
        fractionPart.pop_back();
    }
    std::string text;
    // isZero was taken before any padding, so a negative value that rounds to zero prints
    // unsigned: -0.004 with "0.00" gives "0.00".
    if (value < 0 && !isZero) {
        text = "-";
    } else if (plus) {
        text = "+";
    }
    text += integerPart;
    // A mask with a point always prints it, even when no fraction digit is left.
    if (dot != std::string_view::npos) {
        text += '.';
        text += fractionPart;
    }
    return text;
}
