// The bootstrapped autocorrelation: the observed and the bootstrap r, the counts of an exactly
// enumerated bootstrap and of a seeded one, and the report.

#include "bootstrap/autocorrelation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bootstrap/autocorrelation_series.h"
#include "core/engine_fixture.h"
#include "core/number_text.h"
#include "core/statistics.h"
#include "simulation/report_golden.h"
#include "split_run.h"
#include "thread_count.h"

namespace {

using bootstrap::AutocorrelationOptions;
using bootstrap::AutocorrelationSeries;
using bootstrap::DirectionCount;
using Module1::Integer;
using report_golden::append;
using report_golden::closing;
using report_golden::expectReport;
using report_golden::heading;
using report_golden::Lines;

// Returns the resample's r for lags 1 to lags, lag l at index l - 1; the deviations vector is
// sized to the resample for bootstrapLags to write into, and it is dropped on return.
std::vector<double> bootstrapR(const std::vector<double>& resample, std::size_t lags) {
    std::vector<double> deviations(resample.size());
    std::vector<double> r(lags);
    bootstrap::bootstrapLags(resample, deviations, r);
    return r;
}

TEST(AutocorrelationLags, ObservedCarriesItsDivisorsAndTheBootstrapRDoesNot) {
    // 1, 3, 2: C(1) = -1 over 2 products, C(0) = 2 over 3 values: (-1/2) / (2/3).
    EXPECT_DOUBLE_EQ(bootstrap::observedLags(std::vector<double>{1, 3, 2}, 1)[0].observed, -0.75);
    // The same values as a resample in the same order: D(1) / D(0) = -1 / 2.
    EXPECT_DOUBLE_EQ(bootstrapR({1, 3, 2}, 1)[0], -0.5);
    // Unclamped: 1, 0, 0, 0, 1 at lag 4 is 1.5.
    const auto wide = bootstrap::observedLags(std::vector<double>{1, 0, 0, 0, 1}, 4);
    // The mean 0.4 gives deviations .6, -.4, -.4, -.4, .6, so C(4) = .36 over its 1 product and
    // C(0) = 1.2 / 5 = .24, and r = .36 / .24 = 1.5. It is above 1 because the two sums have
    // different divisors.
    EXPECT_EQ(format(wide[3].observed, "+#.000"), "+1.500");
}

TEST(AutocorrelationLags, EdgesOfTheLagsAndOfTheSpread) {
    // Three values with five lags asked: there is still one entry per lag, lag 3 equal to N and
    // lags 4 and 5 above it.
    const auto observed = bootstrap::observedLags(std::vector<double>{1, 2, 3}, 5);
    ASSERT_EQ(observed.size(), 5u);
    EXPECT_TRUE(std::isnan(observed[2].observed));  // lag = N
    for (std::size_t l : {3u, 4u}) {                // lag > N: -0
        EXPECT_EQ(observed[l].observed, 0);
        // The sign bit is checked as well as the value, since -0 and +0 compare equal.
        EXPECT_TRUE(std::signbit(observed[l].observed));
    }
    // A constant series has no spread, so C(0) is 0 and every lag's r is 0 / 0, which is NaN.
    for (const DirectionCount& lag : bootstrap::observedLags(std::vector<double>{7, 7, 7}, 2)) {
        EXPECT_TRUE(std::isnan(lag.observed));
    }
    // Zero lags asked gives an empty vector.
    EXPECT_TRUE(bootstrap::observedLags(std::vector<double>{1, 2}, 0).empty());

    // A resample's lags at and above N sum nothing: 0; without spread every lag is NaN.
    const auto r = bootstrapR({1, 2, 3}, 5);
    // Unlike the observed lag 3, which is NaN, a resample's lag 3 is 0; EXPECT_EQ against 0 would
    // also pass for -0.
    EXPECT_EQ(r[2], 0);
    EXPECT_EQ(r[4], 0);
    // 0.1 has no exact binary value, so NaN is required even where the mean of three copies need
    // not equal 0.1 bit for bit.
    for (double b : bootstrapR({0.1, 0.1, 0.1}, 3)) {
        EXPECT_TRUE(std::isnan(b));
    }
}

// Thirteen lags of eleven values: lags 11 to 13 have no products, and the direct sum below stays 0
// for them.
TEST(AutocorrelationLags, LagsSummedTogetherEqualEachLagSummedAlone) {
    const std::vector<double> x = {4, 1, 6, 3, 9, 2, 2, 8, 5, 7, 1};
    const auto all = bootstrapR(x, 13);
    for (std::size_t l = 1; l <= 13; ++l) {
        const double m = statistics::mean(x);
        double lagSum = 0;
        // Testing k + l < x.size(), rather than k < x.size() - l, keeps the bound from wrapping
        // for lags 12 and 13, where the unsigned subtraction would go below zero.
        for (std::size_t k = 0; k + l < x.size(); ++k) {
            lagSum += (x[k] - m) * (x[k + l] - m);
        }
        // Exact equality, with no tolerance: bootstrapR must add the same products in the same
        // order and divide by the same centredSquares value, or the last bits differ.
        EXPECT_EQ(all[l - 1], lagSum / statistics::centredSquares(x, m)) << "lag " << l;
    }
}

// Uniforms that walk through every resample of n values in turn: draw k of resample j takes the
// k-th base-n digit of j, at the middle of its index's interval.
struct Enumeration {
    // The number of values per resample, which is also the base of the digits.
    std::int64_t n;
    // Uniforms handed out so far; n consecutive draws make up one resample.
    std::int64_t draw = 0;
    double operator()() {
        // With n = 5, draw 7 is resample j = 1, draw k = 2: two divisions take j to 0, giving 0.5
        // / 5 = 0.1. Draw 5 is resample 1, draw 0, giving 1.5 / 5 = 0.3.
        std::int64_t j = draw / n;
        const std::int64_t k = draw % n;
        ++draw;
        for (std::int64_t i = 0; i < k; ++i) {
            j /= n;
        }
        // (d + 0.5) / n lies in the middle of [d / n, (d + 1) / n), away from both edges.
        return (static_cast<double>(j % n) + 0.5) / static_cast<double>(n);
    }
};

// Five values give 5^5 = 3125 resamples, few enough to enumerate.
const std::vector<double> exactBlock = {4, 1, 6, 3, 9};

TEST(AutocorrelationBootstrap, EveryResampleOnceGivesTheEnumeratedShares) {
    auto lags = bootstrap::observedLags(exactBlock, 4);
    NoProgress quiet;
    // At five uniforms per resample, resamples 1 to 3125 use draws 0 to 15624, so each digit
    // string comes up once.
    ASSERT_TRUE(bootstrap::resampleBlock(exactBlock, 1, 3125, Enumeration{5}, lags, quiet));
    // The 5 constant resamples have no r: the denominator is 3120.
    const std::int64_t counts[] = {918, 69, 0, 90};
    for (std::size_t l = 0; l < 4; ++l) {
        EXPECT_EQ(lags[l].finite, 3120) << "lag " << l + 1;
        EXPECT_EQ(lags[l].count, counts[l]) << "lag " << l + 1;
    }
    // Lag 3 counted no resample, yet its p is exactly 0.0001 rather than 0 / 3120.
    EXPECT_EQ(lags[2].p(), 0.0001);
    // With a nonzero count, p is the share among the finite r: 918 / 3120 ≈ 0.294 for lag 1.
    EXPECT_DOUBLE_EQ(lags[0].p(), 918.0 / 3120);
}

TEST(AutocorrelationBootstrap, ASeededRunLiesNearTheEnumeratedShares) {
    seedRandom(2024);
    auto lags = bootstrap::observedLags(exactBlock, 4);
    NoProgress quiet;
    constexpr Integer draws = 200000;
    ASSERT_TRUE(bootstrap::resampleBlock(exactBlock, 1, draws, GlobalUniform{}, lags, quiet));
    const double shares[] = {918.0 / 3120, 69.0 / 3120, 0, 90.0 / 3120};
    for (std::size_t l = 0; l < 4; ++l) {
        const double share =
            static_cast<double>(lags[l].count) / static_cast<double>(lags[l].finite);
        // The binomial standard deviation of a share over lags[l].finite resamples.
        const double sd =
            std::sqrt(shares[l] * (1 - shares[l]) / static_cast<double>(lags[l].finite));
        // 5 sd allows for sampling noise. The added 1e-12 matters only for lag 3, whose share 0
        // gives sd 0, so any count above 0 there fails.
        EXPECT_NEAR(share, shares[l], 5 * sd + 1e-12) << "lag " << l + 1;
    }
}

// Stops after resample `at`.
class StopAt final : public RunProgress {
  public:
    // at_ is the first index answered false: iteration returns true below it.
    explicit StopAt(Integer at) : at_(at) {}
    bool iteration(Integer i) override {
        // Each index asked is recorded, so tests can count the calls and see the first and the
        // last.
        seen.push_back(i);
        return i < at_;
    }
    std::vector<Integer> seen;

