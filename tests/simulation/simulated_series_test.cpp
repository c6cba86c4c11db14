/*
 * Checks the series simulator by feeding it scripted uniforms in place of a random source.
 * Module1::normalrandom turns uniform pairs into scaled normal deviates by the polar method, and
 * the cases count the uniforms each draw consumes. knownDraws builds pairs whose deviates have a
 * closed form, expectedSeries restates the two-phase autoregressive recipe from them, and
 * SeriesGenerator::simulate must match it point for point while leaving slot 0 and the slots past
 * n1 + n2 untouched. A seeded 2000-replicate run checks the lag coefficients statistically, and
 * death tests cover models the generator refuses.
 */
#include "simulation/simulated_series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/random.h"
#include "simulation_fixture.h"

namespace {

using simulation::SeriesGenerator;
using simulation::SeriesVector;
using simulation::SimulationModel;
using simulation_test::UniformSequence;

// One polar draw: the scripted uniforms, the mean and sd passed to normalrandom, the value it must
// return and how many uniforms it must consume, two per tried pair.
struct PolarCase {
    const char* name;
    std::vector<double> uniforms;
    double mean;
    double sd;
    double expected;
    std::size_t used;
};

class Polar : public testing::TestWithParam<PolarCase> {};

// Each uniform r maps to 2r - 1, and a pair is drawn again until s = u^2 + w^2 lies strictly
// between 0 and 1. {0.9, 0.9} gives s = 0.64 + 0.64 = 1.28, so it is rejected and the next pair
// used, making used() 4.
TEST_P(Polar, RejectsOutsideTheOpenDiscAndScales) {
    const PolarCase& c = GetParam();
    UniformSequence uniforms(c.uniforms);
    EXPECT_NEAR(Module1::normalrandom(c.mean, c.sd, uniforms), c.expected, 1e-12);
    EXPECT_EQ(uniforms.used(), c.used);
}

// u = 0.5, w = 0: s = 0.25 and sqrt(-2 ln s / s) u = sqrt(8 ln 4) / 2.
constexpr double halfDeviate = 1.6651092223153954;

// scaled gives 10 + 2 × 1.6651092 = 13.3302184; negative has r = 0.25, so u = -0.5 and the sign
// flips; mirrored passes mean 1 and sd -1; no spread returns the mean 3 exactly.
INSTANTIATE_TEST_SUITE_P(
    Draws, Polar,
    testing::Values(PolarCase{"accepted", {0.75, 0.5}, 0, 1, halfDeviate, 2},
                    PolarCase{"outside", {0.9, 0.9, 0.75, 0.5}, 0, 1, halfDeviate, 4},
                    PolarCase{"scaled", {0.9, 0.9, 0.75, 0.5}, 10, 2, 13.330218444630791, 4},
                    // u = w = 0 gives s = 0, which has no deviate.
                    PolarCase{"centre", {0.5, 0.5, 0.75, 0.5}, 0, 1, halfDeviate, 4},
                    // u = -1, w = 0 lies on the circle: s = 1 is drawn again.
                    PolarCase{"circle", {0.0, 0.5, 0.75, 0.5}, 0, 1, halfDeviate, 4},
                    PolarCase{"negative", {0.25, 0.5}, 0, 1, -halfDeviate, 2},
                    PolarCase{"mirrored", {0.75, 0.5}, 1, -1, 1 - halfDeviate, 2},
                    PolarCase{"no spread", {0.75, 0.5}, 3, 0, 3, 2}),
    [](const testing::TestParamInfo<PolarCase>& info) {
        // gtest parameter names may hold only letters, digits and underscores, so "no spread"
        // becomes "no_spread".
        std::string name = info.param.name;
        for (char& c : name) {
            c = c == ' ' ? '_' : c;
        }
        return name;
    });

// Uniform pairs (r, 1/2) give w = 0 and the deviate sign(u) 2 sqrt(-ln |u|), u = 2r - 1: the
// polar formula in closed form, so a replicate's draws are known without the generator.
struct KnownDraws {
    std::vector<double> uniforms;
    std::vector<double> deviates;  // deviates[k] is the k-th standard deviate, k from 0
};

KnownDraws knownDraws(int count) {
    KnownDraws draws;
    // s = 1.28 for this pair, so simulate must consume and skip it; the final uniform count
    // includes these two.
    draws.uniforms = {0.9, 0.9};  // one rejected pair first
    for (int k = 0; k < count; ++k) {
        // (k * 37) % 97 + 1 runs over 1..97, so r stays within [0.059, 0.932] and never equals 0.5
        // (that would need 49.5): u is never 0, |u| < 1, and every later pair is accepted at once.
        // For k = 0, r = 0.0590909 and u = -0.8818182.
        const double r = 0.05 + 0.9 * static_cast<double>((k * 37) % 97 + 1) / 99;
        const double u = 2 * r - 1;
        draws.uniforms.push_back(r);
        draws.uniforms.push_back(0.5);
        draws.deviates.push_back((u < 0 ? -2 : 2) * std::sqrt(-std::log(std::fabs(u))));
    }
    return draws;
}

// The recipe restated point by point: a phase's first lag points keep their first draw; later
// ones are the innovation plus the coefficient times the error lag points back (with lag 0, the
// point's own first draw).
std::vector<double> expectedSeries(const SimulationModel& m, const std::vector<double>& deviates) {
    // Arrays are 1-based like the series, index 0 unused; point t takes deviates 2t - 2 and 2t -
    // 1, the order simulate draws them in.
    const auto length = static_cast<std::size_t>(m.n1 + m.n2);
    std::vector<double> first(length + 1), innovation(length + 1), error(length + 1);
    for (std::size_t t = 1; t <= length; ++t) {
        first[t] = deviates[2 * t - 2] * m.errstd + m.errmean;
        innovation[t] = deviates[2 * t - 1] * m.errstd + m.errmean;
    }
    std::vector<double> y(length + 1);
    for (std::size_t t = 1; t <= length; ++t) {
        const bool phaseA = t <= static_cast<std::size_t>(m.n1);
        const std::size_t position = phaseA ? t : t - static_cast<std::size_t>(m.n1);
        // Capping before the cast keeps a lag such as 1e300 convertible to size_t; 1000 already
        // exceeds every position in these models.
        const double lagValue = std::min(phaseA ? m.simulag1 : m.simulag2, 1000.0);
        const auto lag = static_cast<std::size_t>(lagValue);
        const double coefficient = phaseA ? m.progautocorr1 : m.progautocorr2;
        // position restarts at 1 in phase B, so phase B never looks back into phase A: with n1 = 3
        // and lag 1, t = 4 is position 1 and keeps first[4].
        if (position <= lag) {
            error[t] = first[t];
        } else {
            error[t] = innovation[t] + coefficient * (lag == 0 ? first[t] : error[t - lag]);
        }
        const double td = static_cast<double>(t);
        // The lines use absolute time, so phase B's value at t = 4 uses 4 × slope2, not 1 ×
        // slope2.
        y[t] = error[t] + (phaseA ? td * m.slope1 + m.intercept1 : td * m.slope2 + m.intercept2);
    }
    return y;
}

struct ReplicateCase {
    const char* name;
    Module1::Integer n1, n2;
    double lag1, lag2, coefficient1, coefficient2;
};

class Replicate : public testing::TestWithParam<ReplicateCase> {};

TEST_P(Replicate, FollowsTheRecipeWithInjectedDraws) {
    const ReplicateCase& c = GetParam();
    SimulationModel model;
    model.n1 = c.n1;
    model.n2 = c.n2;
    model.simulag1 = c.lag1;
    model.simulag2 = c.lag2;
    model.progautocorr1 = c.coefficient1;
    model.progautocorr2 = c.coefficient2;
    model.intercept1 = 10;
    model.slope1 = 1;
    model.intercept2 = 20;
    model.slope2 = -2;
    model.errmean = 1;
    model.errstd = 2;
    const auto length = static_cast<std::size_t>(c.n1 + c.n2);
    const KnownDraws draws = knownDraws(static_cast<int>(2 * length));
    const std::vector<double> expected = expectedSeries(model, draws.deviates);

    SeriesGenerator generator(model);
    UniformSequence uniforms(draws.uniforms);
    SeriesVector y;
    // 99 marks slots simulate must not write: slot 0 and every slot past n1 + n2 up to 205, the
    // largest total the generator accepts.
    y.fill(99);
    generator.simulate(y, uniforms);

    EXPECT_EQ(uniforms.used(), draws.uniforms.size());  // 2N deviates, e(1), f(1), e(2), ...
    EXPECT_EQ(y[0], 99);
    for (std::size_t t = 1; t <= length; ++t) {
        EXPECT_NEAR(y[t], expected[t], 1e-12) << "t = " << t;
    }
    for (std::size_t t = length + 1; t <= 205; ++t) {
        ASSERT_EQ(y[t], 99) << "t = " << t;
    }
}

// lagAtPhaseSize has lags 3 and 9 at or past the phase sizes 3 and 4, so no point is
// autoregressive; hugeLag goes through the 1000 cap.
INSTANTIATE_TEST_SUITE_P(Models, Replicate,
                         testing::Values(ReplicateCase{"lag1", 3, 3, 1, 1, 0.5, -0.25},
                                         ReplicateCase{"lag0", 3, 3, 0, 0, 0.5, -0.25},
                                         ReplicateCase{"lag2", 4, 5, 2, 2, 0.7, 0.3},
                                         ReplicateCase{"lagAtPhaseSize", 3, 4, 3, 9, 0.5, 0.5},
                                         ReplicateCase{"onlyPhaseB", 0, 6, 1, 2, 0.5, -0.6},
                                         ReplicateCase{"onlyPhaseA", 6, 0, 2, 1, -0.8, 0.5},
                                         ReplicateCase{"noCoefficients", 3, 3, 1, 1, 0, 0},
                                         ReplicateCase{"hugeLag", 2, 2, 1e300, 1e300, 0.5, 0.5}),
                         [](const testing::TestParamInfo<ReplicateCase>& info) {
                             return info.param.name;
                         });

// Point t's first draw is d[2t - 2] and its innovation d[2t - 1], so e[2] uses d[3] and phase B's
// first point e[4] is d[6].
TEST(Replicate, WorkedExampleOfTheTwoPhases) {
    SimulationModel model;
    model.n1 = 3;
    model.n2 = 3;
    model.simulag1 = 1;
    model.simulag2 = 1;
    model.progautocorr1 = 0.5;
    model.progautocorr2 = -0.25;
    model.errstd = 1;
    const KnownDraws draws = knownDraws(12);
    const std::vector<double>& d = draws.deviates;
    SeriesGenerator generator(model);
    UniformSequence uniforms(draws.uniforms);
    SeriesVector y{};
    generator.simulate(y, uniforms);
    const SeriesVector& e = generator.errorSeries();
    EXPECT_NEAR(e[1], d[0], 1e-12);
    EXPECT_NEAR(e[2], d[3] + 0.5 * e[1], 1e-12);
    EXPECT_NEAR(e[3], d[5] + 0.5 * e[2], 1e-12);
    EXPECT_NEAR(e[4], d[6], 1e-12);  // phase B starts afresh
    EXPECT_NEAR(e[5], d[9] - 0.25 * e[4], 1e-12);
    EXPECT_NEAR(e[6], d[11] - 0.25 * e[5], 1e-12);
    EXPECT_NEAR(generator.innovationSeries()[6], d[11], 1e-12);
}

// No uniforms are injected, yet the comparisons are exact: errstd is left unset and lags of 5
// exceed both phase sizes. t = 1 gives 0.5 + 3 = 3.5 and t = 5 gives 0.5 + 1.25 - 3 = -1.25.
TEST(Replicate, NoSpreadLiesOnTheLines) {
    SimulationModel model;
    model.n1 = 4;
    model.n2 = 3;
    model.errmean = 0.5;
    model.simulag1 = 5;
    model.simulag2 = 5;
    model.intercept1 = 1;
    model.slope1 = 2;
    model.intercept2 = -3;
    model.slope2 = 0.25;
    SeriesGenerator generator(model);
    SeriesVector y{};
    generator.simulate(y);
    for (int t = 1; t <= 4; ++t) {
        EXPECT_EQ(y[t], 0.5 + (t * 2.0 + 1)) << t;
    }
    for (int t = 5; t <= 7; ++t) {
        EXPECT_EQ(y[t], 0.5 + (t * 0.25 - 3)) << t;  // absolute time, not restarted
    }
}

// Regressing e(t) on e(t - k) through the origin over the autoregressive points estimates the
// coefficient: e(t) = f(t) + c e(t - k), with f(t) independent of e(t - k), so the estimate's
// standard error is sd(f) / sqrt(sum e(t - k)^2).
TEST(ReplicateStatistics, PooledLagCoefficientsApproachTheProgrammedOnes) {
    seedRandom(20240601);
    SimulationModel model;
    model.n1 = 40;
    model.n2 = 40;
    model.simulag1 = 2;
    model.progautocorr1 = 0.6;
    model.simulag2 = 1;
    model.progautocorr2 = -0.4;
    model.errstd = 1.5;
    SeriesGenerator generator(model);
    SeriesVector y{};
    double crossA = 0, squaresA = 0, crossB = 0, squaresB = 0;
    for (int replicate = 0; replicate < 2000; ++replicate) {
        generator.simulate(y);
        const SeriesVector& e = generator.errorSeries();
        // With lag 2, t = 1 and 2 keep their first draws, so the pairs start at t = 3.
        for (int t = 3; t <= 40; ++t) {
            crossA += e[t] * e[t - 2];
            squaresA += e[t - 2] * e[t - 2];
        }
        // Phase B starts at t = 41, whose position 1 keeps its first draw under lag 1.
        for (int t = 42; t <= 80; ++t) {
            crossB += e[t] * e[t - 1];
            squaresB += e[t - 1] * e[t - 1];
        }
    }
    // The tolerance is six standard errors, with sd(f) = errstd = 1.5.
    EXPECT_NEAR(crossA / squaresA, 0.6, 6 * 1.5 / std::sqrt(squaresA));
    EXPECT_NEAR(crossB / squaresB, -0.4, 6 * 1.5 / std::sqrt(squaresB));
}

TEST(ReplicateDeathTest, ModelsPastTheVectorsAreRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SimulationModel model;
    model.n1 = 100;
    model.n2 = 106;
    // 100 + 106 = 206 exceeds 205; n2 then drops to 105 so the later checks reach the lag test
    // alone.
    EXPECT_DEATH(SeriesGenerator{model}, "n1 \\+ n2 <= 205");
    model.n2 = 105;
    model.simulag2 = -1;
    EXPECT_DEATH(SeriesGenerator{model}, "lags >= 0");
    // A NaN lag fails the same check as a negative one.
    model.simulag2 = NAN;
    EXPECT_DEATH(SeriesGenerator{model}, "lags >= 0");
}

}  // namespace
