#include "simulation/model_input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct ReadBackCase {
    std::string text;
    bool readsBack;
};

void PrintTo(const ReadBackCase& c, std::ostream* os) {
    *os << '"' << c.text.substr(0, 24) << (c.text.size() > 24 ? "..." : "") << '"';
}

class ReadsBackAsShown : public testing::TestWithParam<ReadBackCase> {};

TEST_P(ReadsBackAsShown, OnlyNonFiniteAndTooLargeNumbersAreRefused) {
    EXPECT_EQ(simulation::readsBackAsShown(GetParam().text), GetParam().readsBack)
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

}  // namespace