  private:
    Integer at_;
};

class AutocorrelationRun : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Report lines end with cps, and the checks below look for \r\n.
        Module1::cps = "\r\n";
        // A fixed seed gives each test the same resamples on every run.
        seedRandom(11);
    }
};

TEST_F(AutocorrelationRun, CountsOnAcrossBlocksAndACancelLeavesNAtTheRunningBlock) {
    // Nine rows, in phases 1 (3 rows), 2 (2 rows) and 3 (4 rows).
    fillGrid({{"1", "1"},
              {"3", "1"},
              {"2", "1"},
              {"5", "2"},
              {"4", "2"},
              {"6", "3"},
              {"9", "3"},
              {"7", "3"},
              {"8", "3"}});
    Module1::loadinfo();
    Module1::loadphases();
    AutocorrelationOptions options;
    options.bootstraps = 100;
    // Resample numbers run on across blocks: all data 1-100, phase 1 101-200, phase 2 201-300, so
    // 250 falls in phase 2.
    StopAt stop(250);  // in block 2, phase 2
    const auto result = bootstrap::runAutocorrelation(options, stop);
    EXPECT_FALSE(result.completed);
    // The cancelling call is the 250th; no later resample is asked about.
    ASSERT_EQ(stop.seen.size(), 250u);
    EXPECT_EQ(stop.seen.front(), 1);
    EXPECT_EQ(stop.seen.back(), 250);
    // n is left at the size of phase 2, the block running when the run stopped, rather than all
    // data's 9.
    EXPECT_EQ(Module1::n, 2);
}

