/*
 * Drives the Pearson and Spearman bootstrap entry points, runpearson and spearmanrho, through the
 * GUI layer, with each test run once per Entry. The fixture resets Module1 and fills a grid of
 * seven rows before each test, and closes the run windows and resets again afterwards. The tests
 * compare the text appended to the stats window with the engine's own report for the same seed.
 * They also follow the counts shown on the prog window through a control-key override, which is
 * polled once per iteration, and cancel runs with that key, split runs included. The last check is
 * the alert for fewer than two complete pairs.
 */
#include "bootstrap/bootstrap_correlation_runs.h"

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
using bootstrap::CorrelationKind;
using Module1::Integer;

// One correlation entry point under test: run takes the iteration count, kind names the engine run
// its report must match, and activity is the caption prog's main label must show.
struct Entry {
    const char* name;
    void (*run)(Integer);
    CorrelationKind kind;
    const char* activity;
};

const Entry pearsonEntry{"Pearson", Module1::runpearson, CorrelationKind::Pearson,
                         "Running Bootstrapped Pearson-r"};
const Entry spearmanEntry{"Spearman", Module1::spearmanrho, CorrelationKind::Spearman,
                          "Running Bootstrapped Spearman Rho"};

// Lets gtest print a parameter by its name rather than as raw bytes.
void PrintTo(const Entry& entry, std::ostream* os) {
    *os << entry.name;
}

// Six complete pairs, one row with the DV alone.
class CorrelationRuns : public testing::TestWithParam<Entry> {
  protected:
    void SetUp() override {
        Module1::reset();
        Module1::cps = "\r\n";
        // outputsaved starts true so a test can see a finished run clear it and a cancelled or
        // refused run leave it.
        Module1::outputsaved = true;
        dataGrid().open();
        const std::vector<std::pair<const char*, const char*>> rows = {
            {"3", "1"}, {"1", "2"}, {"4", "2"}, {"8", ""}, {"1", "5"}, {"5", "3"}, {"9", "6"}};
        // Grid rows are numbered from 1.
        int r = 1;
        for (const auto& [dv, second] : rows) {
            dataGrid().setCell(r, GridModel::dvColumn, dv);
            dataGrid().setCell(r, GridModel::phaseColumn, second);
            ++r;
        }
    }
    // Run windows are closed and the grid and Module1 reset so no test sees the output or data of
    // the one before it.
    void TearDown() override {
        closeRunWindows();
        dataGrid().open();
        Module1::reset();
    }
    static QString outputText() { return stats::instance()->out->toPlainText(); }

    EveryIterationPolls polls;
    ScriptedUi ui;
};

}  // namespace

// The report is appended once after what the output window holds, as the engine writes it for
// the same seed.
TEST_P(CorrelationRuns, AppendsTheEngineReportAndClosesProg) {
    const Entry& entry = GetParam();
    // The earlier text lets the check show that the report is appended after it, not written in
    // its place.
    appendReport("Earlier report\r\n");
    Module1::outputsaved = true;
    seedRandom(11);
    entry.run(101);
    EXPECT_EQ(prog::existing(), nullptr);
    EXPECT_FALSE(Module1::outputsaved);
    const QString shown = outputText();

    // Replays the engine directly on the same pairs from the same seed; loadvectors loads what the
    // entry loaded for itself.
    Module1::loadvectors();
    seedRandom(11);
    NoProgress quiet;
    const bootstrap::CorrelationResult result =
        bootstrap::runBootstrapCorrelation(entry.kind, 101, quiet);
    // Six complete pairs, and one missing: the row with the DV alone.
    EXPECT_EQ(result.validN, 6);
    EXPECT_EQ(result.missing, 1);
    const std::string report = bootstrap::correlationReport(entry.kind, result);
    // The widget holds \n line ends, so the engine's \r\n become \n before comparing, and "Earlier
    // report\r\n" shows as "Earlier report\n".
    EXPECT_EQ(shown, "Earlier report\n" + QString::fromStdString(report).replace("\r\n", "\n"));
    EXPECT_TRUE(shown.contains("\nNumber of iterations = 101\n"));
}

TEST_P(CorrelationRuns, ShowsTheCountsOfItsRule) {
    const Entry& entry = GetParam();
    std::vector<std::string> shownCounts;
    int polls = 0;
    // The helper reads the key once per iteration, after the counter is written.
    seams::setControlKeyOverride([&] {
        ++polls;
        prog* window = prog::existing();
        EXPECT_NE(window, nullptr);
        if (window == nullptr) {
            return false;
        }
        EXPECT_EQ(window->main->text(), entry.activity);
        EXPECT_EQ(window->sublabel->text(), "Number of iterations completed");
        // The goal label shows the count asked for: 105.
        EXPECT_EQ(window->proggoal->text(), "of 105");
        const std::string count = window->prognum->text().toStdString();
        // Count 0, shown before the first iteration, is skipped, and a count that stays on screen
        // across polls is kept once, leaving the sequence of distinct counts shown.
        if (count != "0" && (shownCounts.empty() || shownCounts.back() != count)) {
            shownCounts.push_back(count);
        }
        return false;
    });
    entry.run(105);
    // One poll per iteration: 105 in all.
    EXPECT_EQ(polls, 105);
    std::vector<std::string> expected;
    for (int count = 1; count <= 105; ++count) {
        // Pearson shows every count; Spearman shows every tenth and the last: 10, 20, ..., 100,
        // 105.
        if (entry.kind == CorrelationKind::Pearson || count % 10 == 0 || count == 105) {
            expected.push_back(std::to_string(count));
        }
    }
    EXPECT_EQ(shownCounts, expected);
    EXPECT_EQ(prog::existing(), nullptr);
    // A completed run leaves the stats window open with its report.
    EXPECT_NE(stats::existing(), nullptr);
}

