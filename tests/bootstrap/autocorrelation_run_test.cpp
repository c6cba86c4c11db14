// The bootstrapped autocorrelation as OK starts it: the series options' listing and messages, the
// refusal, the progress over all blocks, the cancel and the report.

#include "bootstrap/autocorrelation_run.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <chrono>
#include <string>
#include <vector>

#include "core/block_runner.h"
#include "core/grid_model.h"
#include "core/module1.h"
#include "core/random.h"
#include "gui_support.h"
#include "shell/prog.h"
#include "shell/run_helper.h"
#include "shell/stats.h"
#include "thread_count.h"

namespace {

using namespace std::chrono_literals;
using bootstrap::AutocorrelationOptions;
using bootstrap::AutocorrelationSeries;

// The exact text the removal option shows when the phase codes do not come to exactly two; the
// three-phase test compares the shown messages to it whole.
const QString notTwoPhasesMessage =
    "There are more or less than 2 phases in this data set. Therefore, the program did NOT remove "
    "the phase effects before calculating the autocorrelation coefficients.";

class AutocorrelationEntry : public testing::Test {
  protected:
    // The seed is fixed so that every bootstrap run draws the same stream. outputsaved starts true
    // so that a test can tell a written report (which clears it) from a refused or cancelled run
    // (which leaves it).
    void SetUp() override {
        Module1::reset();
        dataGrid().open();
        Module1::cps = "\r\n";
        Module1::outputsaved = true;
        seedRandom(3);
    }
    // Run windows are closed before the grid is reopened and the globals reset, so no progress or
    // output window from one test reaches the next.
    void TearDown() override {
        closeRunWindows();
        dataGrid().open();
        Module1::reset();
    }
    // Writes the pairs from grid row 1 down, the first into the DV column and the second into the
    // phase column. An empty code leaves the value in no phase.
    static void fill(const std::vector<std::pair<const char*, const char*>>& rows) {
        int r = 1;
        for (const auto& [dv, code] : rows) {
            dataGrid().setCell(r, GridModel::dvColumn, dv);
            dataGrid().setCell(r, GridModel::phaseColumn, code);
            ++r;
        }
    }
    // With no stats window this returns an empty string, so a refused or cancelled run reads as no
    // output.
    static QString outputText() {
        return stats::existing() ? stats::existing()->out->toPlainText() : QString();
    }
    // Only the bootstrap count and the series are set; every other option keeps its default unless
    // a test changes it, as the lag count is changed in the loops below.
    static AutocorrelationOptions optionsOf(AutocorrelationSeries series,
                                            Module1::Integer b = 100) {
        AutocorrelationOptions options;
        options.bootstraps = b;
        options.series = series;
        return options;
    }

