/*
 * Checks that loadsimulationvectors fills the level and s1 to s5 design vectors, indexed from 1 to
 * n1 + n2, along with their "|"-joined texts in prefabvector slots 1 to 6, for phase sizes n1 and
 * n2 set in Module1 beforehand. Each parameterized case first loads a 150 + 55 model so that stale
 * values past the smaller size would show, and it leaves slot 0 to the tests. Further tests pin
 * the texts for n1 = 3, n2 = 2, reach the last index 205, and expect death on sizes past it.
 */
#include "simulation/design_vectors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/module1.h"

namespace {

using Module1::Integer;

// One expected design, with values for t = 1 to n1 + n2. In every case the level is 0 in phase A
// and 1 in phase B, s4 is t, and s5 restarts at 1 in phase B. s3 is t capped at n1 + 1, s2 is 0 in
// A and then 1, 2, ... in B, and s1 is t in A and then 2 * n1 + 1 - t. For n1 = 3, t = 4 and 5
// give 3 and 2.
struct DesignCase {
    Integer n1;
    Integer n2;
    std::vector<Integer> level, s1, s2, s3, s4, s5;
};

// Builds the text a vector is expected to have in prefabvector: a leading "|" and then each value
// followed by "|". So {1, 2} gives "|1|2|", and an empty vector gives "|".
std::string joined(const std::vector<Integer>& values) {
    std::string text = "|";
    for (Integer value : values) {
        text += std::to_string(value) + "|";
    }
    return text;
}

// Slot 0 must stay 0, and every slot past the expected values up to 205 must be 0, so leftovers of
// the larger model are caught.
void expectVector(const Module1::Vec<Integer, Module1::vectorbound>& actual,
                  const std::vector<Integer>& expected, const char* name) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i + 1], expected[i]) << name << " at t = " << i + 1;
    }
    EXPECT_EQ(actual[0], 0) << name;
    // ASSERT stops at the first stale slot, so one leftover does not flood the output with up to
    // 205 failures.
    for (std::size_t t = expected.size() + 1; t <= 205; ++t) {
        ASSERT_EQ(actual[t], 0) << name << " past n1 + n2 at t = " << t;
    }
}

class DesignVectors : public testing::TestWithParam<DesignCase> {
  protected:
    // Clears the Module1 state before each case.
    void SetUp() override { Module1::reset(); }
};

TEST_P(DesignVectors, ValuesAndTextsPerPhase) {
    const DesignCase& c = GetParam();
    // A larger model first: its values past the new n1 + n2 must not survive.
    Module1::n1 = 150;
    Module1::n2 = 55;
    Module1::loadsimulationvectors();
    // Slot 0 is set here and must survive the second load, showing that the load leaves it alone;
    // slot 7 must end up empty.
    Module1::prefabvector[0] = "|1|2|";

    Module1::n1 = c.n1;
    Module1::n2 = c.n2;
    Module1::loadsimulationvectors();

    expectVector(Module1::levelvector, c.level, "levelvector");
    expectVector(Module1::s1vector, c.s1, "s1vector");
    expectVector(Module1::s2vector, c.s2, "s2vector");
    expectVector(Module1::s3vector, c.s3, "s3vector");
    expectVector(Module1::s4vector, c.s4, "s4vector");
    expectVector(Module1::s5vector, c.s5, "s5vector");
    // Slots 1 to 5 hold s1 to s5 and slot 6 holds the level vector, each as joined would write it.
    EXPECT_EQ(Module1::prefabvector[1], joined(c.s1));
    EXPECT_EQ(Module1::prefabvector[2], joined(c.s2));
    EXPECT_EQ(Module1::prefabvector[3], joined(c.s3));
    EXPECT_EQ(Module1::prefabvector[4], joined(c.s4));
    EXPECT_EQ(Module1::prefabvector[5], joined(c.s5));
    EXPECT_EQ(Module1::prefabvector[6], joined(c.level));
    EXPECT_EQ(Module1::prefabvector[0], "|1|2|");  // the phase column's text is the tests'
    EXPECT_EQ(Module1::prefabvector[7], "");
}

