#include "simulation/model_input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The dialog's design texts with the phase sizes 10 and 10 and the lag-1 estimate shown.
simulation::ModelTexts designTexts() {
    return {"10", "10", "0", "0", "0", "0", "0.8277946", "0.8277946", "1", "1", "0", "1", "5000"};
}

struct RefusalCase {
    const char* name;
    std::string simulag1;
    std::string numSimulations;
    const char* refusal;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class ModelTextsRefusal : public testing::TestWithParam<RefusalCase> {};

// No simulations is a run the tests hold (every p reads NaN), and a lag past every series takes no
// autoregressive step; only counts past the run-time cap and texts that do not read back as shown
// are refused.
TEST_P(ModelTextsRefusal, RefusesOnlyWhatARunCannotHold) {
    simulation::ModelTexts texts = designTexts();
    texts.simulag1 = GetParam().simulag1;
    texts.numSimulations = GetParam().numSimulations;
    EXPECT_EQ(simulation::modelTextsRefusal(texts), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ModelTextsRefusal,
    testing::Values(RefusalCase{"Design", "1", "5000", ""},
                    RefusalCase{"NoSimulations", "1", "0", ""},
                    RefusalCase{"EmptySimulations", "1", "", ""},
                    RefusalCase{"MostSimulations", "1", "10000000", ""},
                    RefusalCase{
                        "TooManySimulations", "1", "10000001",
                        "The Number of simulations must be a whole number from 0 to 10,000,000."},
                    RefusalCase{"LagPastEverySeries", "206", "5000", ""},
                    RefusalCase{"LagOfTwentyDigits", "99999999999999999999", "5000", ""},
                    RefusalCase{"LagTooLargeForADouble", std::string(400, '9'), "5000",
                                "The PHASE-A Lag must be a whole number of 0 or more."}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
