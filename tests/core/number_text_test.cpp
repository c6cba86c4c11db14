// Text to number, number to Integer, the default number-to-text conversion and the format masks.

#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Non-finite inputs for the toInteger, str and format tables below.
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
// toInteger is expected to return this for any value it cannot hold (2^63, anything below -2^63,
// NaN, the infinities). It is also the true truncation of -2^63 exactly.
const std::int64_t lowestInteger = std::numeric_limits<std::int64_t>::min();

// Test names may hold only letters, digits and underscores: spell out the signs of a mask or a
// number ("+#.000" of -0.5 becomes "plushash_000_of_minus0_5").
std::string spelledOut(const std::string& text) {
    // Builds the name one character at a time. Letters and digits pass through unchanged, so
    // str(1e20), which is "1e+20", becomes "1eplus20", and "0.0#####" becomes
    // "0_0hashhashhashhashhash".
    std::string name;
    for (const char c : text) {
        switch (c) {
            case '+':
                name += "plus";
                break;
            case '-':
                name += "minus";
                break;
            case '#':
                name += "hash";
                break;
            case '.':
                name += "_";
                break;
            default:
                name += c;
        }
    }
    return name;
}

// ---- val
// -----------------------------------------------------------------------------------------

struct ValCase {
    // Used as the test-name suffix through the instantiation's lambda, so each must be unique and
    // made only of identifier characters.
    const char* name;
    std::string text;
    double value;
};

// gtest calls this to show a failing parameter, so a failure names its case instead of dumping the
// struct's bytes.
void PrintTo(const ValCase& c, std::ostream* os) {
    *os << c.name;
}

class ValTable : public ::testing::TestWithParam<ValCase> {};

// "Longest prefix" as the table expects it: "1-." reads 1, "1e" and "1e+" read 1 because an
// exponent without digits is left out, "1.2.3" reads 1.2, and "- 3" reads 0 because a space after
// the sign ends the number.
TEST_P(ValTable, ReadsTheLongestNumberPrefix) {
    const double value = val(GetParam().text);
    // Every expected value is finite, so an Inf or NaN result (from "inf", "1e999" and the like)
    // fails here with a clearer cause than the equality below.
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(value, GetParam().value);
}

// The case just past the largest Double ("1.8e308") must read 0, while the largest itself reads
// back exactly. Underflow ("1e-999") also reads 0, yet the smallest subnormal "5e-324" is kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValTable,
    ::testing::Values(
        ValCase{"Empty", "", 0}, ValCase{"Letters", "abc", 0}, ValCase{"PointFive", ".5", 0.5},
        ValCase{"MinusPointFive", "-.5", -0.5}, ValCase{"TrailingPoint", "5.", 5},
        ValCase{"OneThenMinusPoint", "1-.", 1}, ValCase{"PointAlone", ".", 0},
        ValCase{"MinusAlone", "-", 0}, ValCase{"NanText", "nan", 0}, ValCase{"NaNText", "NaN", 0},
        ValCase{"InfText", "inf", 0}, ValCase{"MinusInfinityText", "-Infinity", 0},
        ValCase{"Overflow", "1e999", 0}, ValCase{"NegativeOverflow", "-1e999", 0},
        ValCase{"JustBeyondTheLargest", "1.8e308", 0},
        ValCase{"Largest", "1.7976931348623157e308", std::numeric_limits<double>::max()},
        ValCase{"Underflow", "1e-999", 0}, ValCase{"Subnormal", "5e-324", 5e-324},
        ValCase{"LeadingSpaces", "   42", 42}, ValCase{"LeadingSpacesAndSign", "  -3.5x", -3.5},
        ValCase{"SpaceAfterSign", "- 3", 0}, ValCase{"PlusSign", "+3", 3},
        ValCase{"TwoSigns", "+-3", 0}, ValCase{"DoubleMinus", "--1", 0},
        ValCase{"ExponentWithoutDigits", "1e", 1}, ValCase{"ExponentSignWithoutDigits", "1e+", 1},
        ValCase{"Exponent", "2.5E-3", 0.0025}, ValCase{"ExponentWithPlus", "1e+5", 1e5},
        ValCase{"ExponentWithoutMantissaDigits", "e5", 0}, ValCase{"SecondPoint", "1.2.3", 1.2},
        ValCase{"Comma", "1,5", 1}, ValCase{"Hexadecimal", "0x1A", 0},
        ValCase{"MinusZero", "-0", 0}, ValCase{"Zeros", "000.000", 0},
        ValCase{"CorrectlyRounded", "0.30000000000000004", 0.30000000000000004},
        ValCase{"ManyDigits", "3.14159265358979323846264338327950288", 3.141592653589793},
        ValCase{"NearestOfReferenceValue", "2.00180", 2.0018}),
    [](const auto& info) { return std::string(info.param.name); });