// The cases cover both phases nonempty, a single phase either way, no points at all (every text is
// then "|"), and one point per phase.
INSTANTIATE_TEST_SUITE_P(
    PhaseSizes, DesignVectors,
    testing::Values(
        DesignCase{3,
                   2,
                   {0, 0, 0, 1, 1},
                   {1, 2, 3, 3, 2},
                   {0, 0, 0, 1, 2},
                   {1, 2, 3, 4, 4},
                   {1, 2, 3, 4, 5},
                   {1, 2, 3, 1, 2}},
        DesignCase{2,
                   5,
                   {0, 0, 1, 1, 1, 1, 1},
                   {1, 2, 2, 1, 0, -1, -2},
                   {0, 0, 1, 2, 3, 4, 5},
                   {1, 2, 3, 3, 3, 3, 3},
                   {1, 2, 3, 4, 5, 6, 7},
                   {1, 2, 1, 2, 3, 4, 5}},
        DesignCase{0, 3, {1, 1, 1}, {0, -1, -2}, {1, 2, 3}, {1, 1, 1}, {1, 2, 3}, {1, 2, 3}},
        DesignCase{3, 0, {0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
        DesignCase{0, 0, {}, {}, {}, {}, {}, {}},
        DesignCase{1, 1, {0, 1}, {1, 1}, {0, 1}, {1, 2}, {1, 2}, {1, 1}}));

TEST(DesignVectorTexts, MatchTheWorkedExample) {
    Module1::reset();
    Module1::n1 = 3;
    Module1::n2 = 2;
    Module1::loadsimulationvectors();
    EXPECT_EQ(Module1::prefabvector[1], "|1|2|3|3|2|");
    EXPECT_EQ(Module1::prefabvector[2], "|0|0|0|1|2|");
    EXPECT_EQ(Module1::prefabvector[3], "|1|2|3|4|4|");
    EXPECT_EQ(Module1::prefabvector[4], "|1|2|3|4|5|");
    EXPECT_EQ(Module1::prefabvector[5], "|1|2|3|1|2|");
    EXPECT_EQ(Module1::prefabvector[6], "|0|0|0|1|1|");
}

// Sizes that add up to exactly 205 are accepted and reach the last index. With n1 = 0, s1 at t =
// 205 is 1 - 205 = -204. With n1 = 205 the whole run is phase A, so the level stays 0.
TEST(DesignVectorBounds, FullLengthFillsIndex205) {
    Module1::reset();
    Module1::n1 = 0;
    Module1::n2 = 205;
    Module1::loadsimulationvectors();
    EXPECT_EQ(Module1::s1vector[205], -204);
    EXPECT_EQ(Module1::s2vector[205], 205);
    Module1::n1 = 205;
    Module1::n2 = 0;
    Module1::loadsimulationvectors();
    EXPECT_EQ(Module1::s1vector[205], 205);
    EXPECT_EQ(Module1::levelvector[205], 0);
}

TEST(DesignVectorBoundsDeathTest, SizesPastTheVectorsAreRefused) {
    // The threadsafe style re-executes the test binary for each death statement instead of forking
    // the running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Module1::reset();
    Module1::n1 = 200;
    Module1::n2 = 6;
    // 200 + 6 = 206 is more than the 205 slots, so the process must die with a message containing
    // "n1 + n2 <= 205"; the backslash escapes "+" for the regex.
    EXPECT_DEATH(Module1::loadsimulationvectors(), "n1 \\+ n2 <= 205");
    // A negative size is refused with the same message, even though the sum here is only 2.
    Module1::n1 = -1;
    Module1::n2 = 3;
    EXPECT_DEATH(Module1::loadsimulationvectors(), "n1 \\+ n2 <= 205");
}

}  // namespace