// A block's lag lines: r as the engine computed it (checked above), p matched by pattern.
Lines lagLines(const bootstrap::AutocorrelationBlock& block) {
    Lines lines;
    for (std::size_t l = 0; l < block.lags.size(); ++l) {
        // r is taken from the result, so this pins only how the report prints r, as +#.000, and
        // the NaN p of a non-finite r.
        const double r = block.lags[l].observed;
        append(lines, {"", "Lag-" + std::to_string(l + 1) + " = " + format(r, "+#.000") +
                               ", p = " + (std::isfinite(r) ? "{bp}" : "NaN")});
    }
    return lines;
}

TEST_F(AutocorrelationRun, RawReportOfTwoPhases) {
    // Phase 1 is 1, 3, 2, whose lag-1 r is the -0.75 above; phase 2 holds 6, 4, 9, 5.
    fillGrid({{"1", "1"}, {"3", "1"}, {"2", "1"}, {"6", "2"}, {"4", "2"}, {"9", "2"}, {"5", "2"}});
    Module1::loadinfo();
    Module1::loadphases();
    AutocorrelationOptions options;
    options.bootstraps = 200;
    options.lags = 3;
    NoProgress quiet;
    const auto result = bootstrap::runAutocorrelation(options, quiet);
    ASSERT_TRUE(result.completed);
    EXPECT_DOUBLE_EQ(result.blocks[1].lags[0].observed, -0.75);
    EXPECT_TRUE(std::isnan(result.blocks[1].lags[2].observed));  // lag = N of phase 1

    // Blocks come in order, all data and then each phase, each under its own heading.
    Lines expected = heading({"Autocorrelations"});
    append(expected, {"ALL DATA", "N-Size = 7", ""});
    append(expected, lagLines(result.blocks[0]));
    append(expected, heading({"Autocorrelations"}));
    append(expected, {"PHASE: 1", "N-Size = 3", ""});
    append(expected, lagLines(result.blocks[1]));
    append(expected, heading({"Autocorrelations"}));
    append(expected, {"PHASE: 2", "N-Size = 4", ""});
    append(expected, lagLines(result.blocks[2]));
    append(expected, closing());
    const std::string report = bootstrap::autocorrelationReport(result);
    expectReport(report, expected);
    // A NaN r prints as NaN, with its p as NaN too.
    EXPECT_NE(report.find("Lag-3 = NaN, p = NaN\r\n"), std::string::npos);
}

