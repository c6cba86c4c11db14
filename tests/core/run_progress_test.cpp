// The count a progress counter shows under each update rule.

#include "core/run_progress.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownCount, FollowsEachUpdateRule) {
    EXPECT_EQ(shownCount(UpdateRule::EveryIteration, 1, 25), 1);
    EXPECT_EQ(shownCount(UpdateRule::EveryIteration, 24, 25), 24);

    // EveryTenthAndLast shows the count rounded down to a multiple of ten, so 9 shows 0 and 24
    // shows 20, except at the last iteration.
    EXPECT_EQ(shownCount(UpdateRule::EveryTenthAndLast, 9, 25), 0);
    EXPECT_EQ(shownCount(UpdateRule::EveryTenthAndLast, 10, 25), 10);
    EXPECT_EQ(shownCount(UpdateRule::EveryTenthAndLast, 24, 25), 20);
    EXPECT_EQ(shownCount(UpdateRule::EveryTenthAndLast, 25, 25), 25);

    // EveryTenth has no last-iteration exception: 25 of 25 still shows 20.
    EXPECT_EQ(shownCount(UpdateRule::EveryTenth, 25, 25), 20);
    EXPECT_EQ(shownCount(UpdateRule::EveryTenth, 30, 30), 30);

    EXPECT_EQ(shownCount(UpdateRule::EveryHundredth, 99, 1000), 0);
    // EveryHundredth rounds down to a multiple of 100, so 250 shows 200.
    EXPECT_EQ(shownCount(UpdateRule::EveryHundredth, 250, 1000), 200);
    EXPECT_EQ(shownCount(UpdateRule::EveryHundredth, 1000, 1000), 1000);
}

}  // namespace
