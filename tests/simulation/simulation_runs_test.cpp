/*
 * Drives the three entry points Module1::simtest2, runsimtest and runpartialcorr from a fixture
 * that loads eight pairs into the grid and stores a 4 + 4 null model. Each test replaces the
 * Control-key poll through seams::setControlKeyOverride, which the runs call once per replicate,
 * to watch the prog window's counter or to cancel. For a finished run, the output text must equal
 * the report engineReport builds after the vectors are reloaded and the same seed is set again.
 * Other tests cover pairs reloaded from a changed grid, refusal on too little data, and runs split
 * over threads.
 */
#include "simulation/simulation_runs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <algorithm>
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
#include "simulation/simulation_report.h"
#include "simulation_fixture.h"
#include "thread_count.h"

namespace {

using namespace std::chrono_literals;
using simulation::SimulationOptions;
using simulation::SimulationStatistic;
using simulation_test::nullModel;
using simulation_test::storeModelAndDesign;

using Entry = void (*)(const SimulationOptions&);

// Pairs an entry point with the statistic engineReport must run to reproduce its output; name
// gives the test's name and its printed form.
struct TestCase {
    const char* name;
    Entry entry;
    SimulationStatistic statistic;
};

const TestCase pearson{"Pearson", Module1::simtest2, SimulationStatistic::PearsonR};
const TestCase spearman{"Spearman", Module1::runsimtest, SimulationStatistic::SpearmanRho};
const TestCase partial{"PartialCorrelation", Module1::runpartialcorr,
                       SimulationStatistic::PartialCorrelation};

// Lets gtest print a parameter by its name instead of its raw bytes.
void PrintTo(const TestCase& c, std::ostream* os) {
    *os << c.name;
}

// The grid and the module as the simulation model dialog leaves them before it starts a test:
// eight complete pairs loaded, the null model of 4 + 4 points stored, the design vectors built.
class SimulationRuns : public testing::Test {
  protected:
    // Phase 1 on rows 1 to 4 and 2 on rows 5 to 8 matches the 4 + 4 null model. The fixed seed
    // gives every test the same random state.
    void SetUp() override {
        Module1::reset();
        Module1::cps = "\r\n";
        Module1::outputsaved = true;
        const std::vector<const char*> series = {"3", "1", "4", "1", "5", "9", "2", "6"};
        for (int r = 1; r <= 8; ++r) {
            // Grid rows start at 1, so row r takes series[r - 1].
            dataGrid().setCell(r, GridModel::dvColumn, series[static_cast<std::size_t>(r - 1)]);
            dataGrid().setCell(r, GridModel::phaseColumn, r <= 4 ? "1" : "2");
        }
        storeModelAndDesign(nullModel(4, 4));
        Module1::loadvectors();
        seedRandom(77);
    }
    // Closes any window a run left open and resets the module, so no window or state reaches the
    // next test.
    void TearDown() override {
        closeRunWindows();
        dataGrid().open();
        Module1::reset();
    }

    static QString outputText() { return stats::instance()->out->toPlainText(); }
    // The text area keeps paragraphs, not CR LF.
    static QString shown(const std::string& report) {
        return QString::fromStdString(report).replace("\r\n", "\n");
    }

    EveryIterationPolls polls;
    ScriptedUi ui;
};

class EachTest : public SimulationRuns, public testing::WithParamInterface<TestCase> {};

// The report the engine makes for the same seed, options and module state.
std::string engineReport(SimulationStatistic statistic, SimulationOptions options) {
    // The engine runs without a progress window, so only its report is produced.
    NoProgress quiet;
    options.statistic = statistic;
    // Partial correlation has its own engine call and report builder; the other two statistics
    // share simulationReport.
    if (statistic == SimulationStatistic::PartialCorrelation) {
        return partialCorrelationReport(options, runPartialCorrelationTest(options, quiet));
    }
    return simulationReport(options, runSimulationTest(options, quiet));
}

}  // namespace

