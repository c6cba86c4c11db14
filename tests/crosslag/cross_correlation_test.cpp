#include "crosslag/cross_correlation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/module1.h"

namespace {

using crosslag::CorrelationMethod;
using crosslag::Integer;

struct LagCase {
    std::string name;
    std::vector<double> x;
    std::vector<double> y;
    Integer lags;
    std::vector<double> pearson;   // NaN where no finite value is expected (NaN or infinite)
    std::vector<double> spearman;  // empty: not checked
};

class Lags : public testing::TestWithParam<LagCase> {};

void expectLagValues(const std::vector<double>& actual, const std::vector<double>& expected,
                     double tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t j = 0; j < expected.size(); ++j) {
        if (std::isnan(expected[j])) {
            EXPECT_FALSE(std::isfinite(actual[j])) << "lag index " << j << ": " << actual[j];
        } else {
            EXPECT_NEAR(actual[j], expected[j], tolerance) << "lag index " << j;
        }
    }
}

TEST_P(Lags, GiveTheCorrelationAtEveryLag) {
    const LagCase& c = GetParam();
    const auto pearson =
        crosslag::laggedCrossCorrelation(c.x, c.y, c.lags, CorrelationMethod::Pearson);
    expectLagValues(pearson.crossr, c.pearson, 5e-4);
    for (std::size_t j = 0; j < pearson.lagof.size(); ++j) {
        EXPECT_EQ(pearson.lagof[j], static_cast<Integer>(j) - c.lags);
    }
    if (!c.spearman.empty()) {
        const auto spearman =
            crosslag::laggedCrossCorrelation(c.x, c.y, c.lags, CorrelationMethod::Spearman);
        expectLagValues(spearman.crossr, c.spearman, 1e-12);
    }
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, Lags,
    testing::Values(
        // Divisor N at every lag: N - |L| would give 0.5 at +-1.
        LagCase{"Identical",
                {1, 2, 3, 4, 5},
                {1, 2, 3, 4, 5},
                2,
                {-0.1, 0.4, 1, 0.4, -0.1},
                {1, 1, 1, 1, 1}},
        LagCase{"Reversed",
                {1, 2, 3, 4, 5, 6},
                {6, 5, 4, 3, 2, 1},
                3,
                {0.2714, -0.0571, -0.5, -1, -0.5, -0.0571, 0.2714},
                {-1, -1, -1, -1, -1, -1, -1}},
        // y repeats x one step later; at lag -2 the x side of the overlap is all 0.
        LagCase{"Echo",
                {0, 1, 0, 0, 0},
                {0, 0, 1, 0, 0},
                2,
                {-0.1, -0.3, -0.25, 0.95, -0.35},
                {nan, -1.0 / 3, -0.25, 1, -0.5}},
        LagCase{"Constant", {4, 4, 4, 4}, {1, 2, 3, 4}, 1, {nan, nan, nan}, {nan, nan, nan}},
        // Lags past the series have no pair to correlate; one pair gives no rho.
        LagCase{"BeyondTheSeries",
                {1, 2, 3},
                {1, 3, 2},
                3,
                {nan, -0.5, 0.5, 0.5, -0.5, 0, nan},
                {nan, nan, 1, 0.5, -1, nan, nan}},
        LagCase{"NoPairs", {}, {}, 0, {nan}, {nan}},
        LagCase{"NegativeLagsComputeNothing", {1, 2, 3}, {3, 1, 2}, -1, {}, {}}),
    [](const auto& info) { return info.param.name; });

// Ranks of a window from the series' one sort are the ranks of the window ranked alone.
TEST(WindowRanks, EqualGetranksOfTheWindowWithTies) {
    const std::vector<double> x = {3, 1, 3, 2, 2, 5, 1, 3, 4, 2, 2, 0, 3, 1};
    const auto length = x.size();
    std::vector<statistics::RankItem> order(length);
    statistics::sortedOrder(x, order);
    for (std::size_t first = 0; first < length; ++first) {
        for (std::size_t count = 1; first + count <= length; ++count) {
            Module1::vr1 = {};
            for (std::size_t t = 0; t < count; ++t) {
                Module1::vr1[t + 1] = x[first + t];
            }
            Module1::n = static_cast<Integer>(count);
            Module1::getranks(1);
            std::vector<double> ranks(count);
            const double stx = statistics::windowMidRanks(order, first, ranks);
            EXPECT_EQ(stx, Module1::stx[1]) << first << "+" << count;
            for (std::size_t t = 0; t < count; ++t) {
                EXPECT_EQ(ranks[t], Module1::vrank[1][t + 1]) << first << "+" << count << " @" << t;
            }
        }
    }
    Module1::reset();
}

