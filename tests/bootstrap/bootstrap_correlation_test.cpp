/*
 * Checks the bootstrapped correlation engine directly: CorrelationResampler's observed and
 * resampled statistics, runBootstrapCorrelation's counts and cancel, its reports, and the parsing
 * of the iterations field. Many runs take a uniform source of their own, PickIndices or a lambda,
 * so the indices drawn are known and the counts can be traced by hand. Others seed the global
 * generator and compare against the exact counts or across thread counts. Each run first loads the
 * grid's complete pairs with loadvectors, as the entry does. The report checks match the p on the
 * result line by pattern unless the expected line spells it out.
 */
#include "bootstrap/bootstrap_correlation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/engine_fixture.h"
#include "core/number_text.h"
#include "simulation/report_golden.h"
#include "split_run.h"
#include "thread_count.h"

namespace {

using bootstrap::CorrelationKind;
using bootstrap::CorrelationResampler;
using bootstrap::Integer;
using Draws = std::vector<std::int32_t>;

// Uniforms that pick the given 0-based indices of n values in turn, one per draw.
struct PickIndices {
    // Uniforms handed out in order, one per draw.
    std::vector<double> uniforms;
    std::size_t next = 0;
    // at throws std::out_of_range once the list runs out, so a run that draws more than was
    // prepared fails instead of reading past the end.
    double operator()() { return uniforms.at(next++); }
};

// Every resample of n pairs once, in lexicographic order of its draws: n^n resamples.
PickIndices everyResample(int n) {
    PickIndices pick;
    int total = 1;
    for (int k = 0; k < n; ++k) {
        total *= n;
    }
    // Resample r's digits go most significant first: with n = 4, r = 6 is 0, 0, 1, 2, giving
    // uniforms .125, .125, .375, .625.
    for (int r = 0; r < total; ++r) {
        std::vector<int> digits(static_cast<std::size_t>(n));
        for (int k = n - 1, rest = r; k >= 0; --k, rest /= n) {
            digits[static_cast<std::size_t>(k)] = rest % n;
        }
        for (const int digit : digits) {
            pick.uniforms.push_back((digit + 0.5) / n);
        }
    }
    return pick;
}

class BootstrapCorrelation : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Module1::cps = "\r\n";
    }
    // Fills the grid and loads its complete pairs, as the run's entry does.
    static void loadPairs(const GridRows& rows) {
        fillGrid(rows);
        Module1::loadvectors();
    }
};

// Four pairs: 4^4 = 256 resamples to enumerate.
const GridRows exactPairs = {{"1", "2"}, {"3", "1"}, {"2", "4"}, {"5", "6"}};

// --- Observed statistics ---

struct ObservedCase {
    const char* name;
    std::vector<double> var1;
    std::vector<double> var2;
    const char* pearson;  // as the report writes r
    const char* spearman;
};

TEST(CorrelationResampler, ObservedStatisticsMatchHandValues) {
    // In NoTies the ranks 1, 3, 2, 4 and 2, 1, 3, 4 differ by -1, 2, -1, 0, a sum of squares of 6,
    // so rho = 1 - 6 * 6 / (4 * 15) = 0.4.
    const ObservedCase cases[] = {
        {"NoTies", {1, 3, 2, 5}, {2, 1, 4, 6}, "0.6381723", "0.4"},
        {"TiesInBoth", {1, 2, 2, 3, 3, 3}, {2, 1, 4, 4, 5, 3}, "0.6101702", "0.6105687"},
        {"Reversed", {1, 2, 3}, {6, 4, 2}, "-1", "-1"},
        // Both are exactly 0 here.
        {"Uncorrelated", {1, 2, 3, 4}, {2, 1, 1, 2}, "0", "0"},
        {"ConstantVar2", {1, 2, 3}, {7, 7, 7}, "NaN", "NaN"},
        {"ConstantVar1", {0.1, 0.1, 0.1}, {1, 2, 3}, "NaN", "NaN"},
    };
    for (const ObservedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(str(CorrelationResampler(CorrelationKind::Pearson, c.var1, c.var2).observed()),
                  c.pearson);
        EXPECT_EQ(str(CorrelationResampler(CorrelationKind::Spearman, c.var1, c.var2).observed()),
                  c.spearman);
    }
}