// A six-decimal mask text reads back to the double nearest the rounded value. For example, 1.0/3
// is written "0.333333", and std::round(333333.33...) / 1e6 gives the same double.
TEST(Val, MaskTextReadsBackToTheNearestDouble) {
    for (const double value : {0.1, 1.0 / 3, -2.675, 1e-7, 123456.789, 299.8524}) {
        EXPECT_EQ(val(format(value, "0.0#####")), std::round(value * 1e6) / 1e6) << value;
        // val must agree with the standard library on the default text too, e.g. "0.3333333" for a
        // third.
        EXPECT_EQ(val(str(value)), std::stod(str(value))) << value;
    }
}

// ---- readsBackAsShown --------------------------------------------------------------------------

struct ReadBackCase {
    std::string text;
    // Whether readsBackAsShown is expected to accept the text.
    bool readsBack;
};

// Some texts are hundreds of digits long, so only the first 24 characters are shown, followed by
// "...".
void PrintTo(const ReadBackCase& c, std::ostream* os) {
    *os << '"' << c.text.substr(0, 24) << (c.text.size() > 24 ? "..." : "") << '"';
}

class ReadsBackAsShown : public testing::TestWithParam<ReadBackCase> {};

// Texts that show no number read 0 and are accepted, as is underflow to 0. "0.0001e400" is refused
// because its value is 1e396, far beyond the largest Double, even though its digits look small. A
// minus sign and 309 nines exceed 1.8e308 and are refused too.
TEST_P(ReadsBackAsShown, OnlyNonFiniteAndTooLargeNumbersAreRefused) {
    EXPECT_EQ(readsBackAsShown(GetParam().text), GetParam().readsBack)
        << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadsBackAsShown,
    testing::Values(
        // Numbers as the fields show them, and texts that show no number and read 0.
        ReadBackCase{"0.8277946", true}, ReadBackCase{"-1.5e-07", true}, ReadBackCase{"", true},
        ReadBackCase{"-", true}, ReadBackCase{".", true}, ReadBackCase{"0.000", true},
        ReadBackCase{"  -0", true}, ReadBackCase{"1-2", true},
        // The default conversion's texts of non-finite numbers.
        ReadBackCase{"NaN", false}, ReadBackCase{"Inf", false}, ReadBackCase{"-Inf", false},
        ReadBackCase{" nan", false},
        // Beyond a Double: too large reads 0 and is refused; too small reads 0, its nearest.
        ReadBackCase{"1" + std::string(400, '0'), false},
        ReadBackCase{"-" + std::string(309, '9'), false},
        ReadBackCase{"0." + std::string(400, '0') + "1", true}, ReadBackCase{"0.0001e400", false},
        ReadBackCase{"5e-400", true}, ReadBackCase{"000" + std::string(308, '0') + "1.5", true},
        ReadBackCase{"1.7976931348623157e308", true}, ReadBackCase{"1.8e308", false}));

// ---- readNumber ---------------------------------------------------------------------------------

TEST(ReadNumber, TellsWhyATextReadsZero) {
    // Every text here reads the value 0; held must tell apart a real zero or an underflow
    // (number), no digits at all (noNumber), overflow (outOfRange) and NaN or infinity text
    // (nonFinite).
    const struct {
        std::string text;
        NumberHeld held;
    } cases[] = {
        {"0", NumberHeld::number},
        {"-0.0e5", NumberHeld::number},
        {"5e-400", NumberHeld::number},
        {"", NumberHeld::noNumber},
        {" -.", NumberHeld::noNumber},
        {"e5", NumberHeld::noNumber},
        {"1e400", NumberHeld::outOfRange},
        {"-1e400", NumberHeld::outOfRange},
        {"NaN", NumberHeld::nonFinite},
        {"+inf", NumberHeld::nonFinite},
        {"-Infinity", NumberHeld::nonFinite},
    };
    // Whatever the reason, the value must still be 0, so callers that ignore held get the same
    // result as from val.
    for (const auto& c : cases) {
        const NumberReading reading = readNumber(c.text);
        EXPECT_EQ(reading.held, c.held) << '"' << c.text << '"';
        EXPECT_EQ(reading.value, 0) << '"' << c.text << '"';
    }
    // Leading space, sign, exponent and trailing garbage in one text: -2.5e1 is -25 and the "x" is
    // ignored.
    const NumberReading number = readNumber(" -2.5e1x");
    EXPECT_EQ(number.held, NumberHeld::number);
    EXPECT_EQ(number.value, -25);
}

