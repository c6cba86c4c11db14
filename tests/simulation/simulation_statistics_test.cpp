#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/module1.h"
#include "simulation/replicate_statistics.h"

namespace {

using Module1::Integer;
using simulation::CentredVector;

// Rounded draws give plenty of ties; a constant stretch checks the no-spread rule.
void fillWithTies(std::mt19937_64& engine, Module1::Vec<double, 205>& values, Integer length) {
    std::uniform_int_distribution<int> draw(-4, 4);
    for (Integer i = 1; i <= length; ++i) {
        values[i] = draw(engine) * 0.5;
    }
}

TEST(ReplicateStatistics, PreparedPearsonEqualsPearsonr) {
    std::mt19937_64 engine(11);
    for (Integer length : {0, 1, 2, 3, 8, 20, 199, 205}) {
        for (int round = 0; round < 20; ++round) {
            Module1::n = length;
            fillWithTies(engine, Module1::vq, length);
            fillWithTies(engine, Module1::vvq, length);
            if (round == 0) {
                for (Integer i = 1; i <= length; ++i) {
                    Module1::vvq[i] = 0.1;  // no spread: NaN
                }
            }
            CentredVector x;
            CentredVector y;
            x.assign(Module1::vq, length);
            y.assign(Module1::vvq, length);
            const double expected = Module1::pearsonr();
            const double actual = correlation(x, y);
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(actual)) << length;
            } else {
                EXPECT_EQ(actual, expected) << length;  // the same sums in the same order
            }
        }
    }
}

TEST(ReplicateStatistics, RankedPredictorGivesSpearmanFromRanks) {
    std::mt19937_64 engine(12);
    for (Integer length : {1, 2, 5, 20, 205}) {
        for (int round = 0; round < 20; ++round) {
            Module1::Vec<double, 205> predictor{};
            fillWithTies(engine, predictor, length);
            const simulation::RankedVector ranked = simulation::rankedPredictor(predictor, length);
            EXPECT_EQ(Module1::n, length);
            fillWithTies(engine, Module1::vr1, length);
            Module1::getranks(1);
            Module1::vr2 = predictor;
            Module1::getranks(2);
            const double expected = Module1::spearmanFromRanks();
            const double actual = simulation::spearmanWithRankedSeries(ranked, length);
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(actual)) << length;
            } else {
                EXPECT_EQ(actual, expected) << length;
            }
        }
    }
}

TEST(PartialCorrelation, ControlsForTheThirdVariable) {
    // x = 2, 4, 3, 7, 8, 6, 9, 12; y = 1 1 1 1 2 2 2 2; z = 1..8.
    EXPECT_NEAR(Module1::partialcorr(0.7612189262042537, 0.9179850920431568, 0.8728715609439696),
                -0.207019667802706, 1e-14);
    EXPECT_DOUBLE_EQ(Module1::partialcorr(0.5, 0, 0), 0.5);
    EXPECT_TRUE(std::isnan(Module1::partialcorr(1, 1, 1)));  // 0 / 0
    EXPECT_TRUE(std::isinf(Module1::partialcorr(0.5, 1, 0.2)));
}

}  // namespace
