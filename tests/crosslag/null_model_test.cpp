/*
 * Checks the null model behind the cross-lag simulation. simulateSeries builds one autocorrelated
 * series with a linear trend, replicate draws two such series and correlates them across lags,
 * simmodelmethod writes those correlations into Module1::rr, and ExceedTally counts replicates
 * that reach the observed correlations. UniformSequence replays fixed uniforms, and knownDraws
 * builds them so every normal deviate is known in advance, which makes the order of draws
 * testable.
 */
#include "crosslag/null_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/module1.h"
#include "crosslag/crosslag_analysis.h"
#include "simulation/simulation_fixture.h"

namespace {

using crosslag::CorrelationMethod;
using crosslag::Integer;
using crosslag::NullModel;
using crosslag::SeriesModel;
using simulation_test::UniformSequence;

// Uniform pairs (r, 1/2) give w = 0 and the deviate sign(u) 2 sqrt(-ln |u|), u = 2r - 1; one
// rejected pair (0.9, 0.9) leads.
struct KnownDraws {
    std::vector<double> uniforms{0.9, 0.9};
    std::vector<double> deviates;
};

KnownDraws knownDraws(int count) {
    KnownDraws draws;
    for (int k = 0; k < count; ++k) {
        // m = (k * 37) % 97 + 1 runs from 1 to 97, so r stays within (0.05, 0.95) and u = 2r - 1
        // is never 0 or ±1, keeping the logarithm finite; k = 0 gives r = 0.05 + 0.9 / 99.
        const double r = 0.05 + 0.9 * static_cast<double>((k * 37) % 97 + 1) / 99;
        const double u = 2 * r - 1;
        draws.uniforms.push_back(r);
        draws.uniforms.push_back(0.5);
        draws.deviates.push_back((u < 0 ? -2 : 2) * std::sqrt(-std::log(std::fabs(u))));
    }
    return draws;
}

TEST(NullSeries, FollowsTheRecursionWithoutSpread) {
    // With sd 0 each error is the mean plus autocorr times the last error: 1, 1.5, 1.75, 1.875;
    // adding slope * t + intercept gives 13, 15.5, 17.75, 19.875.
    const SeriesModel model{.mean = 1, .sd = 0, .autocorr = 0.5, .intercept = 10, .slope = 2};
    UniformSequence uniforms(knownDraws(8).uniforms);
    std::vector<double> series(4);
    crosslag::simulateSeries(model, 4, series, uniforms);
    EXPECT_EQ(series, (std::vector<double>{13, 15.5, 17.75, 19.875}));
    EXPECT_EQ(uniforms.used(), 2u + 16u) << "4 error and 4 innovation draws";
}

// All error draws of a series come before its innovations, series 1 before series 2; error
// draws after the first and the first innovation are consumed but never used.
TEST(NullSeries, DrawsInTheModelsOrder) {
    const Integer length = 4;
    // 4 * length deviates: length error draws and length innovation draws for each of the two
    // series.
    const KnownDraws draws = knownDraws(4 * static_cast<int>(length));
    UniformSequence uniforms(draws.uniforms);
    NullModel model;
    model.length = length;
    model.first = {.mean = 0, .sd = 1, .autocorr = 0.5, .intercept = 10, .slope = 2};
    model.second = {.mean = 0.25, .sd = 2, .autocorr = -0.5, .intercept = -1, .slope = 0.5};
    model.lags = 1;
    auto work = std::make_unique<crosslag::ReplicateWork>();
    std::vector<double> rr(3);
    crosslag::replicate(model, uniforms, *work, rr);
    EXPECT_EQ(uniforms.used(), draws.uniforms.size());

    const auto expectSeries = [&](const SeriesModel& m, std::size_t firstDraw, const double* s) {
        double error = draws.deviates[firstDraw] * m.sd + m.mean;
        EXPECT_DOUBLE_EQ(s[0], error + (m.slope + m.intercept));
        for (Integer t = 2; t <= length; ++t) {
            // The innovation for step t is draw length + t - 1 from the start of the series, so
            // with length 4, steps 2 to 4 use draws 5 to 7 and draw 4 is skipped.
            const auto innovation = firstDraw + static_cast<std::size_t>(length + t - 1);
            error = draws.deviates[innovation] * m.sd + m.mean + m.autocorr * error;
            EXPECT_DOUBLE_EQ(s[t - 1], error + (m.slope * static_cast<double>(t) + m.intercept))
                << "t = " << t;
        }
    };
    expectSeries(model.first, 0, work->first.data());
    // The second series' draws start after the first series' 2 * length = 8.
    expectSeries(model.second, 2 * static_cast<std::size_t>(length), work->second.data());

    std::vector<double> expected(3);
    crosslag::LagWorkspace lagWork;
    // Correlating the two series on their own at lag 1 must give rr exactly, three values for lags
    // 1.
    crosslag::correlateLags(std::span<const double>(work->first.data(), 4),
                            std::span<const double>(work->second.data(), 4), 1,
                            CorrelationMethod::Pearson, lagWork, expected);
    EXPECT_EQ(rr, expected);
}

TEST(NullSeries, EmptySeriesStillDrawsOncePerStep) {
    UniformSequence uniforms(knownDraws(4).uniforms);
    NullModel model;
    model.length = 0;
    model.lags = 0;
    auto work = std::make_unique<crosslag::ReplicateWork>();
    std::vector<double> rr(1);
    crosslag::replicate(model, uniforms, *work, rr);
    // Length 0 still uses the rejected pair and four deviates; the correlation of no pairs is NaN.
    EXPECT_EQ(uniforms.used(), 2u + 8u);
    EXPECT_TRUE(std::isnan(rr[0]));
}

TEST(Simmodelmethod, WritesRrOfItsLagsOnly) {
    Module1::reset();
    // Filling with 7 shows which slots the call leaves alone.
    Module1::rr.fill(7);
    Module1::n = 20;
    NullModel model;
    model.length = 5;
    model.first = {.mean = 0, .sd = 0, .intercept = 0, .slope = 1};
    model.second = {.mean = 0, .sd = 0, .intercept = 0, .slope = 1};
    model.lags = 2;
    for (const auto method : {CorrelationMethod::Pearson, CorrelationMethod::Spearman}) {
        model.method = method;
        Module1::simmodelmethod(model);
        // Both series rise by 1 per step, so ranks agree at every lag and Spearman gives 1
        // throughout, while Pearson gives -0.1, 0.4, 1, 0.4, -0.1 in rr[1] to rr[5].
        const std::vector<double> expected = method == CorrelationMethod::Pearson
                                                 ? std::vector<double>{-0.1, 0.4, 1, 0.4, -0.1}
                                                 : std::vector<double>{1, 1, 1, 1, 1};
        for (std::size_t j = 0; j < expected.size(); ++j) {
            EXPECT_NEAR(Module1::rr[j + 1], expected[j], 1e-12) << j;
        }
        // rr[0], rr[6] and n keep their values, so only slots 1 to 2 * lags + 1 are written.
        EXPECT_EQ(Module1::rr[0], 7);
        EXPECT_EQ(Module1::rr[6], 7);
        EXPECT_EQ(Module1::n, 20);
    }
    Module1::reset();
}

TEST(ExceedTally, CountsInTheObservedDirectionWithTies) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A replicate counts when it lies at or beyond the observed value in the observed value's
    // direction, and only finite values count toward finite. At lag 0 (-0.4), -0.4 and -0.5 count
    // but -0.3 does not; at lag 1 (0), 0 counts and -0.01 does not; the NaN observed value at lag
    // 3 gets no counts.
    const std::vector<double> observed = {-0.4, 0, 0.3, nan};
    crosslag::ExceedTally tally(4);
    for (const std::vector<double>& rr : std::vector<std::vector<double>>{
             {-0.4, 0, 0.3, 0.1},
             {-0.5, -0.01, 0.2, 0.9},
             {-0.3, nan, 0.31, -0.9},
             {nan, std::numeric_limits<double>::infinity(), nan, nan}}) {
        tally.add(observed, rr);
    }
    EXPECT_EQ(tally.exceed, (std::vector<Integer>{2, 1, 2, 0}));
    EXPECT_EQ(tally.finite, (std::vector<Integer>{3, 2, 3, 3}));
    EXPECT_EQ(tally.replicates, 4);

    crosslag::ExceedTally later(4);
    later.add(observed, std::vector<double>{-1, 1, 1, 1});
    // Merging adds the counts and takes lastReplicate from the merged tally.
    tally.merge(later);
    EXPECT_EQ(tally.exceed, (std::vector<Integer>{3, 2, 3, 0}));
    EXPECT_EQ(tally.lastReplicate, (std::vector<double>{-1, 1, 1, 1}));
}

}  // namespace