// Each block's run above the one-block limit is split: its counts are its blocks' replayed by hand,
// the generator's jumps going on from block to block, and the report is the same on any number of
// threads.
TEST_F(AutocorrelationRun, ASplitRunCountsItsBlocksAlikeOnEveryThreadCount) {
    fillGrid({{"1", "1"}, {"3", "1"}, {"2", "1"}, {"6", "2"}, {"4", "2"}, {"9", "2"}, {"5", "2"}});
    Module1::loadinfo();
    Module1::loadphases();
    AutocorrelationOptions options;
    // Seven and a half blockSize per data block, above the one-block limit, so each block's run is
    // split and its last part is partial.
    options.bootstraps = 7 * blockrun::blockSize + blockrun::blockSize / 2;
    ASSERT_GT(options.bootstraps, blockrun::oneBlockLimit);
    seedRandom(23);
    // A copy of the seeded generator for the hand replay; each runAutocorrelation below reseeds
    // with 23.
    velmor_random::State state = velmor_random::globalState;
    NoProgress quiet;
    std::vector<std::vector<DirectionCount>> expected;
    // Block i covers resamples i * bootstraps + 1 to (i + 1) * bootstraps, and the same state
    // carries on into the next block.
    for (Integer i = 0; i <= Module1::numphases; ++i) {
        const auto block = Module1::values(Module1::v[static_cast<std::size_t>(i)],
                                           Module1::phasen[static_cast<std::size_t>(i)]);
        std::vector<DirectionCount>& lags =
            expected.emplace_back(bootstrap::observedLags(block, options.lags));
        replaySplitRun(
            state, i * options.bootstraps + 1, (i + 1) * options.bootstraps,
            [&](Integer first, Integer last, SplitUniform& uniform) {
                ASSERT_TRUE(bootstrap::resampleBlock(block, first, last, uniform, lags, quiet));
            });
    }
    std::string firstReport;
    for (const int threads : threadCountsToCompare) {
        SCOPED_TRACE(threads);
        const ScopedThreads scoped(threads);
        seedRandom(23);
        const auto result = bootstrap::runAutocorrelation(options, quiet);
        ASSERT_TRUE(result.completed);
        ASSERT_EQ(result.blocks.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            for (std::size_t l = 0; l < expected[i].size(); ++l) {
                EXPECT_EQ(result.blocks[i].lags[l].count, expected[i][l].count) << i << ", " << l;
                EXPECT_EQ(result.blocks[i].lags[l].finite, expected[i][l].finite) << i << ", " << l;
            }
        }
        const std::string report = bootstrap::autocorrelationReport(result);
        // The first report is kept, and each later one must match it byte for byte.
        if (firstReport.empty()) {
            firstReport = report;
        }
        EXPECT_EQ(report, firstReport);
    }
}