TEST_P(CorrelationRuns, ControlHeldAtTheLastIterationLeavesNoReport) {
    int iteration = 0;
    // The key reads as held from the 100th poll on, the last poll of a 100-iteration run.
    seams::setControlKeyOverride([&] { return ++iteration >= 100; });
    GetParam().run(100);
    EXPECT_EQ(iteration, 100);
    EXPECT_EQ(prog::existing(), nullptr);
    EXPECT_EQ(stats::existing(), nullptr);
    // No report was written, so outputsaved stays true, and the cancel shows no alert.
    EXPECT_TRUE(Module1::outputsaved);
    EXPECT_TRUE(seams::script().alertsShown.isEmpty());
}

// A run above the one-block limit, on one thread and on several: the key held from the first poll,
// or from a late one (at the latest the last poll, after the workers have ended, shows the whole
// run), cancels it with no report, prog closed and no worker left.
TEST_P(CorrelationRuns, ControlCancelsASplitRun) {
    constexpr Integer iterations = 7 * blockrun::blockSize + blockrun::blockSize / 2;
    static_assert(iterations > blockrun::oneBlockLimit);
    // The key is held from poll 0, the first, or from iterations / 2; the lambda ignores the count
    // it is passed.
    expectHeldKeyCancels({0, iterations / 2},
                         [&](const ControlHeldFromCount&) { GetParam().run(iterations); });
}

// Var1 far from 1: its sums of squares overflow (1e155) or fall below the normal range (1e-170),
// yet the report shows the correlation of the same pairs at scale 1.
TEST_P(CorrelationRuns, Var1FarFromOneShowsTheCorrelationOfItsPairs) {
    const Entry& entry = GetParam();
    // For 1, 2, 3, 5 against 1, 2, 3, 4: sxy = 6.5, sxx = 8.75 and syy = 5, so r = 6.5 /
    // sqrt(43.75) ≈ 0.9827076. Both columns rise together, so rho is 1.
    const QString result = entry.kind == CorrelationKind::Pearson ? "\nPearson r = 0.9827076, p = "
                                                                  : "\nRho = 1, p = ";
    for (const char* scale : {"e155", "e-170"}) {
        SCOPED_TRACE(scale);
        // Each scale starts with no run windows and a reopened grid, so only this scale's four
        // rows are in it.
        closeRunWindows();
        dataGrid().open();
        const char* var1[] = {"1", "2", "3", "5"};
        const char* var2[] = {"1", "2", "3", "4"};
        for (int r = 1; r <= 4; ++r) {
            // Appending the suffix writes the DV as 1e155, 2e155, and so on.
            dataGrid().setCell(r, GridModel::dvColumn, std::string(var1[r - 1]) + scale);
            dataGrid().setCell(r, GridModel::phaseColumn, var2[r - 1]);
        }
        entry.run(1000);
        EXPECT_TRUE(outputText().contains(result)) << outputText().toStdString();
    }
}

TEST_P(CorrelationRuns, FewerThanTwoPairsGiveTheAlertAndNoProg) {
    const std::vector<std::vector<std::pair<const char*, const char*>>> grids = {
        {{"5", "1"}, {"7", ""}, {"", "2"}},  // one pair
        {{"5", ""}, {"", "2"}},              // none
    };
    for (const auto& rows : grids) {
        dataGrid().open();
        seams::script().alertsShown.clear();
        int r = 1;
        for (const auto& [dv, second] : rows) {
            dataGrid().setCell(r, GridModel::dvColumn, dv);
            dataGrid().setCell(r, GridModel::phaseColumn, second);
            ++r;
        }
        bool polled = false;
        // Records whether the run ever polled the key; a refused run must not.
        seams::setControlKeyOverride([&] {
            polled = true;
            return false;
        });
        GetParam().run(100);
        // Exactly one alert, and its button is OK.
        EXPECT_EQ(seams::script().alertsShown,
                  QStringList{"Not enough data to run these analyses."});
        EXPECT_EQ(seams::script().buttonsShown.back(), "OK");
        EXPECT_FALSE(polled);
        EXPECT_EQ(prog::existing(), nullptr);
        EXPECT_EQ(stats::existing(), nullptr);
        EXPECT_TRUE(Module1::outputsaved);
    }
}

// Runs every test once per entry, with the test name ending in Entry::name, e.g. /Pearson.
INSTANTIATE_TEST_SUITE_P(Entries, CorrelationRuns, testing::Values(pearsonEntry, spearmanEntry),
                         [](const testing::TestParamInfo<Entry>& info) {
                             return std::string(info.param.name);
                         });
