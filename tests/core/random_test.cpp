// The uniform generator: the reference sequence, the [0, 1) range, and resampling indices.

#include "core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The largest 64-bit word, used as the fourth state word so that the next output is all ones.
constexpr std::uint64_t allOnes = std::numeric_limits<std::uint64_t>::max();

// A state whose next output is all ones (s0 = 0, s3 = all ones: rotl(all ones, 23) + 0), or
// all zeros (s0 = s3 = 0).
void nextOutputAllOnes() {
    velmor_random::globalState = {{0, 1, 2, allOnes}};
}
void nextOutputZero() {
    velmor_random::globalState = {{0, 1, 2, 0}};
}

// Writing the shared state directly makes the expected words depend only on the generator's step,
// not on any seeding.
TEST(Random, FollowsTheReferenceSequenceOfItsAlgorithm) {
    // xoshiro256++ from the state {1, 2, 3, 4}.
    velmor_random::globalState = {{1, 2, 3, 4}};
    const std::array<std::uint64_t, 6> expected = {41943041ULL,
                                                   58720359ULL,
                                                   3588806011781223ULL,
                                                   3591011842654386ULL,
                                                   9228616714210784205ULL,
                                                   9973669472204895162ULL};
    // Each call advances the shared state, so the words must match in this order.
    for (const std::uint64_t want : expected) {
        EXPECT_EQ(velmor_random::next(), want);
    }
}

TEST(Random, SeedingRepeatsTheSequence) {
    seedRandom(12345);
    std::vector<double> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(uniformRandom());
    }
    // Reseeding with the same value must restore every bit the draws depend on, checked over 100
    // draws rather than only the first.
    seedRandom(12345);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(uniformRandom(), first[i]);
    }
    // A neighbouring seed must already differ at its first draw.
    seedRandom(12346);
    EXPECT_NE(uniformRandom(), first[0]);
}

TEST(Random, UniformStaysBelowOne) {
    nextOutputAllOnes();
    // An all-ones word must map to 1 - 2^-53, the largest double below 1, and never round up to 1.
    EXPECT_EQ(uniformRandom(), 1 - 0x1.0p-53);
    nextOutputZero();
    EXPECT_EQ(uniformRandom(), 0);
}

TEST(Random, UniformFillsTheUnitInterval) {
    seedRandom(2024);
    constexpr int draws = 200000;
    constexpr int bins = 10;
    std::array<int, bins> counts{};
    double sum = 0;
    for (int i = 0; i < draws; ++i) {
        const double u = uniformRandom();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        sum += u;
        // Because u stays below 1, u * bins is below 10 and the bin index stays within 0 to 9; a
        // draw of exactly 1 would write past the array.
        ++counts[static_cast<int>(u * bins)];
    }
    // Mean 1/2 with standard error sqrt(1/12 / draws) ~ 0.00065; bins of 20000 with standard
    // deviation ~ 134. Six standard errors are far beyond any seeded chance.
    EXPECT_NEAR(sum / draws, 0.5, 6 * std::sqrt(1.0 / 12 / draws));
    for (const int count : counts) {
        // Each bin count is binomial with p = 0.1, standard deviation about 134, so the tolerance
        // is about 805 around 20000.
        EXPECT_NEAR(count, draws / bins, 6 * std::sqrt(draws * 0.1 * 0.9));
    }
}

TEST(Random, ResampleIndexStaysWithinOneToN) {
    // Sizes past 2^53, such as 2^54 + 2 and 2^62 + 1, are integers that no double holds exactly;
    // the bounds must hold there too.
    const std::int64_t hugeN = (std::int64_t{1} << 62) + 1;
    for (const std::int64_t n : {std::int64_t{1}, std::int64_t{2}, std::int64_t{199},
                                 std::int64_t{100000}, std::int64_t{(1LL << 54) + 2}, hugeN}) {
        // The two extreme words: all ones must stay within n, and zero must give the first index,
        // 1.
        nextOutputAllOnes();
        const std::int64_t top = resampleIndex(n);
        EXPECT_GE(top, 1) << n;
        EXPECT_LE(top, n) << n;
        nextOutputZero();
        EXPECT_EQ(resampleIndex(n), 1) << n;
    }
    nextOutputAllOnes();
    // For small n the all-ones word reaches exactly n, and for n = 1 it gives the only index.
    EXPECT_EQ(resampleIndex(199), 199);
    nextOutputAllOnes();
    EXPECT_EQ(resampleIndex(1), 1);
}

TEST(Random, ResampleIndexDrawsEveryIndexAlike) {
    seedRandom(77);
    constexpr int n = 7;
    constexpr int draws = 70000;
    // Sized n + 1 so that the 1-based index can be used directly; slot 0 must stay empty.
    std::array<int, n + 1> counts{};
    for (int i = 0; i < draws; ++i) {
        const std::int64_t index = resampleIndex(n);
        ASSERT_GE(index, 1);
        ASSERT_LE(index, n);
        ++counts[index];
    }
    EXPECT_EQ(counts[0], 0);
    for (int k = 1; k <= n; ++k) {
        // Each index is binomial with p = 1/7 over 70000 draws: mean 10000, standard deviation
        // about 92.6, tolerance about 555.
        EXPECT_NEAR(counts[k], draws / n, 6 * std::sqrt(draws * (1.0 / n) * (1 - 1.0 / n))) << k;
    }
}

}  // namespace