// The lags summed several per pass give exactly what each lag summed alone gives, for every K
// (group counts that do not divide 2K + 1, lags at and past N), reading nothing past the series
// (NaN there would show).
TEST(PearsonLags, EqualEachLagSummedAlone) {
    constexpr std::size_t length = 23;
    std::vector<double> x(crosslag::maxLength, nan);
    std::vector<double> y(crosslag::maxLength, nan);
    for (std::size_t t = 0; t < length; ++t) {
        x[t] = static_cast<double>((t * 37) % 23) * std::pow(10.0, static_cast<double>(t % 4));
        y[t] = std::sin(static_cast<double>(t)) * std::pow(10.0, static_cast<double>(t % 5));
    }
    const statistics::Values xs(x.data(), length);
    const statistics::Values ys(y.data(), length);
    std::vector<double> dx(length);
    std::vector<double> dy(length);
    const statistics::Centred cx = statistics::centre(xs, dx);
    const statistics::Centred cy = statistics::centre(ys, dy);
    const double reciprocal = 1.0 / static_cast<double>(length);
    const double spreads = std::sqrt(reciprocal * cx.squares) * std::sqrt(reciprocal * cy.squares);
    const auto n = static_cast<Integer>(length);
    for (Integer lags = 0; lags <= n + 1; ++lags) {
        const auto result =
            crosslag::laggedCrossCorrelation(xs, ys, lags, CorrelationMethod::Pearson);
        for (Integer lag = -lags; lag <= lags; ++lag) {
            double products = 0;
            for (Integer s = std::max<Integer>(0, -lag); s < std::min(n, n - lag); ++s) {
                products += dx[static_cast<std::size_t>(s)] * dy[static_cast<std::size_t>(s + lag)];
            }
            const auto j = static_cast<std::size_t>(lag + lags);
            const double cov = products * reciprocal;
            EXPECT_EQ(result.crosscov[j], cov) << "K " << lags << ", lag " << lag;
            if (lag > -n && lag < n) {
                EXPECT_EQ(result.crossr[j], cov / spreads) << "K " << lags << ", lag " << lag;
            } else {
                EXPECT_TRUE(std::isnan(result.crossr[j])) << "K " << lags << ", lag " << lag;
            }
        }
    }
}

// At lag +99 of 199 values exactly the pairs (x(t), y(t + 99)), t = 1..100, are ranked: values
// past the series (NaN here) would change the rho.
TEST(SpearmanLags, ReadNothingPastTheSeries) {
    std::vector<double> x(crosslag::maxLength, nan);
    std::vector<double> y(crosslag::maxLength, nan);
    for (int t = 0; t < 199; ++t) {
        x[static_cast<std::size_t>(t)] = static_cast<double>((t * 37) % 23);
        y[static_cast<std::size_t>(t)] = static_cast<double>((t * 11) % 31);
    }
    const statistics::Values xs(x.data(), 199);
    const statistics::Values ys(y.data(), 199);
    const auto result = crosslag::laggedCrossCorrelation(xs, ys, 99, CorrelationMethod::Spearman);
    ASSERT_EQ(result.crossr.size(), 199u);
    std::vector<double> rx(100);
    std::vector<double> ry(100);
    std::vector<statistics::RankItem> scratch(100);
    const double stxX = statistics::midRanks(xs.first(100), rx, scratch);
    const double stxY = statistics::midRanks(ys.subspan(99, 100), ry, scratch);
    EXPECT_EQ(result.crossr[198], statistics::spearmanFromRanks(rx, stxX, ry, stxY));
    const double stxXl = statistics::midRanks(xs.subspan(99, 100), rx, scratch);
    const double stxYl = statistics::midRanks(ys.first(100), ry, scratch);
    EXPECT_EQ(result.crossr[0], statistics::spearmanFromRanks(rx, stxXl, ry, stxYl));
}

}  // namespace

namespace {

// The same series at scales far from 1, where the co-products overflow or fall below the normal
// range: every lag's correlation is the one at scale 1, and the co-product sums scale with the
// series.
TEST(PearsonLags, SeriesFarFromOneGiveTheCorrelationsOfScaleOne) {
    const std::vector<double> x = {1, 3, 2, 5, 4, 6, 8, 7};
    const std::vector<double> y = {2, 1, 4, 3, 6, 5, 7, 9};
    const auto plain = crosslag::laggedCrossCorrelation(x, y, 3, CorrelationMethod::Pearson);
    for (const double scale : {1e150, 1e200, 1e-150, 1e-200}) {
        SCOPED_TRACE(scale);
        std::vector<double> scaled = x;
        for (double& value : scaled) {
            value *= scale;
        }
        // Scaled against ordinary, ordinary against scaled, and both scaled.
        const std::vector<double>* pairs[][4] = {
            {&scaled, &y, &x, &y}, {&y, &scaled, &y, &x}, {&scaled, &scaled, &x, &x}};
        for (const auto& pair : pairs) {
            const auto far =
                crosslag::laggedCrossCorrelation(*pair[0], *pair[1], 3, CorrelationMethod::Pearson);
            const auto reference =
                crosslag::laggedCrossCorrelation(*pair[2], *pair[3], 3, CorrelationMethod::Pearson);
            expectLagValues(far.crossr, reference.crossr, 1e-14);
        }
        const auto far = crosslag::laggedCrossCorrelation(scaled, y, 3, CorrelationMethod::Pearson);
        for (std::size_t j = 0; j < far.crosscov.size(); ++j) {
            EXPECT_NEAR(far.crosscov[j] / scale, plain.crosscov[j],
                        1e-14 * std::fabs(plain.crosscov[j]))
                << j;
        }
    }
}

}  // namespace