// The counting ranker gives the rho that the sorting one gives for the resampled values, bit for
// bit: the same mid-ranks, stx and order of the squared differences' sum.
TEST_F(BootstrapCorrelation, ResampledRhoEqualsThatOfGetranks) {
    // -0.0 and 0 compare equal, so they tie in rank.
    const std::vector<double> var1 = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, -0.0, 0};
    const std::vector<double> var2 = {2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5.5};
    const CorrelationResampler resampler(CorrelationKind::Spearman, var1, var2);
    const std::vector<Draws> table = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},  // the data itself, ties included
        {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
        {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},  // one value throughout
        {1, 3, 1, 3, 10, 11, 10, 0, 9, 4, 8, 2},
        {5, 0, 5, 0, 6, 2, 7, 7, 7, 1, 11, 4},
        {6, 6, 8, 4, 8, 4, 0, 9, 2, 3, 5, 1},
    };
    // Module1's arrays are 1-based, hence k + 1.
    Module1::n = static_cast<Integer>(var1.size());
    for (std::size_t k = 0; k < var2.size(); ++k) {
        Module1::vr2[k + 1] = var2[k];
    }
    // var2 keeps its order here: its ranks are computed once, and each row of draws only refills
    // vr1.
    Module1::getranks(2);
    for (const Draws& draws : table) {
        for (std::size_t k = 0; k < draws.size(); ++k) {
            Module1::vr1[k + 1] = var1[static_cast<std::size_t>(draws[k])];
        }
        Module1::getranks(1);
        const double expected = Module1::spearmanFromRanks();
        const double rho = resampler.statistic(draws);
        // The row of one value throughout has no spread; both sides give NaN, which EXPECT_EQ
        // cannot compare.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(rho)) << rho;
        } else {
            EXPECT_EQ(rho, expected);
        }
    }
}

// --- Runs ---

TEST_F(BootstrapCorrelation, ExactBootstrapOfEveryResample) {
    struct Case {
        CorrelationKind kind;
        Integer count;
        const char* p;
    };
    // The 4 resamples of one value throughout have no statistic and are left out of 256.
    for (const Case& c : {Case{CorrelationKind::Pearson, 51, ".2024"},
                          Case{CorrelationKind::Spearman, 69, ".2738"}}) {
        loadPairs(exactPairs);
        NoProgress quiet;
        const bootstrap::CorrelationResult result =
            bootstrap::runBootstrapCorrelation(c.kind, 256, quiet, everyResample(4));
        EXPECT_TRUE(result.completed);
        EXPECT_EQ(result.tally.count, c.count);
        EXPECT_EQ(result.tally.finite, 252);
        // 51 / 252 gives .2024 and 69 / 252 gives .2738 to four places.
        EXPECT_EQ(format(result.tally.p(), ".00##"), c.p);
    }
}

TEST_F(BootstrapCorrelation, SeededRunsLieNearTheExactBootstrap) {
    constexpr Integer iterations = 200'000;
    for (const auto& [kind, count] :
         {std::pair{CorrelationKind::Pearson, 51}, std::pair{CorrelationKind::Spearman, 69}}) {
        loadPairs(exactPairs);
        seedRandom(2024);
        NoProgress quiet;
        const bootstrap::CorrelationResult result =
            bootstrap::runBootstrapCorrelation(kind, iterations, quiet);
        // The exact share among finite statistics, from the enumeration above.
        const double exact = count / 252.0;
        const double finite = static_cast<double>(result.tally.finite);
        const double sd = std::sqrt(exact * (1 - exact) / finite);
        // A binomial sd of the share over the finite resamples; 5 sd bounds the sampling noise.
        EXPECT_NEAR(static_cast<double>(result.tally.count) / finite, exact, 5 * sd);
        // A share 4/256 of resamples is constant.
        EXPECT_NEAR(finite / iterations, 252.0 / 256, 5 * std::sqrt(4.0 / 256 / iterations));
    }
}