// Each entry point runs its own statistic whatever the options name, appends the report once
// after what the output window already holds, and leaves n at the simulated length.
TEST_P(EachTest, AppendsItsReportOnceAfterTheOutputAndClosesProg) {
    const TestCase& c = GetParam();
    // Earlier text is put in first, so the check below shows the run appends rather than replaces.
    appendReport("Earlier report\r\n");
    // Set back to true after the append, so the false expected below can only come from the run.
    Module1::outputsaved = true;
    SimulationOptions options;
    options.numSimulations = 60;
    options.usePhaseVector = true;
    options.testAllSlopeVectors = true;
    options.showSignificanceTables = true;

    // The entry and the engine both start from seed 5, so they draw the same random numbers.
    seedRandom(5);
    c.entry(options);
    EXPECT_EQ(prog::existing(), nullptr);
    EXPECT_FALSE(Module1::outputsaved);
    EXPECT_EQ(Module1::n, 8);  // n1 + n2
    const QString shownText = outputText();

    // The vectors are reloaded to the fixture's state before the engine repeats the run.
    Module1::loadvectors();
    seedRandom(5);
    const std::string report = engineReport(c.statistic, options);
    // Exactly one copy of the report follows the earlier text, with CR LF turned into newlines.
    EXPECT_EQ(shownText, "Earlier report\n" + shown(report));
}

INSTANTIATE_TEST_SUITE_P(Tests, EachTest, testing::Values(pearson, spearman, partial),
                         [](const testing::TestParamInfo<TestCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

struct ProgressCase {
    TestCase test;
    Module1::Integer simulations;
    std::vector<std::string> counts;  // what prog.prognum shows, in turn
};

void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.test.name << " " << c.simulations;
}

class Progress : public SimulationRuns, public testing::WithParamInterface<ProgressCase> {};

// Counts 10, 20, ... up to last. For 5000 that gives 500 strings ending in "5000"; a last that is
// not a multiple of 10 is left out, which is why the 25 case lists "25" itself.
std::vector<std::string> everyTenthUpTo(int last) {
    std::vector<std::string> counts;
    for (int count = 10; count <= last; count += 10) {
        counts.push_back(std::to_string(count));
    }
    return counts;
}

}  // namespace