TEST_F(AutocorrelationRun, OlsReportMarksEveryBlock) {
    fillGrid({{"1", "1"}, {"3", "1"}, {"2", "1"}, {"8", "2"}, {"5", "2"}, {"9", "2"}});
    const std::string listing = Module1::fitOLSmodel();
    // rfind at position 0 checks that the listing starts with the rule and the residuals title.
    EXPECT_EQ(listing.rfind("_________________________\r\n\r\nResiduals of Fitted OLS Model", 0),
              0u);
    AutocorrelationOptions options;
    options.bootstraps = 100;
    options.lags = 1;
    options.series = AutocorrelationSeries::olsResiduals;
    NoProgress quiet;
    // The run follows fitOLSmodel with no loadinfo or loadphases call between them.
    const auto result = bootstrap::runAutocorrelation(options, quiet);
    Lines expected;
    const char* names[] = {"ALL DATA", "PHASE: 1", "PHASE: 2"};
    const char* sizes[] = {"N-Size = 6", "N-Size = 3", "N-Size = 3"};
    for (std::size_t i = 0; i < 3; ++i) {
        // Each block's heading, the phases' included, carries the OLS Residuals line.
        append(expected, heading({"Autocorrelations", "OLS Residuals"}));
        append(expected, {names[i], sizes[i], ""});
        append(expected, lagLines(result.blocks[i]));
    }
    append(expected, closing());
    expectReport(bootstrap::autocorrelationReport(result), expected);
}

TEST_F(AutocorrelationRun, RemovalReportMarksTheAllDataBlockOnly) {
    fillGrid({{"1", "1"}, {"2", "1"}, {"3", "1"}, {"6", "2"}, {"7", "2"}, {"8", "2"}});
    // RemoveLevel must report removed for the heading mark below to be expected.
    ASSERT_EQ(Module1::RemoveLevel(), Module1::LevelRemoval::removed);
    AutocorrelationOptions options;
    options.bootstraps = 100;
    // With no lags, each block shows only its heading, name and size.
    options.lags = 0;
    options.series = AutocorrelationSeries::phaseEffectRemoved;
    NoProgress quiet;
    const auto result = bootstrap::runAutocorrelation(options, quiet);
    Lines expected = heading({"Autocorrelations", "Phase-Effect Removed"});
    append(expected, {"ALL DATA", "N-Size = 6", ""});
    append(expected, heading({"Autocorrelations"}));
    append(expected, {"PHASE: 1", "N-Size = 3", ""});
    append(expected, heading({"Autocorrelations"}));
    append(expected, {"PHASE: 2", "N-Size = 3", ""});
    append(expected, closing());
    expectReport(bootstrap::autocorrelationReport(result), expected);

    // Refused removal: no mark.
    Module1::phaseromved = false;
    const auto raw = bootstrap::runAutocorrelation(options, quiet);
    // The result's flag follows phaseromved, even though options.series still asks for
    // phaseEffectRemoved.
    EXPECT_FALSE(raw.phaseEffectRemoved);
}