    // Held as members so that they last through the whole test, SetUp and TearDown included.
    EveryIterationPolls polls;
    ScriptedUi ui;
};

// Two values are too few for the analysis, but the residual listing is still written before the
// refusal alert. No progress window is ever left open.
TEST_F(AutocorrelationEntry, TwoValuesWithOlsListTheResidualsThenRefuse) {
    fill({{"1", ""}, {"3", ""}});
    Module1::autocorrelation(optionsOf(AutocorrelationSeries::olsResiduals));
    EXPECT_TRUE(
        outputText().startsWith("_________________________\n\nResiduals of Fitted OLS Model"));
    EXPECT_FALSE(outputText().contains("Autocorrelations"));
    EXPECT_EQ(seams::script().alertsShown, QStringList{"Not enough data to run these analyses."});
    EXPECT_EQ(seams::script().buttonsShown, QStringList{"OK"});
    EXPECT_EQ(prog::existing(), nullptr);
}

// With three codes the removal is skipped with the message, and the raw four values are reported.
// A preset phaseromved is cleared, and the written report clears outputsaved.
TEST_F(AutocorrelationEntry, ThreePhasesWithRemovalSayTheMessageThenReportTheRawData) {
    fill({{"1", "1"}, {"5", "2"}, {"2", "3"}, {"7", "1"}});
    Module1::phaseromved = true;
    Module1::autocorrelation(optionsOf(AutocorrelationSeries::phaseEffectRemoved));
    EXPECT_EQ(seams::script().messagesShown, QStringList{notTwoPhasesMessage});
    EXPECT_TRUE(outputText().contains("ALL DATA\nN-Size = 4"));
    EXPECT_FALSE(outputText().contains("Phase-Effect Removed"));
    EXPECT_FALSE(Module1::phaseromved);
    EXPECT_EQ(prog::existing(), nullptr);
    EXPECT_FALSE(Module1::outputsaved);
}

// Phase 2's only cell is empty, so it has no values to average. The removal is refused, and the
// report still lists that phase with N-Size 0.
TEST_F(AutocorrelationEntry, AnEmptyPhaseRemovesNothing) {
    fill({{"1", "1"}, {"5", "1"}, {"2", "1"}, {"", "2"}});
    Module1::autocorrelation(optionsOf(AutocorrelationSeries::phaseEffectRemoved));
    EXPECT_EQ(seams::script().messagesShown,
              QStringList{"The phase effect cannot be removed: a phase has no values."});
    EXPECT_FALSE(outputText().contains("Phase-Effect Removed"));
    EXPECT_TRUE(outputText().contains("PHASE: 2\nN-Size = 0"));
}

// The phase means are 2 and 7, so phase 2's rows are lowered by 5 and the report is marked once.
// After the run, n is back to all six values.
TEST_F(AutocorrelationEntry, RemovalMarksTheReportAndACompletedRunClearsTheFlag) {
    fill({{"1", "1"}, {"2", "1"}, {"3", "1"}, {"6", "2"}, {"7", "2"}, {"8", "2"}});
    Module1::autocorrelation(optionsOf(AutocorrelationSeries::phaseEffectRemoved));
    EXPECT_TRUE(seams::script().messagesShown.isEmpty());
    EXPECT_EQ(outputText().count("Phase-Effect Removed"), 1);
    EXPECT_FALSE(Module1::phaseromved);
    EXPECT_EQ(Module1::n, 6);  // reloaded
}

// Equal values stay equal through either option, values on a line leave no residuals, and two
// flat phases of any sizes lower to one flat series: no spread, so every lag is NaN and counts
// nothing, where the rounding of their sums or of their fit used to read as a significant
// autocorrelation.
TEST_F(AutocorrelationEntry, FlatDataStayFlatThroughTheOptions) {
    using Rows = std::vector<std::pair<const char*, const char*>>;
    // blocks is the number of analysed blocks: 3 when there are two phase codes (all data, then
    // each phase), and 1 when there are no codes.
    struct FlatCase {
        const char* name;
        Rows rows;
        AutocorrelationSeries series;
        int blocks;
        const char* listed;  // a part of the residual listing, or nullptr
    };
    // Six values of 0.1 in phase 1 and seven of 1.7e308 in phase 2, so the two levels lie at
    // opposite ends of the double range.
    Rows farApart(6, {"0.1", "1"});
    farApart.insert(farApart.end(), 7, {"1.7e308", "2"});
    const FlatCase cases[] = {
        {"RemovalFromOneFlatSeries",
         {{"0.1", "1"}, {"0.1", "1"}, {"0.1", "1"}, {"0.1", "2"}},
         AutocorrelationSeries::phaseEffectRemoved,
         3,
         nullptr},
        {"RemovalOfTwoFlatPhases",
         {{"0.1", "1"}, {"0.1", "1"}, {"0.7", "2"}, {"0.7", "2"}},
         AutocorrelationSeries::phaseEffectRemoved,
         3,
         nullptr},
        {"RemovalOfFlatPhasesFarApartInSize", farApart, AutocorrelationSeries::phaseEffectRemoved,
         3, nullptr},
        {"OlsResidualsOfAFlatSeries",
         {{"0.1", ""}, {"0.1", ""}, {"0.1", ""}},
         AutocorrelationSeries::olsResiduals,
         1,
         "ALL DATA\n\nRESIDUALS:\n0\n0\n0\n\n"},
        {"OlsResidualsOfDecimalsOnALine",
         {{"0.1", ""}, {"0.4", ""}, {"0.7", ""}, {"1.0", ""}},
         AutocorrelationSeries::olsResiduals,
         1,
         "ALL DATA\n\nRESIDUALS:\n0\n0\n0\n0\n\n"},
        // Phases of two values, on a line together.
        {"OlsResidualsOfTwoValuePhases",
         {{"0.1", "1"}, {"2.1", "1"}, {"4.1", "2"}, {"6.1", "2"}},
         AutocorrelationSeries::olsResiduals,
         3,
         "PHASE: 1\n\nRESIDUALS:\n0\n0\n\n"},
    };
    // Each case closes the previous windows and reopens the grid, so the report read is only this
    // case's. Two lags make every block print a Lag-1 and a Lag-2 line.
    for (const FlatCase& c : cases) {
        SCOPED_TRACE(c.name);
        closeRunWindows();
        dataGrid().open();
        fill(c.rows);
        AutocorrelationOptions options = optionsOf(c.series);
        options.lags = 2;
        Module1::autocorrelation(options);
        const QString shown = outputText();
        // Everything before the first "Autocorrelations" is the residual listing, and everything
        // after it is the per-block reports.
        const qsizetype report = shown.indexOf("Autocorrelations");
        ASSERT_GE(report, 0);
        EXPECT_EQ(shown.mid(report).count("Lag-1 = NaN, p = NaN\n"), c.blocks);
        EXPECT_EQ(shown.mid(report).count("Lag-2 = NaN, p = NaN\n"), c.blocks);
        // A numeric p prints with a leading dot, as "-.800" does for a lag, so no block may show
        // one.
        EXPECT_FALSE(shown.contains(", p = ."));
        if (c.listed != nullptr) {
            EXPECT_TRUE(shown.left(report).contains(c.listed)) << shown.toStdString();
        }
    }
}

// Residuals far below values far from 0 are real all the same: listed and autocorrelated with
// their numbers, each block decided whole; a residual whose exact value is 0 lists 0.
TEST_F(AutocorrelationEntry, RealResidualsOfValuesFarFromZeroAreListedAndAutocorrelated) {
    // For IntegersNear1e15 the fitted line over positions 1 to 3 has slope 0.5 through the mean
    // 1e15+1. That gives fitted values of +0.5, +1 and +1.5 above 1e15, so the residuals are -0.5,
    // 1 and -0.5. For 5, 4, 2, 4, 3 the slope is -4/10 and the mean is 3.6, so position 2 fits 4
    // exactly and lists 0.
    const struct {
        const char* name;
        std::vector<const char*> values;
        const char* listed;
        const char* lagOne;
    } cases[] = {
        {"IntegersNear1e15",
         {"1000000000000000", "1000000000000002", "1000000000000001"},
         "RESIDUALS:\n-0.5\n1\n-0.5\n\n",
         "Lag-1 = -1.000, p = "},
        {"SixIntegersNear1e15",
         {"1000000000000000", "1000000000000003", "999999999999998", "1000000000000002",
          "999999999999999", "1000000000000004"},
         "RESIDUALS:\n-0.1428571\n2.514286\n-2.828571\n0.8285714\n-2.514286\n2.142857\n\n",
         "Lag-1 = -.800, p = "},
        {"TenthsOfATrillionth",
         {"41.00000000000062", "16.69899999999967", "-7.602000000000427", "-31.90299999999893"},
         "RESIDUALS:\n5.737633e-13\n-4.991563e-13\n-7.229772e-13\n6.483702e-13\n\n",
         "Lag-1 = -.346, p = "},
        {"AnExactZeroAmongSmallIntegers",
         {"5", "4", "2", "4", "3"},
         "RESIDUALS:\n0.6\n0\n-1.6\n0.8\n0.2\n\n",
         "Lag-1 = -.389, p = "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closeRunWindows();
        dataGrid().open();
        std::vector<std::pair<const char*, const char*>> rows;
        for (const char* value : c.values) {
            rows.emplace_back(value, "");
        }
        fill(rows);
        AutocorrelationOptions options = optionsOf(AutocorrelationSeries::olsResiduals);
        options.lags = 1;
        Module1::autocorrelation(options);
        const QString shown = outputText();
        const qsizetype report = shown.indexOf("Autocorrelations");
        ASSERT_GE(report, 0);
        EXPECT_TRUE(shown.left(report).contains(c.listed)) << shown.toStdString();
        EXPECT_TRUE(shown.mid(report).contains(c.lagOne)) << shown.toStdString();
    }
}

// Two codes make three blocks of 100 bootstraps, so there are 300 polls and a goal of "of 300".
// The shown count rises in steps of 10 and does not restart between blocks.
TEST_F(AutocorrelationEntry, ProgressCountsOnAcrossTheBlocks) {
    fill({{"1", "1"}, {"3", "1"}, {"2", "1"}, {"6", "2"}, {"4", "2"}, {"9", "2"}});
    std::vector<std::string> shown;
    int polls = 0;
    // Returning false means the key is never held, so the run goes to the end.
    seams::setControlKeyOverride([&] {
        ++polls;
        prog* window = prog::existing();
        EXPECT_NE(window, nullptr);
        if (window == nullptr) {
            return false;
        }
        EXPECT_EQ(window->main->text(), "Running Bootstrapped Autocorrelations");
        EXPECT_EQ(window->sublabel->text(), "Number of iterations completed");
        EXPECT_EQ(window->proggoal->text(), "of 300");
        const std::string count = window->prognum->text().toStdString();
        // "0" and repeats are skipped because several polls can pass between two updates of the
        // count.
        if (count != "0" && (shown.empty() || shown.back() != count)) {
            shown.push_back(count);
        }
        return false;
    });
    Module1::autocorrelation(optionsOf(AutocorrelationSeries::raw));
    std::vector<std::string> expected;
    for (int count = 10; count <= 300; count += 10) {
        expected.push_back(std::to_string(count));
    }
    EXPECT_EQ(polls, 300);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(prog::existing(), nullptr);
    EXPECT_EQ(outputText().count("Autocorrelations"), 3);
}

// Both codes hold four values. With 100 bootstraps per block, poll 250 falls in the third block's
// run, phase 2's, so n is left at that phase's 4 values.
TEST_F(AutocorrelationEntry, ACancelInBlockTwoLeavesNoReportAndNAtThatBlock) {
    fill({{"1", "1"},
          {"3", "1"},
          {"2", "1"},
          {"6", "2"},
          {"4", "2"},
          {"9", "2"},
          {"5", "2"},
          {"8", "1"}});
    int polls = 0;
    seams::setControlKeyOverride([&] { return ++polls == 250; });
    Module1::phaseromved = true;
    Module1::autocorrelation(optionsOf(AutocorrelationSeries::raw));
    EXPECT_EQ(polls, 250);
    EXPECT_EQ(prog::existing(), nullptr);
    EXPECT_EQ(stats::existing(), nullptr);
    // No report is written, so outputsaved and the preset phaseromved both keep their values.
    EXPECT_TRUE(Module1::outputsaved);
    EXPECT_TRUE(Module1::phaseromved);
    EXPECT_EQ(Module1::n, Module1::phasen[2]);
    EXPECT_EQ(Module1::n, 4);
}

// Runs above the one-block limit, on one thread and on several: the key held from the first poll,
// or from a late one in the second block's run (at the latest its last poll, after the workers
// have ended), cancels with no report, prog closed and no worker left.
TEST_F(AutocorrelationEntry, ControlCancelsASplitRun) {
    fill({{"1", "1"}, {"3", "1"}, {"2", "1"}, {"6", "2"}, {"4", "2"}, {"9", "2"}});
    // Six and a half block sizes, asserted to be above the one-block limit, so the run is split.
    // The held-from count of one and a half times the bootstraps lies inside the second block's
    // run.
    const Module1::Integer bootstraps = 6 * blockrun::blockSize + blockrun::blockSize / 2;
    ASSERT_GT(bootstraps, blockrun::oneBlockLimit);
    expectHeldKeyCancels({0, bootstraps + bootstraps / 2}, [&](const ControlHeldFromCount& key) {
        Module1::autocorrelation(optionsOf(AutocorrelationSeries::raw, bootstraps));
        // The cancel must come before all three blocks' worth of iterations has been shown.
        EXPECT_LT(key.shownWhenHeld, 3 * bootstraps);
    });
}

}  // namespace