TEST_P(Progress, ShowsEveryTenthAndTheLastReplicate) {
    const ProgressCase& c = GetParam();
    std::vector<std::string> shownCounts;
    // Counts every call to the override; the test expects one call per replicate.
    int polls = 0;
    // The helper reads the key once per replicate, after the counter is written.
    seams::setControlKeyOverride([&] {
        ++polls;
        prog* window = prog::existing();
        EXPECT_NE(window, nullptr);
        if (window == nullptr) {
            return false;
        }
        EXPECT_EQ(window->main->text(), "Running Simulation Models");
        EXPECT_EQ(window->sublabel->text(), "Number of iterations completed");
        EXPECT_EQ(window->proggoal->text(), "of " + QString::number(c.simulations));
        const std::string count = window->prognum->text().toStdString();
        // Skips "0" and repeats, so each value shown is kept once in order. With 25 replicates the
        // counter reads 10 on polls 10 to 19, 20 on polls 20 to 24 and 25 on the last poll, giving
        // 10, 20, 25.
        if (count != "0" && (shownCounts.empty() || shownCounts.back() != count)) {
            shownCounts.push_back(count);
        }
        // The key is never reported down, so the run goes to the end.
        return false;
    });
    SimulationOptions options;
    options.numSimulations = c.simulations;
    c.test.entry(options);
    // Zero simulations means zero polls.
    EXPECT_EQ(polls, c.simulations);
    EXPECT_EQ(shownCounts, c.counts);
    EXPECT_EQ(prog::existing(), nullptr);
    // The output window exists afterwards because the report was appended, even for zero
    // simulations.
    EXPECT_NE(stats::existing(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Progress,
    // No simulations: nothing to count, and the report is appended all the same.
    testing::Values(ProgressCase{pearson, 0, {}}, ProgressCase{spearman, 0, {}},
                    ProgressCase{partial, 0, {}}, ProgressCase{pearson, 7, {"7"}},
                    ProgressCase{pearson, 25, {"10", "20", "25"}},
                    ProgressCase{pearson, 5000, everyTenthUpTo(5000)},
                    ProgressCase{spearman, 7, {"7"}},
                    ProgressCase{spearman, 25, {"10", "20", "25"}},
                    ProgressCase{spearman, 5000, everyTenthUpTo(5000)},
                    ProgressCase{partial, 7, {"7"}}, ProgressCase{partial, 25, {"10", "20", "25"}},
                    ProgressCase{partial, 5000, everyTenthUpTo(5000)}),
    [](const testing::TestParamInfo<ProgressCase>& info) {
        // For example "Pearson25" or "Partial Correlation5000" written as
        // "PartialCorrelation5000".
        return std::string(info.param.test.name) + std::to_string(info.param.simulations);
    });

namespace {

struct CancelCase {
    TestCase test;
    int heldFrom;  // the replicate at whose end the Control key is first down
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.test.name << " held from " << c.heldFrom;
}

class Cancel : public SimulationRuns, public testing::WithParamInterface<CancelCase> {};

}  // namespace

TEST_P(Cancel, LeavesNoReportAndProgClosed) {
    const CancelCase& c = GetParam();
    int replicate = 0;
    // replicate counts polls; the key reads as down from poll heldFrom onward.
    seams::setControlKeyOverride([&] { return ++replicate >= c.heldFrom; });
    SimulationOptions options;
    options.numSimulations = 30;
    options.showSignificanceTables = true;
    c.test.entry(options);
    // The run stops polling at the first true. So heldFrom 1 cancels after the first replicate and
    // heldFrom 30 cancels after the last of 30.
    EXPECT_EQ(replicate, c.heldFrom);
    EXPECT_EQ(prog::existing(), nullptr);
    // A cancelled run appends no report and opens no output window.
    EXPECT_EQ(stats::existing(), nullptr);
    EXPECT_TRUE(Module1::outputsaved);
    EXPECT_EQ(Module1::n, 8);  // n1 + n2, also after a cancel
    // A cancel shows no alert.
    EXPECT_TRUE(seams::script().alertsShown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Replicates, Cancel,
                         testing::Values(CancelCase{pearson, 1}, CancelCase{pearson, 30},
                                         CancelCase{spearman, 1}, CancelCase{spearman, 30},
                                         CancelCase{partial, 1}, CancelCase{partial, 30}),
                         [](const testing::TestParamInfo<CancelCase>& info) {
                             // For example "SpearmanAtTheFirst" or "PartialCorrelationAtTheLast".
                             return std::string(info.param.test.name) +
                                    (info.param.heldFrom == 1 ? "AtTheFirst" : "AtTheLast");
                         });

// The test reloads the pairs from the grid: rows changed since the dialog loaded them count.
TEST_F(SimulationRuns, PartialCorrelationReadsThePairsTheGridHoldsNow) {
    // Blanking row 3's phase and row 8's DV removes two pairs: six valid pairs remain, while the
    // stored 4 + 4 model still simulates eight.
    dataGrid().setCell(3, GridModel::phaseColumn, "");
    dataGrid().setCell(8, GridModel::dvColumn, "");
    SimulationOptions options;
    options.numSimulations = 20;
    Module1::runpartialcorr(options);
    EXPECT_TRUE(outputText().contains("\nValid N-Size of sample = 6\nN-size of simulations = 8\n"))
        << outputText().toStdString();
    // The two incomplete rows are counted as missing, and n ends at the simulated length, not at
    // the six valid pairs.
    EXPECT_EQ(Module1::missing, 2);
    EXPECT_EQ(Module1::n, 8);
}

namespace {

struct RefusalCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> rows;  // DV and phase cells of rows 1, 2, ...
    Module1::Integer pairs;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class TooLittleData : public SimulationRuns, public testing::WithParamInterface<RefusalCase> {};

}  // namespace

TEST_P(TooLittleData, PartialCorrelationRefusesWithAnAlert) {
    const RefusalCase& c = GetParam();
    // Starts from the grid as open() leaves it, then fills only the listed rows.
    dataGrid().open();
    int r = 1;
    // The first pair goes into row 1, the next into row 2, and so on.
    for (const auto& [dv, phaseCell] : c.rows) {
        dataGrid().setCell(r, GridModel::dvColumn, dv);
        dataGrid().setCell(r, GridModel::phaseColumn, phaseCell);
        ++r;
    }
    bool simulated = false;
    // Any poll would mean a replicate ran; the refusal must come before the first one.
    seams::setControlKeyOverride([&] {
        simulated = true;
        return false;
    });
    SimulationOptions options;
    options.numSimulations = 20;
    Module1::runpartialcorr(options);
    EXPECT_EQ(seams::script().alertsShown, QStringList{"Not enough data to run these analyses."});
    EXPECT_EQ(seams::script().buttonsShown, QStringList{"OK"});
    EXPECT_EQ(Module1::message, "Not enough data to run these analyses.");
    EXPECT_EQ(Module1::button, "OK");
    EXPECT_FALSE(simulated);
    EXPECT_EQ(prog::existing(), nullptr);
    EXPECT_EQ(stats::existing(), nullptr);
    EXPECT_TRUE(Module1::outputsaved);
    // n holds the number of complete pairs the run counted before it refused.
    EXPECT_EQ(Module1::n, c.pairs);
}

// OnePair: row 1 is complete, row 2 has no phase and row 3 has no DV, so one pair. NoPair and
// EmptyGrid have none.
INSTANTIATE_TEST_SUITE_P(
    Grids, TooLittleData,
    testing::Values(RefusalCase{"OnePair", {{"5", "1"}, {"7", ""}, {"", "2"}}, 1},
                    RefusalCase{"NoPair", {{"5", ""}, {"", "2"}}, 0},
                    RefusalCase{"EmptyGrid", {}, 0}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

namespace {

// A run above the one-block limit, split over several threads.
constexpr Module1::Integer splitRun = blockrun::oneBlockLimit + 3 * blockrun::blockSize;

// Runs each entry point with splitRun replicates over several threads.
class SplitRun : public SimulationRuns, public testing::WithParamInterface<TestCase> {};

}  // namespace

// The run's counter rises in the steps of its rule to the total, and its report is the one the
// engine writes for the same seed on one thread.
TEST_P(SplitRun, ShowsRisingCountsAndAppendsTheOneThreadReport) {
    const TestCase& c = GetParam();
    std::vector<long> shownCounts;
    seams::setControlKeyOverride([&] {
        // Records the counter as it reads at each poll.
        shownCounts.push_back(prog::existing()->prognum->text().toLong());
        return false;
    });
    SimulationOptions options;
    options.numSimulations = splitRun;
    options.showSignificanceTables = true;
    {
        // Eight threads only inside this block; the count goes back when threads leaves scope,
        // before the one-thread engine run below.
        const ScopedThreads threads(8);
        seedRandom(31);
        c.entry(options);
    }
    // Every worker has finished once the entry returns.
    EXPECT_EQ(blockrun::runningWorkers(), 0);
    ASSERT_FALSE(shownCounts.empty());
    // Counts may repeat but never fall, and each one read is a multiple of 10.
    EXPECT_TRUE(std::is_sorted(shownCounts.begin(), shownCounts.end()));
    EXPECT_TRUE(std::all_of(shownCounts.begin(), shownCounts.end(),
                            [](long count) { return count % 10 == 0; }));
    EXPECT_EQ(shownCounts.back(), splitRun);
    const QString shownText = outputText();

    Module1::loadvectors();
    // The engine runs on one thread with the same seed 31, so the split run must give the
    // one-thread report.
    const ScopedThreads threads(1);
    seedRandom(31);
    EXPECT_EQ(shownText, shown(engineReport(c.statistic, options)));
}

// The Control key held from the first poll, or first seen at the last (after every worker has
// finished): no report either way, prog closed and no worker left.
TEST_P(SplitRun, ControlKeyCancelsAtTheFirstAndAtTheLastPoll) {
    const TestCase& c = GetParam();
    // Counts 0 and splitRun: the key is held from the first poll, or first seen at the last poll.
    expectHeldKeyCancels({0, splitRun}, [&](const ControlHeldFromCount&) {
        SimulationOptions options;
        options.numSimulations = splitRun;
        c.entry(options);
        // n is back at the simulated length after a cancelled split run too.
        EXPECT_EQ(Module1::n, 8);
    });
}

INSTANTIATE_TEST_SUITE_P(Tests, SplitRun, testing::Values(pearson, spearman, partial),
                         [](const testing::TestParamInfo<TestCase>& info) {
                             return std::string(info.param.name);
                         });
