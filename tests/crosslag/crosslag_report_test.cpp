/*
 * Checks the cross-lag report end to end. The fixture resets Module1, stores the data pairs, and
 * builds an error-free model whose replicates copy the data. run() executes runCrossLag and
 * formats the result with crossLagReport, and the output is compared against golden lines. Further
 * tests cover option-text refusals, cancellation, and a multi-block run whose report and
 * Module1::rr must match across thread counts and match a block-by-block replay.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/block_runner.h"
#include "core/module1.h"
#include "core/random.h"
#include "crosslag/crosslag_analysis.h"
#include "simulation/report_golden.h"
#include "simulation/simulation_fixture.h"
#include "split_run.h"
#include "thread_count.h"

namespace {

using crosslag::CorrelationMethod;
using crosslag::CrossLagOptions;
using crosslag::Integer;
using report_golden::Lines;
using simulation_test::RecordingProgress;

// Uses the same layout as the correlation bar: left spaces, marks before the "|", marks after it,
// then right spaces.
std::string bar(int left, int before, int after, int right, char mark) {
    return std::string(static_cast<std::size_t>(left), ' ') +
           std::string(static_cast<std::size_t>(before), mark) + "|" +
           std::string(static_cast<std::size_t>(after), mark) +
           std::string(static_cast<std::size_t>(right), ' ');
}

// The heading is a 39-underscore rule, a blank line and two fixed titles, then any method or
// correction titles, then a 37-underscore rule and a blank line. With no extra titles this comes
// to six lines.
Lines heading(const std::vector<std::string>& extraTitles) {
    Lines lines = {std::string(39, '_'), "", "Cross Correlations",
                   "Simulation Modeling for Significance Testing"};
    lines.insert(lines.end(), extraTitles.begin(), extraTitles.end());
    report_golden::append(lines, {std::string(37, '_'), ""});
    return lines;
}

class CrossLagReport : public testing::Test {
  protected:
    // Resetting first stops stored pairs, n and rr left by an earlier test from leaking in. cps is
    // set to "\r\n" for every test.
    void SetUp() override {
        Module1::reset();
        Module1::cps = "\r\n";
        // x = t, y = 2t + 1: exactly the lines of the model below without errors.
        simulation_test::storePairs({1, 2, 3, 4, 5, 6}, {3, 5, 7, 9, 11, 13});
    }
    // Resets again so later tests never see this test's stored pairs.
    void TearDown() override { Module1::reset(); }

    // Both columns' lines with StDev 0, so that every replicate equals the data.
    static CrossLagOptions exactModel() {
        // Setting sd to 0 removes all noise, so the first line is t and the second is 2t + 1. Both
        // match the stored data exactly, so every replicate's correlations equal the observed
        // ones.
        CrossLagOptions options;
        options.model.length = 6;
        options.model.first = {.mean = 0, .sd = 0, .autocorr = 0.3, .intercept = 0, .slope = 1};
        options.model.second = {.mean = 0, .sd = 0, .autocorr = 0, .intercept = 1, .slope = 2};
        // lags drives the computation, while lagsText is what the report prints under "Number of
        // lags to display". The two are set in agreement here.
        options.model.lags = 2;
        options.lagsText = "2";
        options.numSimulations = 10;
        return options;
    }

    // Requires a completed run, and requires n to hold the pair count of 6 afterwards.
    static std::string run(const CrossLagOptions& options) {
        RecordingProgress progress;
        const crosslag::CrossLagResult result = crosslag::runCrossLag(options, progress);
        EXPECT_TRUE(result.completed);
        EXPECT_EQ(Module1::n, 6) << "n is the pair count after the run";
        return crosslag::crossLagReport(options, result);
    }
};

TEST_F(CrossLagReport, ReplicatesEqualToTheDataGivePOne) {
    const CrossLagOptions options = exactModel();
    Lines expected = heading({"Bonferroni Corrected for Multiple Comparisons"});
    report_golden::append(expected, {
                                        "Number of simulation models = 10",
                                        "Number of lags to display = 2",
                                        "Valid pairwise N = 6",
                                        "Alpha = 0.01",
                                        "Var1 leading Var2",
                                        "",
                                        "LAG:-02 r=+0.06  p= 1.000" + bar(25, 0, 1, 24, '.'),
                                        "LAG:-01 r=+0.50  p= 1.000" + bar(25, 0, 12, 13, '.'),
                                        "LAG:0   r=+1.00  p= 1.000" + bar(25, 0, 25, 0, '.'),
                                        "LAG:+01 r=+0.50  p= 1.000" + bar(25, 0, 12, 13, '.'),
                                        "LAG:+02 r=+0.06  p= 1.000" + bar(25, 0, 1, 24, '.'),
                                    });
    report_golden::expectReport(run(options), expected);
}

// x and 2x + 1 rank identically over every overlap, so rho = 1 at each lag. Without Bonferroni,
// alpha stays at 0.05.
TEST_F(CrossLagReport, SpearmanWithoutBonferroni) {
    CrossLagOptions options = exactModel();
    options.model.method = CorrelationMethod::Spearman;
    options.bonferroni = false;
    Lines expected = heading({"Non-parametric (Spearman Rho)"});
    report_golden::append(expected,
                          {"Number of simulation models = 10", "Number of lags to display = 2",
                           "Valid pairwise N = 6", "Alpha = 0.05", "Var1 leading Var2", ""});
    for (const std::string lag : {"-02", "-01", "0  ", "+01", "+02"}) {
        expected.push_back("LAG:" + lag + " r=+1.00  p= 1.000" + bar(25, 0, 25, 0, '.'));
    }
    report_golden::expectReport(run(options), expected);
}

// The data falls where the model's rising lines never do: every lag is significant.
TEST_F(CrossLagReport, ReversedSecondColumnIsSignificantEverywhere) {
    // The data now falls with t, so every lag's r is negative. No noise-free rising replicate
    // comes that low, so p = 0.000 falls below alpha. Those lines are drawn with 'O' marks instead
    // of '.'.
    simulation_test::storePairs({1, 2, 3, 4, 5, 6}, {13, 11, 9, 7, 5, 3});
    CrossLagOptions options = exactModel();
    options.model.method = CorrelationMethod::Pearson;
    Lines expected = heading({"Bonferroni Corrected for Multiple Comparisons"});
    report_golden::append(expected, {
                                        "Number of simulation models = 10",
                                        "Number of lags to display = 2",
                                        "Valid pairwise N = 6",
                                        "Alpha = 0.01",
                                        "Var1 leading Var2",
                                        "",
                                        "LAG:-02 r=-0.06  p= 0.000" + bar(24, 1, 0, 25, 'O'),
                                        "LAG:-01 r=-0.50  p= 0.000" + bar(13, 12, 0, 25, 'O'),
                                        "LAG:0   r=-1.00  p= 0.000" + bar(0, 25, 0, 25, 'O'),
                                        "LAG:+01 r=-0.50  p= 0.000" + bar(13, 12, 0, 25, 'O'),
                                        "LAG:+02 r=-0.06  p= 0.000" + bar(24, 1, 0, 25, 'O'),
                                    });
    report_golden::expectReport(run(options), expected);
}

// With no replicates there is no tail share, so p prints as NaN and the bar keeps '.' marks. With
// K = 0 there is one lag, so the Bonferroni alpha is 0.05 / 1 = 0.05.
TEST_F(CrossLagReport, NoSimulationsGiveNaN) {
    CrossLagOptions options = exactModel();
    options.numSimulations = 0;
    options.model.lags = 0;
    options.lagsText = "0";
    Lines expected = heading({"Bonferroni Corrected for Multiple Comparisons"});
    report_golden::append(expected,
                          {"Number of simulation models = 0", "Number of lags to display = 0",
                           "Valid pairwise N = 6", "Alpha = 0.05", "Var1 leading Var2", "",
                           "LAG:0   r=+1.00  p= NaN" + bar(25, 0, 25, 0, '.')});
    report_golden::expectReport(run(options), expected);
}

TEST_F(CrossLagReport, LagsAsTypedAndTruncated) {
    // Fields follow the OptionTexts order used in EachRefusalNamesItsField, giving the same model
    // as exactModel except the lags text "2.7".
    const crosslag::OptionTexts texts{"6", "0", "1", "0.3", "0",  "0",   "1",
                                      "2", "0", "0", "0",   "10", "2.7", ".05"};
    ASSERT_EQ(crosslag::optionTextsRefusal(texts), "");
    const CrossLagOptions options = crosslag::optionsFromTexts(texts, false, false);
    // The lag count is truncated to 2, but the report prints the text as typed.
    EXPECT_EQ(options.model.lags, 2);
    const Lines lines = report_golden::reportLines(run(options));
    // The six setting lines start at index 6, so indices 12 to 16 are the five lag lines from -2
    // to +2.
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[7], "Number of lags to display = 2.7");
    EXPECT_EQ(lines[12].substr(0, 10), "LAG:-02 r=");
    EXPECT_EQ(lines[16].substr(0, 10), "LAG:+02 r=");
}

// A constant first column has no correlation at any lag, so the report ends after the settings'
// blank line with no lag lines at all.
TEST_F(CrossLagReport, ConstantColumnHasNoLagLines) {
    simulation_test::storePairs({4, 4, 4, 4, 4, 4}, {3, 5, 7, 9, 11, 13});
    CrossLagOptions options = exactModel();
    options.bonferroni = false;
    const auto expected = [](const std::string& lags) {
        Lines lines = heading({});
        report_golden::append(
            lines, {"Number of simulation models = 10", "Number of lags to display = " + lags,
                    "Valid pairwise N = 6", "Alpha = 0.05", "Var1 leading Var2", ""});
        return lines;
    };
    report_golden::expectReport(run(options), expected("2"));
}

// The dialog refuses a negative K, so a run never reports the heading alone as if it had run.
TEST_F(CrossLagReport, NegativeLagsAreNoRun) {
    // runCrossLag is expected to stop the process with this message rather than report a run that
    // covers no lag.
    CrossLagOptions options = exactModel();
    options.model.lags = -1;
    NoProgress progress;
    EXPECT_DEATH(crosslag::runCrossLag(options, progress), "a number of lags from 0");
}

TEST_F(CrossLagReport, CancelEndsTheRunUncompleted) {
    // Progress is built with 3. The run ends uncompleted once the progress has seen 1, 2 and 3.
    RecordingProgress progress(3);
    const crosslag::CrossLagResult result = crosslag::runCrossLag(exactModel(), progress);
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(progress.seen, (std::vector<std::int64_t>{1, 2, 3}));
}

// The bytes of some doubles: NaN compares equal to the same NaN.
std::string bytes(std::span<const double> values) {
    // Compares the raw bytes, so a NaN matches the identical NaN where operator== would fail.
    return {reinterpret_cast<const char*>(values.data()), values.size_bytes()};
}

// A run of more than one block: its tally is the blocks' drawn from the process's generator after
// 0, 1 and 2 jumps, merged in block order, rr the last block's last replicate; and the report and
// rr come out the same on any number of threads.
TEST_F(CrossLagReport, SplitRunIsTheSameOnEveryThreadCount) {
    // The data lies off the model lines, and nonzero StDevs make the replicates random, so the
    // tallies depend on the draws.
    simulation_test::storePairs({1, 3, 2, 5, 4, 6}, {2, 2, 5, 3, 6, 4});
    CrossLagOptions options = exactModel();
    options.model.first.sd = 1;
    options.model.second.sd = 0.5;
    // The count exceeds the one-block limit by two and a half blocks, so the run is split and its
    // last block is partial.
    options.numSimulations =
        blockrun::oneBlockLimit + 2 * blockrun::blockSize + blockrun::blockSize / 2;
    ASSERT_GT(options.numSimulations, blockrun::oneBlockLimit);
    for (const auto method : {CorrelationMethod::Pearson, CorrelationMethod::Spearman}) {
        SCOPED_TRACE(method == CorrelationMethod::Pearson ? "Pearson" : "Spearman");
        options.model.method = method;
        crosslag::CrossLagResult first;
        std::string firstReport;
        std::string firstRr;
        // Each thread count reseeds with 18 and zeroes rr, so every run starts from the same
        // state. The first pass is kept as the reference, with an empty firstReport marking that
        // pass.
        for (const int threads : threadCountsToCompare) {
            const ScopedThreads scoped(threads);
            seedRandom(18);
            Module1::rr.fill(0);
            NoProgress progress;
            const crosslag::CrossLagResult result = crosslag::runCrossLag(options, progress);
            ASSERT_TRUE(result.completed) << threads;
            const std::string report = crosslag::crossLagReport(options, result);
            if (firstReport.empty()) {
                first = result;
                firstReport = report;
                firstRr = bytes(Module1::rr);
                continue;
            }
            EXPECT_EQ(report, firstReport) << threads << " threads";
            EXPECT_EQ(bytes(Module1::rr), firstRr) << threads << " threads";
        }

        // Rebuilds the expected tally from the same seed. Each block is replayed into a fresh
        // tally and merged in block order, independently of runCrossLag's threading.
        seedRandom(18);
        velmor_random::State state = velmor_random::globalState;
        const crosslag::ReplicateBlock block{options.model, first.observed.crossr};
        crosslag::ExceedTally expected(first.observed.crossr.size());
        NoProgress progress;
        replaySplitRun(state, 1, options.numSimulations,
                       [&](Integer start, Integer last, SplitUniform& uniform) {
                           crosslag::ExceedTally tally(expected.exceed.size());
                           ASSERT_TRUE(block(start, last, uniform, tally, progress));
                           expected.merge(tally);
                       });
        // Every simulation is counted once across the blocks.
        EXPECT_EQ(first.tally.replicates, options.numSimulations);
        EXPECT_EQ(first.tally.exceed, expected.exceed);
        EXPECT_EQ(first.tally.finite, expected.finite);
        // rr is indexed from 1, so the last replicate's lag values are copied starting at index 1
        // and index 0 stays zero.
        decltype(Module1::rr) expectedRr{};
        std::copy(expected.lastReplicate.begin(), expected.lastReplicate.end(),
                  expectedRr.begin() + 1);
        EXPECT_EQ(bytes(expectedRr), firstRr);
    }
}

// field is a position in the fields array below, and message is the exact refusal text expected.
struct RefusalCase {
    int field;  // index into the texts
    std::string text;
    std::string message;
};

TEST(OptionTexts, EachRefusalNamesItsField) {
    // This set passes unchanged. Each case replaces one field so that only that field can cause
    // the refusal.
    const crosslag::OptionTexts valid{"10", "0", "0", "0", "0",    "1", "0",
                                      "0",  "0", "0", "1", "5000", "5", ".05"};
    const RefusalCase cases[] = {
        {0, "206", "The DV1 N-Size must be a whole number from 0 to 205."},
        {0, "2.5", "The DV1 N-Size must be a whole number from 0 to 205."},
        {1, "Inf", "The DV1 Intercept must be a finite number."},
        {3, "NaN", "The DV1 Autocorr must be a finite number."},
        {5, "1e999", "The DV1 StDev must be a finite number."},
        {8, "NaN", "The DV2 Autocorr must be a finite number."},
        {10, "-Inf", "The DV2 StDev must be a finite number."},
        {11, "1000001", "The Number of Simulations must be a whole number from 0 to 1,000,000."},
        {12, "150", "The Number of Lags must be a number below 150."},
        {12, "1e300", "The Number of Lags must be a number below 150."},
        {12, "1e30", "The Number of Lags must be a number below 150."},
        // Not a number at all, or none a Double holds: no range is the reason.
        {12, "nan", "The Number of Lags must be a finite number."},
        {12, "NaN", "The Number of Lags must be a finite number."},
        {12, "inf", "The Number of Lags must be a finite number."},
        {12, "-inf", "The Number of Lags must be a finite number."},
        {12, "1e999", "The Number of Lags must be a finite number."},
        {12, "-1e999", "The Number of Lags must be a finite number."},
        // A negative K would run and report no lag at all; beyond the 64-bit range it would
        // read as the lowest Integer.
        {12, "-1", "The Number of Lags must be a number of 0 or more."},
        {12, "-3", "The Number of Lags must be a number of 0 or more."},
        {12, "-0.5", "The Number of Lags must be a number of 0 or more."},
        {12, "-9223372036854775808", "The Number of Lags must be a number of 0 or more."},
        {12, "-1e30", "The Number of Lags must be a number of 0 or more."},
        {13, "NaN", "The Nominal Alpha must be a finite number."},
    };
    EXPECT_EQ(crosslag::optionTextsRefusal(valid), "");
    for (const RefusalCase& c : cases) {
        crosslag::OptionTexts texts = valid;
        // The order of the fields array fixes what each RefusalCase index means, for example 12
        // for lags and 13 for alpha.
        std::string* fields[] = {
            &texts.length, &texts.intercept1,     &texts.slope1, &texts.autocorr1, &texts.mean1,
            &texts.sd1,    &texts.intercept2,     &texts.slope2, &texts.autocorr2, &texts.mean2,
            &texts.sd2,    &texts.numSimulations, &texts.lags,   &texts.alpha};
        *fields[c.field] = c.text;
        EXPECT_EQ(crosslag::optionTextsRefusal(texts), c.message) << c.text;
    }
    // Accepted at the edges: K = 0 (as typed, empty or "-0"), a fractional K, K = 149, no
    // simulations, N-Size 205.
    for (const std::string lags : {"0", "", "-0", "149.9", "2.7"}) {
        crosslag::OptionTexts texts = valid;
        texts.lags = lags;
        EXPECT_EQ(crosslag::optionTextsRefusal(texts), "") << lags;
    }
    // N-Size 205 is accepted, as is 0 simulations.
    crosslag::OptionTexts edges = valid;
    edges.length = "205";
    edges.numSimulations = "0";
    EXPECT_EQ(crosslag::optionTextsRefusal(edges), "");
}

}  // namespace
