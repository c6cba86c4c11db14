#include "simulation/simulation_tests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/module1.h"
#include "core/number_text.h"
#include "core/random.h"
#include "simulation_fixture.h"

namespace {

using simulation::PartialCorrelationResult;
using simulation::SimulationOptions;
using simulation::SimulationResult;
using simulation::SimulationStatistic;
using simulation::slotCount;
using simulation_test::nullModel;
using simulation_test::RecordingProgress;
using simulation_test::sixSigma;
using simulation_test::storeModelAndDesign;
using simulation_test::storePairs;

const std::vector<double> tiedSeries = {3, 1, 4, 1, 5, 9, 2, 6};
const std::vector<double> phaseCodes = {1, 1, 1, 1, 2, 2, 2, 2};

SimulationOptions allSlots(SimulationStatistic statistic, Module1::Integer simulations) {
    SimulationOptions options;
    options.statistic = statistic;
    options.numSimulations = simulations;
    options.usePhaseVector = true;
    options.testLevelChange = true;
    options.testSlopeChange = true;
    options.testAllSlopeVectors = true;
    return options;
}

class SimulationRun : public testing::Test {
  protected:
    void SetUp() override {
        Module1::reset();
        seedRandom(4711);
    }
    NoProgress quiet;
};

struct ObservedCase {
    const char* name;
    SimulationStatistic statistic;
    Module1::Integer n1, n2;
    std::array<double, slotCount> expected;
};

class ObservedStatistics : public SimulationRun,
                           public testing::WithParamInterface<ObservedCase> {};

// Slots: phase column, level, s1..s5. The Spearman values are the Pearson r of the mid-ranks;
// with the model 3 + 2 the design vectors are 0 past index 5 of the 8 pairs.
TEST_P(ObservedStatistics, OverTheCompletePairs) {
    const ObservedCase& c = GetParam();
    storeModelAndDesign(nullModel(c.n1, c.n2));
    storePairs(tiedSeries, {1, 1, 1, 1, 2.5, 2.5, 2.5, 2.5});
    const SimulationResult result = runSimulationTest(allSlots(c.statistic, 0), quiet);
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(result.validN, 8);
    EXPECT_EQ(Module1::n, c.n1 + c.n2);
    EXPECT_EQ(Module1::prefabvector[0], "|1|1|1|1|2.5|2.5|2.5|2.5|");
    for (int slot = 0; slot < slotCount; ++slot) {
        const simulation::SlotResult& s = result.slotResults[static_cast<std::size_t>(slot)];
        EXPECT_TRUE(s.active);
        EXPECT_NEAR(s.observed, c.expected[static_cast<std::size_t>(slot)], 1e-14) << slot;
        EXPECT_EQ(s.counts.finite, 0);
        EXPECT_EQ(s.pValueText, "NaN") << slot;  // no simulated statistic to compare with
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ObservedStatistics,
    testing::Values(ObservedCase{"pearson",
                                 SimulationStatistic::PearsonR,
                                 4,
                                 4,
                                 {0.6320816298242097, 0.6320816298242097, 0.021744269101781406,
                                  0.46845798908546105, 0.4848951115095123, 0.4774552605594227,
                                  -0.15220988371246985}},
                    ObservedCase{"spearman",
                                 SimulationStatistic::SpearmanRho,
                                 4,
                                 4,
                                 {0.658585559938142, 0.658585559938142, -0.0490880693673816,
                                  0.5869524579441523, 0.561432785859624, 0.5030030300035688,
                                  -0.1472642081021448}},
                    ObservedCase{"pearsonShortModel",
                                 SimulationStatistic::PearsonR,
                                 3,
                                 2,
                                 {0.6320816298242097, -0.1965021149155211, -0.5038362227998804,
                                  -0.04366354308852051, -0.3929809137484474, -0.32164908524206215,
                                  -0.31736814355089}},
                    ObservedCase{"spearmanShortModel",
                                 SimulationStatistic::SpearmanRho,
                                 3,
                                 2,
                                 {0.658585559938142, -0.1901172751573434, -0.4971342030248116,
                                  -0.11760456427466823, -0.4013569328226219, -0.3436164855716712,
                                  -0.31070887689050725}}),
    [](const testing::TestParamInfo<ObservedCase>& info) { return info.param.name; });

TEST_F(SimulationRun, OnlyTheChosenSlotsAreComputed) {
    storeModelAndDesign(nullModel(4, 4));
    storePairs(tiedSeries, phaseCodes);
    SimulationOptions options;  // the dialog's defaults: level and slope change
    options.numSimulations = 30;
    const SimulationResult result = runSimulationTest(options, quiet);
    ASSERT_TRUE(result.completed);
    for (int slot = 0; slot < slotCount; ++slot) {
        const simulation::SlotResult& s = result.slotResults[static_cast<std::size_t>(slot)];
        const bool chosen = slot == 1 || slot == 2;
        EXPECT_EQ(s.active, chosen) << slot;
        EXPECT_EQ(s.counts.finite, chosen ? 30 : 0) << slot;
        EXPECT_EQ(s.counts.atOrAbove[0], chosen ? 30 : 0) << slot;
        EXPECT_EQ(s.pValueText.empty(), !chosen) << slot;
    }
    EXPECT_EQ(Module1::prefabvector[0], "|1|1|1|1|2|2|2|2|");  // written whatever the boxes
}

TEST_F(SimulationRun, ProgressSeesEveryReplicateAndCancelEndsTheRun) {
    storeModelAndDesign(nullModel(5, 5));
    storePairs(tiedSeries, phaseCodes);
    for (SimulationStatistic statistic :
         {SimulationStatistic::PearsonR, SimulationStatistic::SpearmanRho}) {
        RecordingProgress all;
        const SimulationResult done = runSimulationTest(allSlots(statistic, 25), all);
        EXPECT_TRUE(done.completed);
        ASSERT_EQ(all.seen.size(), 25u);
        EXPECT_EQ(all.seen.front(), 1);
        EXPECT_EQ(all.seen.back(), 25);

        Module1::n = 8;
        RecordingProgress cancelling(3);
        const SimulationResult cancelled = runSimulationTest(allSlots(statistic, 25), cancelling);
        EXPECT_FALSE(cancelled.completed);
        EXPECT_EQ(cancelling.seen, (std::vector<std::int64_t>{1, 2, 3}));
        EXPECT_EQ(Module1::n, 10);  // the simulated length, also after a cancel
        Module1::n = 8;
    }
    RecordingProgress cancelling(1);
    EXPECT_FALSE(
        runPartialCorrelationTest(allSlots(SimulationStatistic::PartialCorrelation, 25), cancelling)
            .completed);
    EXPECT_EQ(cancelling.seen.size(), 1u);
}

// The largest sizes and lags the dialog passes; the sanitizers watch every index.
TEST_F(SimulationRun, LargestModelsStayWithinTheVectors) {
    struct Case {
        Module1::Integer n1, n2;
        double lag1, lag2;
        std::size_t pairs;
    };
    for (const Case& c :
         {Case{205, 0, 0, 205, 199}, Case{0, 205, 205, 0, 199}, Case{200, 5, 204, 4, 10},
          Case{100, 105, 205, 205, 199}, Case{1, 1, 1, 1, 1}, Case{0, 0, 0, 0, 0}}) {
        simulation::SimulationModel model = nullModel(c.n1, c.n2);
        model.simulag1 = c.lag1;
        model.simulag2 = c.lag2;
        model.progautocorr1 = 0.9;
        model.progautocorr2 = -0.9;
        storeModelAndDesign(model);
        std::vector<double> series;
        std::vector<double> phases;
        for (std::size_t i = 1; i <= c.pairs; ++i) {
            series.push_back(static_cast<double>(i % 7));
            phases.push_back(i <= c.pairs / 2 ? 1 : 2);
        }
        for (SimulationStatistic statistic :
             {SimulationStatistic::PearsonR, SimulationStatistic::SpearmanRho,
              SimulationStatistic::PartialCorrelation}) {
            storePairs(series, phases);
            const SimulationOptions options = allSlots(statistic, 3);
            const bool completed = statistic == SimulationStatistic::PartialCorrelation
                                       ? runPartialCorrelationTest(options, quiet).completed
                                       : runSimulationTest(options, quiet).completed;
            EXPECT_TRUE(completed) << c.n1 << " + " << c.n2;
            EXPECT_EQ(Module1::n, c.n1 + c.n2);
        }
    }
}

TEST_F(SimulationRun, ConstantSimulatedSeriesAreLeftOut) {
    simulation::SimulationModel model = nullModel(4, 4);
    model.errstd = 0;  // every series is the flat line: no correlation exists
    storeModelAndDesign(model);
    storePairs(tiedSeries, phaseCodes);
    const SimulationResult result =
        runSimulationTest(allSlots(SimulationStatistic::PearsonR, 20), quiet);
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(result.slotResults[1].counts.finite, 0);
    EXPECT_EQ(result.slotResults[1].counts.atOrAbove[0], 0);
    EXPECT_EQ(result.slotResults[1].pValueText, "NaN");
}

TEST_F(SimulationRun, LastPointReadsOnlyThePairs) {
    simulation::SimulationModel model = nullModel(8, 2);
    storeModelAndDesign(model);
    storePairs({2, 5, 3, 8, 6, 4}, {1, 1, 1, 1, 1, 1});
    Module1::v1[7] = 1000;  // past the pairs: never read
    Module1::v1[8] = 1000;
    SimulationOptions options;
    options.numSimulations = 0;
    const SimulationResult result = runSimulationTest(options, quiet);
    EXPECT_DOUBLE_EQ(result.lastPoint.phaseAMean, 28.0 / 8);  // six values over n1 = 8
    EXPECT_EQ(result.lastPoint.phaseBMean, 0);                // no value, over n2 = 2
    EXPECT_NEAR(result.lastPoint.lastPointZ, -0.30860669992418394, 1e-14);
    EXPECT_TRUE(std::isnan(result.lastPoint.p));  // no simulated last value
}

// The pairs' DV at scales far from 1, where its sums overflow or its squares fall below the normal
// range: the same correlations and last-point z-score as at scale 1, the phase means scaled.
TEST_F(SimulationRun, PairsFarFromOneGiveTheStatisticsOfScaleOne) {
    const auto observe = [&](double scale) {
        storeModelAndDesign(nullModel(4, 4));
        std::vector<double> series = tiedSeries;
        for (double& value : series) {
            value *= scale;
        }
        storePairs(series, phaseCodes);
        return runSimulationTest(allSlots(SimulationStatistic::PearsonR, 0), quiet);
    };
    const SimulationResult atScaleOne = observe(1);
    for (const double scale : {1e150, 1e200, 1e-150, 1e-200, 1e307}) {
        SCOPED_TRACE(scale);
        const SimulationResult far = observe(scale);
        for (std::size_t slot = 0; slot < slotCount; ++slot) {
            EXPECT_NEAR(far.slotResults[slot].observed, atScaleOne.slotResults[slot].observed,
                        1e-14)
                << slot;
        }
        EXPECT_NEAR(far.lastPoint.lastPointZ, atScaleOne.lastPoint.lastPointZ, 1e-14);
        EXPECT_NEAR(far.lastPoint.phaseAMean / scale, atScaleOne.lastPoint.phaseAMean, 1e-14);
        EXPECT_NEAR(far.lastPoint.phaseBMean / scale, atScaleOne.lastPoint.phaseBMean, 1e-14);
    }
}

TEST_F(SimulationRun, LastPointAtTheMeanCountsEveryReplicate) {
    storeModelAndDesign(nullModel(5, 5));
    storePairs({1, 2, 3, 4, 5, 6, 7, 8, 9, 5}, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2});
    SimulationOptions options;
    options.numSimulations = 50;
    const SimulationResult result = runSimulationTest(options, quiet);
    EXPECT_EQ(result.lastPoint.lastPointZ, 0);
    EXPECT_EQ(result.lastPoint.finite, 50);
    EXPECT_EQ(result.lastPoint.lastPointExceed, 50);
    EXPECT_EQ(result.lastPoint.p, 1);
    EXPECT_EQ(result.lastPoint.correctedP, 0.999999);
    EXPECT_EQ(format(result.lastPoint.p, "0.0#####"), "1.0");
}

TEST_F(SimulationRun, ConstantSeriesHasNoLastPointTest) {
    storeModelAndDesign(nullModel(2, 2));
    storePairs({0.1, 0.1, 0.1, 0.1}, {1, 1, 2, 2});  // a two-pass mean need not equal 0.1
    SimulationOptions options;
    options.numSimulations = 10;
    const SimulationResult result = runSimulationTest(options, quiet);
    EXPECT_TRUE(std::isnan(result.lastPoint.lastPointZ));
    EXPECT_TRUE(std::isnan(result.lastPoint.p));
    EXPECT_TRUE(std::isnan(result.lastPoint.correctedP));
    EXPECT_TRUE(std::isnan(result.slotResults[1].observed));
    EXPECT_EQ(result.slotResults[1].pValueText, "NaN");
}

// A model of 0 points in a phase gives that phase no mean, also when pairs lie past phase A, and
// without a phase-B point the last-point test has no p: n2 times p would print 0.
TEST_F(SimulationRun, PhaseOfSizeZeroHasNoMean) {
    storeModelAndDesign(nullModel(6, 0));
    storePairs(tiedSeries, phaseCodes);
    SimulationOptions options;
    options.numSimulations = 20;
    const SimulationResult noPhaseB = runSimulationTest(options, quiet);
    EXPECT_DOUBLE_EQ(noPhaseB.lastPoint.phaseAMean, 23.0 / 6);
    EXPECT_TRUE(std::isnan(noPhaseB.lastPoint.phaseBMean));
    EXPECT_TRUE(std::isfinite(noPhaseB.lastPoint.lastPointZ));
    EXPECT_EQ(noPhaseB.lastPoint.finite, 20);
    EXPECT_TRUE(std::isnan(noPhaseB.lastPoint.p));
    EXPECT_TRUE(std::isnan(noPhaseB.lastPoint.correctedP));

    storeModelAndDesign(nullModel(0, 6));
    storePairs(tiedSeries, phaseCodes);
    const SimulationResult noPhaseA = runSimulationTest(options, quiet);
    EXPECT_TRUE(std::isnan(noPhaseA.lastPoint.phaseAMean));
    EXPECT_DOUBLE_EQ(noPhaseA.lastPoint.phaseBMean, 31.0 / 6);
    EXPECT_GE(noPhaseA.lastPoint.p, 0);
    EXPECT_DOUBLE_EQ(noPhaseA.lastPoint.correctedP, std::min(6 * noPhaseA.lastPoint.p, 0.999999));
}

// With no error and the data's own lines every simulated series equals the data, so every
// simulated statistic equals the observed one and no p can be below 1. The observed values lie
// just below a two-decimal step that "#.00" rounds them up to: .845 and -.687.
class ModelThatIsTheData : public SimulationRun {
  protected:
    void SetUp() override {
        SimulationRun::SetUp();
        model_ = nullModel(3, 5);
        model_.errstd = 0;
    }
    simulation::SimulationModel model_;
    const std::vector<double> phases_ = {0, 0, 0, 1, 1, 1, 1, 1};
};

TEST_F(ModelThatIsTheData, PearsonAndSpearmanGiveOne) {
    model_.slope1 = 1;
    model_.slope2 = 1;
    for (SimulationStatistic statistic :
         {SimulationStatistic::PearsonR, SimulationStatistic::SpearmanRho}) {
        storeModelAndDesign(model_);
        storePairs({1, 2, 3, 4, 5, 6, 7, 8}, phases_);
        SimulationOptions options;
        options.statistic = statistic;
        options.numSimulations = 30;
        options.usePhaseVector = true;
        const SimulationResult result = runSimulationTest(options, quiet);
        ASSERT_TRUE(result.completed);
        for (int slot : {simulation::phaseColumnSlot, simulation::levelSlot}) {
            const simulation::SlotResult& s = result.slotResults[static_cast<std::size_t>(slot)];
            EXPECT_NEAR(s.observed, 0.8451542547285166, 1e-15) << slot;
            EXPECT_EQ(s.counts.finite, 30);
            EXPECT_EQ(s.pValueText, "1.0000") << slot;
        }
    }
}

TEST_F(ModelThatIsTheData, PartialCorrelationGivesOne) {
    model_.slope1 = 1;
    model_.intercept2 = 1;
    storeModelAndDesign(model_);
    storePairs({1, 2, 3, 1, 1, 1, 1, 1}, phases_);
    SimulationOptions options;
    options.statistic = SimulationStatistic::PartialCorrelation;
    options.numSimulations = 30;
    const PartialCorrelationResult result = runPartialCorrelationTest(options, quiet);
    ASSERT_TRUE(result.completed);
    EXPECT_NEAR(result.observedPartial, -0.6868028197434454, 1e-14);
    EXPECT_EQ(result.sigtally.finite, 30);
    EXPECT_EQ(result.pValueText, "1.0000");
}

TEST_F(SimulationRun, PartialCorrelationOfTheFixture) {
    storeModelAndDesign(nullModel(4, 4));
    storePairs({2, 4, 3, 7, 8, 6, 9, 12}, phaseCodes);
    SimulationOptions options;
    options.statistic = SimulationStatistic::PartialCorrelation;
    options.numSimulations = 40;
    const PartialCorrelationResult result = runPartialCorrelationTest(options, quiet);
    ASSERT_TRUE(result.completed);
    EXPECT_NEAR(result.rxy, 0.7612189262042537, 1e-14);
    EXPECT_NEAR(result.rxz, 0.9179850920431568, 1e-14);
    EXPECT_NEAR(result.ryz, 0.8728715609439696, 1e-14);
    EXPECT_NEAR(result.observedPartial, -0.207019667802706, 1e-13);
    EXPECT_EQ(result.sigtally.finite, 40);
    EXPECT_EQ(result.sigtally.atOrAbove[0], 40);
    EXPECT_EQ(Module1::n, 8);

    // Phase codes the other way round: y flips, and so do rxy, ryz and the partial.
    storePairs({2, 4, 3, 7, 8, 6, 9, 12}, {2, 2, 2, 2, 1, 1, 1, 1});
    const PartialCorrelationResult flipped = runPartialCorrelationTest(options, quiet);
    EXPECT_NEAR(flipped.rxy, -result.rxy, 1e-14);
    EXPECT_NEAR(flipped.ryz, -result.ryz, 1e-14);
    EXPECT_NEAR(flipped.observedPartial, -result.observedPartial, 1e-13);
}

TEST_F(SimulationRun, PartialCorrelationOfZeroOverZero) {
    // x, y and z all equal the time index: every correlation is 1 and the partial is 0 / 0.
    storeModelAndDesign(nullModel(3, 3));
    storePairs({1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6});
    SimulationOptions options;
    options.statistic = SimulationStatistic::PartialCorrelation;
    options.numSimulations = 20;
    options.usePhaseVector = true;  // y = v2 = z in every replicate: all of them 0 / 0 too
    const PartialCorrelationResult same = runPartialCorrelationTest(options, quiet);
    EXPECT_EQ(same.rxy, 1);
    EXPECT_EQ(same.rxz, 1);
    EXPECT_EQ(same.ryz, 1);
    EXPECT_TRUE(std::isnan(same.observedPartial));
    EXPECT_EQ(same.pValueText, "NaN");
    EXPECT_EQ(same.sigtally.finite, 0);
    EXPECT_EQ(same.sigtally.atOrAbove[0], 0);

    options.usePhaseVector = false;  // the level vector is not the time: replicates are finite
    const PartialCorrelationResult level = runPartialCorrelationTest(options, quiet);
    EXPECT_TRUE(std::isnan(level.observedPartial));  // the observed y is the phase column still
    EXPECT_EQ(level.pValueText, "NaN");
    EXPECT_EQ(level.sigtally.finite, 20);
}

// Under independent normal errors around flat lines the Pearson r of N points with any fixed
// predictor has the density (1 - r^2)^((N - 4) / 2) / B(1/2, (N - 2) / 2), the exact t-test
// distribution. For N = 20: P(|r| >= c) = 1 - I(c) / I(1), I(c) = sum_k C(8, k) (-1)^k
// c^(2k+1) / (2k + 1).
double pearsonTail(double c) {
    const auto integral = [](double x) {
        double sum = 0;
        double binomial = 1;
        for (int k = 0; k <= 8; ++k) {
            sum += (k % 2 == 0 ? 1 : -1) * binomial * std::pow(x, 2 * k + 1) / (2 * k + 1);
            binomial = binomial * (8 - k) / (k + 1);
        }
        return sum;
    };
    return 1 - integral(c) / integral(1);
}

TEST_F(SimulationRun, PearsonNullMatchesTheExactTail) {
    storeModelAndDesign(nullModel(10, 10));
    storePairs({1, 3, 2, 4, 3, 5, 4, 6, 5, 7, 5, 6, 8, 7, 9, 8, 10, 9, 11, 12},
               std::vector<double>(20, 1));
    SimulationOptions options = allSlots(SimulationStatistic::PearsonR, 40000);
    options.usePhaseVector = false;  // the phase column is constant here
    const SimulationResult result = runSimulationTest(options, quiet);
    ASSERT_TRUE(result.completed);
    const double m = 40000;
    for (int slot = 1; slot < slotCount; ++slot) {
        const simulation::SlotResult& s = result.slotResults[static_cast<std::size_t>(slot)];
        ASSERT_EQ(s.counts.finite, 40000);
        for (int row = 0; row <= 100; ++row) {
            const double p = pearsonTail(row / 100.0);
            if (m * p * (1 - p) < 20) {
                continue;  // too few expected to bound by the normal approximation
            }
            EXPECT_NEAR(static_cast<double>(s.counts.atOrAbove[static_cast<std::size_t>(row)]),
                        m * p, sixSigma(m, p))
                << "slot " << slot << " row " << row;
        }
        const int row = simulation::observedRow(s.observed);
        const double p = pearsonTail(row / 100.0);
        // The text is rounded to 4 decimals and floored at 0.0001.
        EXPECT_NEAR(val(s.pValueText), p, sixSigma(m, p) / m + 0.0001) << "slot " << slot;
    }
}

// A series whose phase-A values all lie below its phase-B values has the largest |rho| with the
// level vector, and a continuous null series is so separated, either way, with probability
// 2 / C(N, n1). The next smaller |rho| rounds below the row of the largest.
TEST_F(SimulationRun, SpearmanSeparatedSeriesHasTwoOverBinomialN) {
    struct Case {
        Module1::Integer n1, n2;
        double combinations;
    };
    for (const Case& c : {Case{4, 4, 70}, Case{5, 5, 252}}) {
        storeModelAndDesign(nullModel(c.n1, c.n2));
        std::vector<double> series;
        for (Module1::Integer i = 1; i <= c.n1 + c.n2; ++i) {
            series.push_back(static_cast<double>(i));
        }
        storePairs(series, std::vector<double>(series.size(), 1));
        SimulationOptions options;
        options.statistic = SimulationStatistic::SpearmanRho;
        options.numSimulations = 40000;
        options.testSlopeChange = false;
        const SimulationResult result = runSimulationTest(options, quiet);
        const simulation::SlotResult& level = result.slotResults[1];
        EXPECT_NEAR(level.observed, c.n1 == 4 ? 8 / std::sqrt(84.0) : 12.5 / std::sqrt(206.25),
                    1e-14);
        const double m = 40000;
        const double p = 2 / c.combinations;
        EXPECT_NEAR(val(level.pValueText), p, sixSigma(m, p) / m + 0.00005) << c.n1;
    }
}

// With no autocorrelation in phase A and the AR(1) errors of phase B started from a first draw,
// the last simulated value is normal with mean N slope2 + intercept2 and variance
// sum_{j<n2} c^(2j) = (1 - c^(2 n2)) / (1 - c^2).
TEST_F(SimulationRun, LastPointShareHasItsClosedForm) {
    simulation::SimulationModel model = nullModel(5, 10);
    model.intercept2 = 0.5;
    model.slope2 = 0.05;
    model.progautocorr2 = 0.5;
    storeModelAndDesign(model);
    storePairs({0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 4}, std::vector<double>(15, 1));
    SimulationOptions options;
    options.numSimulations = 40000;
    const SimulationResult result = runSimulationTest(options, quiet);
    const double z = std::fabs(result.lastPoint.lastPointZ);
    const double mean = 15 * 0.05 + 0.5;
    const double sd = std::sqrt((1 - std::pow(0.25, 10)) / (1 - 0.25));
    const double p = 0.5 * std::erfc((z - mean) / (sd * std::sqrt(2.0))) +
                     0.5 * std::erfc((z + mean) / (sd * std::sqrt(2.0)));
    EXPECT_EQ(result.lastPoint.finite, 40000);
    EXPECT_NEAR(result.lastPoint.p, p, sixSigma(40000, p) / 40000);
    EXPECT_DOUBLE_EQ(result.lastPoint.correctedP, std::min(10 * result.lastPoint.p, 0.999999));
}

TEST(SimulationRunDeathTest, OnlyPearsonAndSpearmanRunTheSlotTest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Module1::reset();
    NoProgress quiet;
    SimulationOptions options;
    options.statistic = SimulationStatistic::PartialCorrelation;
    EXPECT_DEATH(runSimulationTest(options, quiet), "Pearson and Spearman");
}

}  // namespace
