/*
 * Checks the text bars that Module1::corrtograph and corrtograph2 draw for a correlation r. The
 * bar puts one mark per full 0.04 of |r| on one side of a "|" axis and pads each side to 25
 * columns. The bar is empty for a non-finite r, and the lag argument has no effect.
 */
#include "crosslag/correlation_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// For |r| up to 1, left + before = 25 and after + right = 25. Past 1, the marks grow beyond 25 and
// the padding stays at 0.
struct BarCase {
    double r;
    int left;    // spaces before the negative marks
    int before;  // marks left of the axis
    int after;   // marks right of the axis
    int right;   // spaces after the positive marks
};

// Builds the bar in the order: left spaces, marks, "|", marks, right spaces.
std::string expectedBar(const BarCase& c, char mark) {
    return std::string(static_cast<std::size_t>(c.left), ' ') +
           std::string(static_cast<std::size_t>(c.before), mark) + "|" +
           std::string(static_cast<std::size_t>(c.after), mark) +
           std::string(static_cast<std::size_t>(c.right), ' ');
}

TEST(CorrelationBar, MarksOnePer0_04OfRTruncated) {
    const BarCase cases[] = {
        {0, 25, 0, 0, 25},      {-0.0, 25, 0, 0, 25},    {0.039, 25, 0, 0, 25},
        {-0.039, 25, 0, 0, 25}, {0.04, 25, 0, 1, 24},    {-0.04, 24, 1, 0, 25},
        {0.5, 25, 0, 12, 13},   {-0.5, 13, 12, 0, 25},   {0.999, 25, 0, 24, 1},
        {1.0, 25, 0, 25, 0},    {1.00009, 25, 0, 25, 0}, {-1.0, 0, 25, 0, 25},
        {1.2, 25, 0, 30, 0},    {-1.2, 0, 30, 0, 25},
    };
    for (const BarCase& c : cases) {
        // corrtograph marks with '.' and corrtograph2 with 'O'. Both use the same counts.
        EXPECT_EQ(Module1::corrtograph(c.r, 0), expectedBar(c, '.')) << c.r;
        EXPECT_EQ(Module1::corrtograph2(c.r, 0), expectedBar(c, 'O')) << c.r;
    }
}

TEST(CorrelationBar, NonFiniteGivesNoBar) {
    for (const double r :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(Module1::corrtograph(r, 0), "") << r;
        EXPECT_EQ(Module1::corrtograph2(r, 3), "") << r;
    }
}

TEST(CorrelationBar, TheLagChangesNothing) {
    for (const Module1::Integer lag : {-7, 0, 7, 199, 500}) {
        EXPECT_EQ(Module1::corrtograph(0.5, lag), Module1::corrtograph(0.5, 0)) << lag;
        EXPECT_EQ(Module1::corrtograph2(-0.5, lag), Module1::corrtograph2(-0.5, 0)) << lag;
    }
}

}  // namespace