// A run above the one-block limit is split: its counts are its blocks' replayed by hand, each from
// the process's generator after as many jumps as blocks before it, and its report is the same on
// any number of threads.
TEST_F(BootstrapCorrelation, ASplitRunCountsItsBlocksAlikeOnEveryThreadCount) {
    constexpr Integer iterations = 7 * blockrun::blockSize + blockrun::blockSize / 2;
    static_assert(iterations > blockrun::oneBlockLimit);
    loadPairs({{"1", "2"}, {"3", "1"}, {"2", "4"}, {"5", "6"}, {"4", "4"}, {"6", "3"}});
    for (const CorrelationKind kind : {CorrelationKind::Pearson, CorrelationKind::Spearman}) {
        SCOPED_TRACE(kind == CorrelationKind::Pearson ? "Pearson" : "Spearman");
        seedRandom(41);
        // A copy of the seeded state, which the hand replay advances.
        velmor_random::State state = velmor_random::globalState;
        const CorrelationResampler resampler(kind, Module1::values(Module1::v1, Module1::n),
                                             Module1::values(Module1::v2, Module1::n));
        // expected starts from the observed statistic and gathers the replayed counts.
        bootstrap::DirectionCount expected{resampler.observed()};
        NoProgress quiet;
        replaySplitRun(
            state, 1, iterations, [&](Integer first, Integer last, SplitUniform& uniform) {
                ASSERT_TRUE(resampler.resampleBlock(first, last, uniform, expected, quiet));
            });
        std::string firstReport;
        for (const int threads : threadCountsToCompare) {
            SCOPED_TRACE(threads);
            const ScopedThreads scoped(threads);
            seedRandom(41);
            const bootstrap::CorrelationResult result =
                bootstrap::runBootstrapCorrelation(kind, iterations, quiet);
            ASSERT_TRUE(result.completed);
            EXPECT_EQ(result.tally.count, expected.count);
            EXPECT_EQ(result.tally.finite, expected.finite);
            // On every thread count, the run must leave the process's generator exactly as the
            // replay left it, word for word.
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(velmor_random::globalState.s[k], state.s[k]);
            }
            const std::string report = bootstrap::correlationReport(kind, result);
            if (firstReport.empty()) {
                firstReport = report;
            }
            EXPECT_EQ(report, firstReport);
        }
    }
}

TEST_F(BootstrapCorrelation, CancelEndsTheRunAtTheIterationAsked) {
    struct CancelAt : RunProgress {
        Integer asked = 0;
        // Returns false at the 37th iteration; asked keeps the last index seen.
        bool iteration(Integer i) override {
            asked = i;
            return i < 37;
        }
    } progress;
    loadPairs(exactPairs);
    // Every resample draws the pairs in place: each one counts.
    const bootstrap::CorrelationResult result =
        bootstrap::runBootstrapCorrelation(CorrelationKind::Spearman, 100, progress,
                                           [k = 0]() mutable { return (k++ % 4 + 0.5) / 4; });
    EXPECT_FALSE(result.completed);
    EXPECT_EQ(progress.asked, 37);
    // The 37th resample is counted before the run stops.
    EXPECT_EQ(result.tally.finite, 37);
    EXPECT_EQ(result.tally.count, 37);
}

// --- Reports ---