// Both bounds are inclusive: 205 passes and 206 fails. Empty text passes as 0, and "2.0e1" passes
// because it is 20, a whole number. "1e400" fails even with the largest Double as the upper bound,
// because it does not read back.
TEST(WholeNumberIn, TakesOnlyWholeNumbersInRangeThatReadBackAsShown) {
    EXPECT_TRUE(wholeNumberIn("205", 0, 205));
    EXPECT_TRUE(wholeNumberIn("", 0, 205));
    EXPECT_TRUE(wholeNumberIn("2.0e1", 0, 205));
    EXPECT_FALSE(wholeNumberIn("206", 0, 205));
    EXPECT_FALSE(wholeNumberIn("-1", 0, 205));
    EXPECT_FALSE(wholeNumberIn("1.5", 0, 205));
    EXPECT_FALSE(wholeNumberIn("1e400", 0, std::numeric_limits<double>::max()));
    EXPECT_FALSE(wholeNumberIn("Inf", 0, std::numeric_limits<double>::max()));
}

// ---- toInteger ---------------------------------------------------------------------------------

struct IntegerCase {
    const char* name;
    double value;
    // Expected result of toInteger; lowestInteger when the value does not fit.
    std::int64_t integer;
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << c.name;
}

class ToIntegerTable : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ToIntegerTable, TruncatesTowardZero) {
    EXPECT_EQ(toInteger(GetParam().value), GetParam().integer);
}

// The lowest Integer is a value of its own as well as the stand-in for what does not fit.
TEST_P(ToIntegerTable, FitsWhatTruncates) {
    const IntegerCase& c = GetParam();
    // fitsInteger is expected to be true exactly when the result is not lowestInteger, with one
    // exception: -0x1p63 fits because its truncation is that value itself. 2^63 does not fit,
    // since the largest Integer is 2^63 - 1.
    EXPECT_EQ(fitsInteger(c.value), c.integer != lowestInteger || c.value == -0x1p63);
}

