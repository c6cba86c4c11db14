/*
 * Checks the partial correlation of x and y given z against a worked fixture and against cases
 * where a correlation of 1 leaves a zero denominator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "simulation/simulation_tests.h"

namespace {

TEST(PartialCorrelation, ControlsForTheThirdVariable) {
    // x = 2, 4, 3, 7, 8, 6, 9, 12; y = 1 1 1 1 2 2 2 2; z = 1..8.
    EXPECT_NEAR(Module1::partialcorr(0.7612189262042537, 0.9179850920431568, 0.8728715609439696),
                -0.207019667802706, 1e-14);
    EXPECT_DOUBLE_EQ(Module1::partialcorr(0.5, 0, 0), 0.5);
    EXPECT_TRUE(std::isnan(Module1::partialcorr(1, 1, 1)));  // 0 / 0
    // With rxz = 1 the denominator is zero, while the numerator 0.5 - 1 * 0.2 = 0.3 stays nonzero.
    EXPECT_TRUE(std::isinf(Module1::partialcorr(0.5, 1, 0.2)));
}

}  // namespace