// The report's lines, the p of its result line matched by pattern: ".dd" to ".dddd", or "NaN".
void expectCorrelationReport(const std::string& report, report_golden::Lines expected) {
    report_golden::Lines lines = report_golden::reportLines(report);
    ASSERT_EQ(lines.size(), 13u);
    const std::size_t at = lines[9].rfind(", p = ");
    ASSERT_NE(at, std::string::npos) << lines[9];
    const std::string p = lines[9].substr(at + 6);
    // Accepts a point followed by 2 to 4 digits, e.g. .2024, or NaN.
    const bool digits =
        p.size() >= 3 && p.size() <= 5 && p[0] == '.' &&
        std::all_of(p.begin() + 1, p.end(), [](char c) { return c >= '0' && c <= '9'; });
    EXPECT_TRUE(digits || p == "NaN") << p;
    // Only an expected line ending in {p} has its p replaced; others, such as .9999 or NaN, are
    // compared as written.
    if (expected[9].ends_with("{p}")) {
        lines[9].replace(at + 6, std::string::npos, "{p}");
    }
    EXPECT_EQ(lines, expected);
}

report_golden::Lines golden(const char* title, const char* n, const char* missing,
                            const char* iterations, const std::string& result) {
    // In order: rule, blank, title, rule, blank, the three counts, blank, result, blank, closing
    // rule, and an empty last line.
    return {"_________________________",
            "",
            title,
            "_________________________",
            "",
            std::string("Valid N-Size = ") + n,
            std::string("Missing Pairwise = ") + missing,
            std::string("Number of iterations = ") + iterations,
            "",
            result,
            "",
            "____________________________________",
            ""};
}

std::string runReport(CorrelationKind kind, Integer iterations) {
    NoProgress quiet;
    // Loads the grid's pairs first; the caller does the seeding.
    Module1::loadvectors();
    return bootstrap::correlationReport(
        kind, bootstrap::runBootstrapCorrelation(kind, iterations, quiet));
}

TEST_F(BootstrapCorrelation, GoldenReportsOfBothKinds) {
    // Rows with one cell filled are missing pairs; an empty row is neither.
    fillGrid({{"1", "2"},
              {"3", ""},
              {"3", "1"},
              {"", ""},
              {"2", "4"},
              {"", "7"},
              {"5", "6"},
              {"4", "4"},
              {"", "0"}});
    // Complete pairs (1,2), (3,1), (2,4), (5,6) and (4,4) give N 5; the rows (3,), (,7) and (,0)
    // are the 3 missing.
    seedRandom(7);
    expectCorrelationReport(
        runReport(CorrelationKind::Pearson, 5000),
        golden("Bootstrapped Pearson r", "5", "3", "5000", "Pearson r = 0.6488857, p = {p}"));
    // The Spearman run is not reseeded and goes on from where the Pearson run left the generator;
    // its p is matched by pattern.
    expectCorrelationReport(
        runReport(CorrelationKind::Spearman, 5000),
        golden("Bootstrapped Spearman Rho", "5", "3", "5000", "Rho = 0.615587, p = {p}"));
}

// Var1 written at scales far from 1, whose sums of squares overflow or fall below the normal
// range, reports as at scale 1: the same r and the same resamples counted.
TEST_F(BootstrapCorrelation, Var1FarFromOneReportsAsAtScaleOne) {
    for (const CorrelationKind kind : {CorrelationKind::Pearson, CorrelationKind::Spearman}) {
        std::string atScaleOne;
        // The empty scale comes first, so atScaleOne holds the report at scale 1.
        for (const std::string scale :
             {"", "e150", "e155", "e200", "e-150", "e-170", "e-200", "e300", "e-300"}) {
            SCOPED_TRACE(scale);
            dataGrid().open();
            fillGrid({{"1" + scale, "1"},
                      {"2" + scale, "2"},
                      {"3" + scale, "3"},
                      {"5" + scale, "4"},
                      {"4" + scale, "6"},
                      {"7" + scale, "5"}});
            // The same seed at each scale, so equal reports mean the same r and the same resamples
            // counted.
            seedRandom(3);
            const std::string report = runReport(kind, 2000);
            if (atScaleOne.empty()) {
                atScaleOne = report;
            }
            EXPECT_EQ(report, atScaleOne);
        }
    }
    dataGrid().open();
    // Four pairs at 1e155 give the r of 1, 2, 3, 5 against 1 to 4 at scale 1.
    fillGrid({{"1e155", "1"}, {"2e155", "2"}, {"3e155", "3"}, {"5e155", "4"}});
    seedRandom(3);
    expectCorrelationReport(
        runReport(CorrelationKind::Pearson, 1000),
        golden("Bootstrapped Pearson r", "4", "0", "1000", "Pearson r = 0.9827076, p = {p}"));
}