// The same data at scales far from 1, whose products overflow or fall below the normal range,
// through each of the series options: the observed r of every lag is the one at scale 1; at a
// power of two, which scales exactly, so is the whole report, every resample's r included.
TEST_F(AutocorrelationRun, DataFarFromOneGiveTheAutocorrelationsOfScaleOne) {
    const std::vector<double> data = {1, 3, 2, 5, 6, 4, 9, 5, 8};
    const char* codes[] = {"1", "1", "1", "1", "2", "2", "2", "2", "2"};
    // Builds the grid for one scale and series, prepares it as that series needs, and runs with
    // seed 5, so every scale gets the same uniforms.
    const auto runAt = [&](double scale, AutocorrelationSeries series) {
        GridRows rows;
        for (std::size_t i = 0; i < data.size(); ++i) {
            char text[32];
            // %.17g writes enough digits for the text to read back as the same double.
            std::snprintf(text, sizeof text, "%.17g", data[i] * scale);
            rows.emplace_back(text, codes[i]);
        }
        dataGrid().open();
        fillGrid(rows);
        if (series == AutocorrelationSeries::olsResiduals) {
            Module1::fitOLSmodel();
        } else if (series == AutocorrelationSeries::phaseEffectRemoved) {
            EXPECT_EQ(Module1::RemoveLevel(), Module1::LevelRemoval::removed);
        } else {
            Module1::loadinfo();
            Module1::loadphases();
        }
        AutocorrelationOptions options;
        options.bootstraps = 400;
        options.lags = 3;
        options.series = series;
        NoProgress quiet;
        seedRandom(5);
        return bootstrap::runAutocorrelation(options, quiet);
    };
    for (const AutocorrelationSeries series :
         {AutocorrelationSeries::raw, AutocorrelationSeries::olsResiduals,
          AutocorrelationSeries::phaseEffectRemoved}) {
        SCOPED_TRACE(static_cast<int>(series));
        const auto atScaleOne = runAt(1, series);
        // Decimal scales are not exact in binary, so the observed r is compared within 1e-13.
        for (const double scale : {1e150, 1e200, 1e-150, 1e-200}) {
            SCOPED_TRACE(scale);
            const auto far = runAt(scale, series);
            ASSERT_EQ(far.blocks.size(), 3u);
            for (std::size_t i = 0; i < far.blocks.size(); ++i) {
                for (std::size_t l = 0; l < far.blocks[i].lags.size(); ++l) {
                    const double r = atScaleOne.blocks[i].lags[l].observed;
                    // Requires a finite r at scale 1, so no comparison is made against a NaN.
                    ASSERT_TRUE(std::isfinite(r));
                    EXPECT_NEAR(far.blocks[i].lags[l].observed, r, 1e-13) << i << ", " << l;
                }
            }
        }
        const std::string report = bootstrap::autocorrelationReport(atScaleOne);
        // 2^600, 2^1000, 2^-600 and 2^-1000 scale these values exactly and keep them normal, so
        // the whole report, p included, must match scale 1.
        for (const int exponent : {600, 1000, -600, -1000}) {
            SCOPED_TRACE(exponent);
            EXPECT_EQ(bootstrap::autocorrelationReport(runAt(std::ldexp(1.0, exponent), series)),
                      report);
        }
    }
}

TEST_F(AutocorrelationRun, NoLagsStillResamplesAndAnRAboveNPrintsPlusZero) {
    // The empty phase column leaves a single block, all data, of 3 values.
    fillGrid({{"1", ""}, {"3", ""}, {"2", ""}});
    Module1::loadinfo();
    Module1::loadphases();
    AutocorrelationOptions options;
    options.bootstraps = 100;
    options.lags = 5;
    // A stop far past the run never cancels; it only counts the calls.
    StopAt never(1'000'000);
    const auto result = bootstrap::runAutocorrelation(options, never);
    // 100 calls for 100 bootstraps: one block.
    EXPECT_EQ(never.seen.size(), 100u);
    const std::string report = bootstrap::autocorrelationReport(result);
    EXPECT_NE(report.find("Lag-3 = NaN, p = NaN\r\n"), std::string::npos);
    // Lags 4 and 5 are above N = 3: the observed -0 prints as +.000, and p as .9999.
    EXPECT_NE(report.find("Lag-4 = +.000, p = .9999\r\n"), std::string::npos);
    EXPECT_NE(report.find("Lag-5 = +.000, p = .9999\r\n"), std::string::npos);

    // With no lags, the run still makes all 100 resamples and reports each one.
    options.lags = 0;
    StopAt again(1'000'000);
    bootstrap::runAutocorrelation(options, again);
    EXPECT_EQ(again.seen.size(), 100u);
}

}  // namespace
