// Seeded runs of the null model against known distributions, each within 5 standard deviations
// of its share.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/module1.h"
#include "core/random.h"
#include "crosslag/crosslag_analysis.h"
#include "simulation/simulation_fixture.h"

namespace {

using crosslag::CorrelationMethod;
using crosslag::Integer;
using crosslag::NullModel;

double fiveSd(double share, double count) {
    return 5 * std::sqrt(share * (1 - share) / count);
}

// The share of replicates whose lag-0 correlation satisfies hit.
template <class Hit>
double lagZeroShare(const NullModel& model, int replicates, Hit&& hit) {
    auto work = std::make_unique<crosslag::ReplicateWork>();
    std::vector<double> rr(crosslag::lagCount(model.lags));
    GlobalUniform uniform;
    int hits = 0;
    for (int i = 0; i < replicates; ++i) {
        crosslag::replicate(model, uniform, *work, rr);
        hits += hit(rr[static_cast<std::size_t>(model.lags)]) ? 1 : 0;
    }
    return static_cast<double>(hits) / replicates;
}

// Independent white-noise series: lag-0 Pearson r reaches the two-sided .05 critical value of
// the t distribution with N - 2 = 18 degrees of freedom (t = 2.100922) in 5 % of replicates.
TEST(NullModelStatistics, PearsonLagZeroFollowsTheNullDistribution) {
    seedRandom(1701);
    NullModel model;
    model.length = 20;
    model.lags = 3;
    const double t = 2.100922;
    const double critical = t / std::sqrt(t * t + 18);
    const int replicates = 20000;
    const double share =
        lagZeroShare(model, replicates, [&](double r) { return std::fabs(r) >= critical; });
    EXPECT_NEAR(share, 0.05, fiveSd(0.05, replicates));
}

// Five independent points: each of the 120 orders of the second series' ranks is equally likely,
// and one of them gives rho = 1.
TEST(NullModelStatistics, SpearmanOfFivePointsIsOneInOneOrderOf120) {
    seedRandom(1702);
    NullModel model;
    model.length = 5;
    model.lags = 1;
    model.first.autocorr = 0.4;
    model.second.slope = 0.3;
    model.method = CorrelationMethod::Spearman;
    const int replicates = 60000;
    const double share = lagZeroShare(model, replicates, [](double r) { return r == 1; });
    EXPECT_NEAR(share, 1.0 / 120, fiveSd(1.0 / 120, replicates));
}

// Data drawn from the dialog's own model: the observed tail share q on its side is uniform on
// (0, 1/2], so P(p <= .05 with 200 simulations) = 2 * integral of P(Binomial(200, q) <= 10) dq
// over (0, 1/2] = 22/201.
TEST(NullModelStatistics, PValuesOfDataFromTheModelHaveTheirShare) {
    seedRandom(1703);
    crosslag::CrossLagOptions options;
    options.model.length = 10;
    options.model.lags = 0;
    options.model.first = {.mean = 0.5, .sd = 2, .autocorr = 0.3, .intercept = 1, .slope = 0.2};
    options.model.second = {.mean = 0, .sd = 1, .autocorr = -0.2, .intercept = 0, .slope = 0};
    options.numSimulations = 200;
    const int datasets = 2000;
    auto work = std::make_unique<crosslag::ReplicateWork>();
    GlobalUniform uniform;
    NoProgress progress;
    int significant = 0;
    for (int k = 0; k < datasets; ++k) {
        std::vector<double> x(10);
        std::vector<double> y(10);
        crosslag::simulateSeries(options.model.first, 10, x, uniform);
        crosslag::simulateSeries(options.model.second, 10, y, uniform);
        simulation_test::storePairs(x, y);
        const crosslag::CrossLagResult result = crosslag::runCrossLag(options, progress);
        significant += crosslag::lagP(result, 0) <= 0.05 ? 1 : 0;
    }
    Module1::reset();
    const double expected = 22.0 / 201;
    EXPECT_NEAR(static_cast<double>(significant) / datasets, expected, fiveSd(expected, datasets));
}

}  // namespace