TEST_F(BootstrapCorrelation, AnObservedZeroCountsEveryResampleAndNaNCountsNone) {
    struct Case {
        CorrelationKind kind;
        GridRows rows;
        const char* result;
    };
    // Both statistics are exactly 0 on the first data, so p is .9999; the constant column in the
    // last two cases leaves no statistic, so both r and p are NaN.
    const Case cases[] = {
        {CorrelationKind::Pearson,
         {{"1", "2"}, {"2", "1"}, {"3", "1"}, {"4", "2"}},
         "Pearson r = 0, p = .9999"},
        {CorrelationKind::Spearman,
         {{"1", "2"}, {"2", "1"}, {"3", "1"}, {"4", "2"}},
         "Rho = 0, p = .9999"},
        {CorrelationKind::Pearson,
         {{"1", "5"}, {"2", "5"}, {"3", "5"}},
         "Pearson r = NaN, p = NaN"},
        {CorrelationKind::Spearman, {{"4", "1"}, {"4", "2"}, {"4", "3"}}, "Rho = NaN, p = NaN"},
    };
    for (const Case& c : cases) {
        dataGrid().open();
        fillGrid(c.rows);
        seedRandom(3);
        // N is the row count; no row here is missing.
        const std::string n = std::to_string(c.rows.size());
        expectCorrelationReport(runReport(c.kind, 100), golden(c.kind == CorrelationKind::Pearson
                                                                   ? "Bootstrapped Pearson r"
                                                                   : "Bootstrapped Spearman Rho",
                                                               n.c_str(), "0", "100", c.result));
    }
}

// Two pairs: the resamples that draw one index twice have no spread and are left out, so p is
// the share among the other half.
TEST_F(BootstrapCorrelation, TwoPairsLeaveOutTheConstantResamples) {
    loadPairs({{"1", "1"}, {"2", "2"}});
    NoProgress quiet;
    const bootstrap::CorrelationResult result =
        bootstrap::runBootstrapCorrelation(CorrelationKind::Pearson, 100, quiet, [k = 0]() mutable {
            return (k++ % 4) < 2 ? 0.25 : 0.75;  // draws 1, 1 then 2, 2: never a spread
        });
    // No finite statistic, so p is NaN rather than a share of 0.
    EXPECT_EQ(result.tally.finite, 0);
    EXPECT_EQ(format(result.tally.p(), ".00##"), "NaN");
}

TEST(IterationsField, ReadsTheCountAndRefusesWhatARunCannotTake) {
    struct Case {
        std::string text;
        bool refused;
        Integer iterations;  // when accepted
    };
    // Below 100, an empty field included, reads as 100; 101 to 10,000,000 read as written;
    // anything above, however many digits, is refused.
    const Case cases[] = {
        {"", false, 100},
        {"0", false, 100},
        {"99", false, 100},
        {"100", false, 100},
        {"101", false, 101},
        {"5000", false, 5000},
        {"10000000", false, 10'000'000},
        {"10000001", true, 0},
        {std::string(400, '9'), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 12));
        // An empty refusal means the text was accepted; only then is the count read.
        const std::string refusal = bootstrap::iterationsRefusal(c.text);
        if (c.refused) {
            EXPECT_EQ(refusal,
                      "The Number of Iterations must be a whole number from 0 to 10,000,000.");
        } else {
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(bootstrap::iterationsFromText(c.text), c.iterations);
        }
    }
}

}  // namespace