// Doubles just below 2^63 are 1024 apart, so 9223372036854774784 (2^63 - 1024) is the largest that
// fits. Below -2^63 they are 2048 apart, so -9223372036854777856 is the nearest double that does
// not fit. 1e19 lies above 2^63, about 9.22e18.
INSTANTIATE_TEST_SUITE_P(
    Values, ToIntegerTable,
    ::testing::Values(IntegerCase{"Positive", 2.9, 2}, IntegerCase{"Negative", -2.9, -2},
                      IntegerCase{"BelowOne", 0.999, 0}, IntegerCase{"AboveMinusOne", -0.999, 0},
                      IntegerCase{"MinusZero", -0.0, 0}, IntegerCase{"Whole", 199, 199},
                      IntegerCase{"LargestBelowTwoToThe63", 9223372036854774784.0,
                                  9223372036854774784},
                      IntegerCase{"TwoToThe63", 9223372036854775808.0, lowestInteger},
                      IntegerCase{"MinusTwoToThe63", -9223372036854775808.0, lowestInteger},
                      IntegerCase{"BelowMinusTwoToThe63", -9223372036854777856.0, lowestInteger},
                      IntegerCase{"FarBelow", -1e300, lowestInteger},
                      IntegerCase{"FarAbove", 1e19, lowestInteger},
                      IntegerCase{"NaN", nan, lowestInteger},
                      IntegerCase{"Infinity", inf, lowestInteger},
                      IntegerCase{"MinusInfinity", -inf, lowestInteger}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- str ---------------------------------------------------------------------------------------

struct StrCase {
    const char* name;
    double value;
    const char* text;
};

void PrintTo(const StrCase& c, std::ostream* os) {
    *os << c.name;
}

class StrTable : public ::testing::TestWithParam<StrCase> {};

// str is the default conversion, also used below to name the format cases.
TEST_P(StrTable, WritesTheDefaultText) {
    EXPECT_EQ(str(GetParam().value), GetParam().text);
}

// Whole numbers print in full up to 999999999999999, and from 1e15 on in exponent form. Other
// values keep seven significant digits: 64/9 gives "7.111111", 123456.75 gives "123456.8", and
// 12345678.9 needs eight integer digits so it becomes "1.234568e+07". Below 0.0001 the exponent
// form starts with two exponent digits ("1e-05"), and -0.0 prints "0".
INSTANTIATE_TEST_SUITE_P(
    Values, StrTable,
    ::testing::Values(
        StrCase{"Zero", 0, "0"}, StrCase{"MinusZero", -0.0, "0"}, StrCase{"Ten", 10, "10"},
        StrCase{"MinusThree", -3, "-3"},
        StrCase{"WholeBelowTenToThe15", 999999999999999, "999999999999999"},
        StrCase{"WholeTenToThe15", 1e15, "1e+15"}, StrCase{"MinusTenToThe15", -1e15, "-1e+15"},
        StrCase{"SevenDigits", 0.7311224, "0.7311224"},
        StrCase{"RoundedToSevenDigits", 64.0 / 9, "7.111111"},
        StrCase{"Third", 1.0 / 3, "0.3333333"}, StrCase{"Half", 0.5, "0.5"},
        StrCase{"MinusTwoAndAHalf", -2.5, "-2.5"}, StrCase{"SmallestFixed", 0.0001, "0.0001"},
        StrCase{"TenToTheMinusFive", 1e-5, "1e-05"}, StrCase{"Small", 1.5e-7, "1.5e-07"},
        StrCase{"NegativeSmall", -2.5e-10, "-2.5e-10"},
        StrCase{"LargeNotWhole", 12345678.9, "1.234568e+07"},
        StrCase{"SixIntegerDigits", 123456.75, "123456.8"}, StrCase{"Huge", 1e100, "1e+100"},
        StrCase{"NaN", nan, "NaN"}, StrCase{"Infinity", inf, "Inf"},
        StrCase{"MinusInfinity", -inf, "-Inf"}),
    [](const auto& info) { return std::string(info.param.name); });

// The Integer overload writes every digit, including the lowest value, whose magnitude has no
// positive int64 counterpart.
TEST(Str, IntegersInFull) {
    EXPECT_EQ(str(std::int64_t{0}), "0");
    EXPECT_EQ(str(std::int64_t{-2}), "-2");
    EXPECT_EQ(str(199), "199");
    EXPECT_EQ(str(lowestInteger), "-9223372036854775808");
    EXPECT_EQ(str(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
}

// ---- format ------------------------------------------------------------------------------------

struct FormatCase {
    const char* mask;
    double value;
    const char* text;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.mask << " of " << c.value;
}

class FormatTable : public ::testing::TestWithParam<FormatCase> {};

// The table expects '0' to force a digit and '#' to allow it to vanish: "#.00" of 0.07 is ".07",
// and ".00##" of 0.5 is ".50". A leading '+' shows the sign of non-negative values. A negative
// value that rounds to zero prints as zero with no minus, as "+#.000" of -0.0004 gives "+.000".
TEST_P(FormatTable, WritesTheValueThroughTheMask) {
    EXPECT_EQ(format(GetParam().value, GetParam().mask), GetParam().text);
}

// Ties are decided on the shortest decimal text: 0.995, 2.675 and 1.005 lie just below their
// decimal text in binary, and still round up.
INSTANTIATE_TEST_SUITE_P(
    Masks, FormatTable,
    ::testing::Values(
        FormatCase{"+#.000", 0.1235, "+.124"}, FormatCase{"+#.000", 0.0005, "+.001"},
        FormatCase{"+#.000", -0.0005, "-.001"}, FormatCase{"+#.000", -0.0004, "+.000"},
        FormatCase{"+#.000", 0, "+.000"}, FormatCase{"+#.000", -0.0, "+.000"},
        FormatCase{"+#.000", 1.5, "+1.500"}, FormatCase{"+#.000", -12.3456, "-12.346"},
        FormatCase{".00##", 0.5, ".50"}, FormatCase{".00##", 0.123, ".123"},
        FormatCase{".00##", 0.12345, ".1235"}, FormatCase{".00##", -0.12345, "-.1235"},
        FormatCase{".00##", 0, ".00"}, FormatCase{".00##", -0.00001, ".00"},
        FormatCase{".00##", 12.5, "12.50"}, FormatCase{".00##", 0.99999, "1.00"},
        FormatCase{"#.00", 0.125, ".13"}, FormatCase{"#.00", 0.995, "1.00"},
        FormatCase{"#.00", 2.675, "2.68"}, FormatCase{"#.00", -0.125, "-.13"},
        FormatCase{"#.00", -0.004, ".00"}, FormatCase{"#.00", 0, ".00"},
        FormatCase{"#.00", 1234.5, "1234.50"}, FormatCase{"#.00", 0.07, ".07"},
        FormatCase{"#.0000", 0.00005, ".0001"}, FormatCase{"#.0000", 0.12345, ".1235"},
        FormatCase{"#.0000", -0.99995, "-1.0000"}, FormatCase{"#.0000", 0, ".0000"},
        FormatCase{"#.0000", 0.00004999, ".0000"}, FormatCase{"#.0000", 1, "1.0000"},
        FormatCase{"0.00", 0.005, "0.01"}, FormatCase{"0.00", -0.005, "-0.01"},
        FormatCase{"0.00", 1.005, "1.01"}, FormatCase{"0.00", -0.001, "0.00"},
        FormatCase{"0.00", 0, "0.00"}, FormatCase{"0.00", 123.456, "123.46"},
        FormatCase{"0.000", 0.0005, "0.001"}, FormatCase{"0.000", -1.2345, "-1.235"},
        FormatCase{"0.000", 1e-10, "0.000"}, FormatCase{"0.000", 0, "0.000"},
        FormatCase{"0.0#####", 1, "1.0"}, FormatCase{"0.0#####", 0.1234565, "0.123457"},
        FormatCase{"0.0#####", 1.0000004, "1.0"}, FormatCase{"0.0#####", 5e-7, "0.000001"},
        FormatCase{"0.0#####", -2.5, "-2.5"}, FormatCase{"0.0#####", 0, "0.0"},
        FormatCase{"0.0#####", -4e-7, "0.0"}, FormatCase{"0.0#####", 0.7311224, "0.731122"},
        FormatCase{"#########0.0####", 123.456789, "123.45679"},
        FormatCase{"#########0.0####", 0.000005, "0.00001"},
        FormatCase{"#########0.0####", -7, "-7.0"}, FormatCase{"#########0.0####", 0, "0.0"},
        FormatCase{"#########0.0####", 12345678901234, "12345678901234.0"},
        FormatCase{"#########0.0####", -0.000004, "0.0"},
        FormatCase{"######0.0####", 3.14159265, "3.14159"},
        FormatCase{"######0.0####", 2.000005, "2.00001"}, FormatCase{"######0.0####", -0.5, "-0.5"},
        FormatCase{"######0.0####", 0, "0.0"}, FormatCase{"######0.0####", 299.8524, "299.8524"},
        FormatCase{"+0.00", 0.005, "+0.01"}, FormatCase{"+0.00", -0.005, "-0.01"},
        FormatCase{"+0.00", 0, "+0.00"}, FormatCase{"+0.00", -0.0049, "+0.00"},
        FormatCase{"+0.00", 1.5, "+1.50"}, FormatCase{"+0.00", -10, "-10.00"},
        FormatCase{"+00", 123, "+123"}, FormatCase{"+00", 5, "+05"}, FormatCase{"+00", -5, "-05"},
        FormatCase{"+00", 0, "+00"}, FormatCase{"+00", 0.5, "+01"}, FormatCase{"+00", -0.5, "-01"},
        FormatCase{"+00", -0.4, "+00"}, FormatCase{"+00", 99.5, "+100"},
        FormatCase{"+00", 1e20, "+100000000000000000000"}),
    [](const auto& info) {
        // The index keeps names unique where the spelled-out parts repeat: str gives "0" for both
        // 0 and -0.0, so "+#.000" of either would otherwise be "plushash_000_of_0".
        return spelledOut(info.param.mask) + "_of_" + spelledOut(str(info.param.value)) + "_" +
               std::to_string(info.index);
    });

// The mask never applies to NaN or the infinities; even "+00" gives "Inf", not "+Inf".
TEST(Format, NonFiniteValuesPrintAsTheDefaultTextUnderEveryMask) {
    for (const char* mask : {"+#.000", ".00##", "#.00", "#.0000", "0.00", "0.000", "0.0#####",
                             "#########0.0####", "######0.0####", "+0.00", "+00"}) {
        // Same texts as str gives for these values.
        EXPECT_EQ(format(nan, mask), "NaN") << mask;
        EXPECT_EQ(format(inf, mask), "Inf") << mask;
        EXPECT_EQ(format(-inf, mask), "-Inf") << mask;
    }
}

// The smallest subnormal rounds to zero digits. Its negative shows '+' as any value rounding to
// zero does. The largest Double is written in fixed form, 309 integer digits, the point and one
// decimal, 311 characters. -1e300 likewise starts in full digits rather than exponent form.
TEST(Format, ExtremeMagnitudes) {
    EXPECT_EQ(format(5e-324, "#.00"), ".00");
    EXPECT_EQ(format(-5e-324, "+0.00"), "+0.00");
    EXPECT_EQ(format(std::numeric_limits<double>::max(), "0.0").size(), 311u);
    EXPECT_EQ(format(-1e300, "0.00").substr(0, 5), "-1000");
}

}  // namespace
