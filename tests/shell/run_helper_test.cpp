/*
 * Tests RunHelper, which drives the prog progress window through a long computation. Constructing
 * it shows the window with the run's texts. iteration(i) moves the counter as its UpdateRule says
 * and polls the control key, check() polls without counting, and activity() repaints the main
 * text. A held key cancels the run and closes the window, as does the end of the helper's scope.
 * The fixture sets the poll interval to zero, so each call polls, and restores the interval
 * afterwards. The key is read through seams::setControlKeyOverride. RunGuard is checked to keep a
 * dialog disabled and open for its lifetime.
 */
#include "shell/run_helper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QSpontaneKeyEvent>
#include <vector>

#include "gui_support.h"
#include "shell/prog.h"

namespace {

using namespace std::chrono_literals;

class RunHelperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The design interval is saved so TearDown and the default-interval cancel cases can put
        // it back.
        designInterval_ = RunHelper::pollInterval();
        RunHelper::setPollInterval(0ns);
    }
    void TearDown() override {
        RunHelper::setPollInterval(designInterval_);
        // Any prog window still open is closed so the next test's window starts from its design
        // texts.
        if (prog* window = prog::existing()) {
            window->close();
        }
        // Closed windows scheduled for deletion are destroyed now, before the next test looks for
        // one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::chrono::nanoseconds designInterval_{};
    ScriptedUi ui;
};

// Records the counter's text whenever it is painted.
struct PaintWatch : QObject {
    QStringList painted;
    // Returning false lets every paint go on to the label.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted << static_cast<QLabel*>(watched)->text();
        }
        return false;
    }
};

struct RuleCase {
    const char* name;
    UpdateRule rule;
    std::int64_t total;
    std::vector<std::int64_t> updates;  // the iterations at which the counter changes
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class ShownCounts : public RunHelperTest, public ::testing::WithParamInterface<RuleCase> {};

// Lists 1 to n; for n below 1 the list is empty.
std::vector<std::int64_t> oneTo(std::int64_t n) {
    std::vector<std::int64_t> all;
    for (std::int64_t i = 1; i <= n; ++i) {
        all.push_back(i);
    }
    return all;
}

}  // namespace

TEST_P(ShownCounts, FollowTheRuleWhenPollingEveryIteration) {
    const RuleCase& c = GetParam();
    RunHelper run("Running Bootstrapped Pearson-r", c.total, c.rule);
    QLabel* counter = prog::instance()->prognum;
    PaintWatch watch;
    counter->installEventFilter(&watch);

    std::vector<std::int64_t> changedAt;
    QString shown = counter->text();
    EXPECT_EQ(shown, "0");
    for (std::int64_t i = 1; i <= c.total; ++i) {
        // Clearing before each call keeps only paints made during that iteration.
        watch.painted.clear();
        ASSERT_TRUE(run.iteration(i));
        if (counter->text() != shown) {
            shown = counter->text();
            changedAt.push_back(i);
            EXPECT_EQ(shown, QString::number(i)) << "iteration " << i;
            // The new count must be painted within the call itself, not at some later event pass.
            EXPECT_TRUE(watch.painted.contains(shown)) << "repainted at iteration " << i;
        }
    }
    EXPECT_EQ(changedAt, c.updates);
    counter->removeEventFilter(&watch);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ShownCounts,
    ::testing::Values(
        RuleCase{"EveryIteration", UpdateRule::EveryIteration, 25, oneTo(25)},
        RuleCase{"EveryTenthAndLast", UpdateRule::EveryTenthAndLast, 25, {10, 20, 25}},
        RuleCase{"EveryTenthAndLastOnATen", UpdateRule::EveryTenthAndLast, 30, {10, 20, 30}},
        RuleCase{"EveryTenth", UpdateRule::EveryTenth, 25, {10, 20}},
        RuleCase{"EveryHundredth", UpdateRule::EveryHundredth, 250, {100, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunHelperTest, ShowsTheRunsTextsOverAFreshWindowAndClosesItAtTheEnd) {
    {
        RunHelper run("Running Simulation Models", 5000, UpdateRule::EveryTenthAndLast);
        prog* window = prog::existing();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->windowTitle(), "Progress");
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(window->main->text(), "Running Simulation Models");
        EXPECT_EQ(window->sublabel->text(), "Number of iterations completed");
        EXPECT_EQ(window->proggoal->text(), "of 5000");
        EXPECT_EQ(window->prognum->text(), "0");
        EXPECT_EQ(window->StaticText1->text(), "Press the CNTRL key to Cancel.");
        ASSERT_TRUE(run.iteration(1));
        ASSERT_TRUE(run.iteration(10));

        // The user's close box does nothing.
        QCloseEvent userClose;
        QSpontaneKeyEvent::setSpontaneous(&userClose);
        QApplication::instance()->notify(window, &userClose);
        // A spontaneous close is ignored, and the same window stays the existing one.
        EXPECT_FALSE(userClose.isAccepted());
        EXPECT_EQ(prog::existing(), window);
    }
    // Leaving the helper's scope closed the window.
    EXPECT_EQ(prog::existing(), nullptr);

    // Nothing carries over: the next window starts from the design texts.
    prog* fresh = prog::instance();
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(fresh->main->text(), "Working...");
    EXPECT_EQ(fresh->sublabel->text(), "Number of iterations completed:");
    EXPECT_EQ(fresh->proggoal->text(), "of 1000");
    EXPECT_EQ(fresh->prognum->text(), "0");
}

namespace {

struct CancelCase {
    const char* name;
    UpdateRule rule;
    std::int64_t total;
    std::int64_t heldFrom;
    // When set, the design poll interval is restored instead of zero; those cases still expect the
    // key to be caught at the first and the last iteration.
    bool defaultInterval;
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class Cancel : public RunHelperTest, public ::testing::WithParamInterface<CancelCase> {};

}  // namespace

TEST_P(Cancel, StopsAtTheFirstIterationWithControlHeldAndClosesProg) {
    const CancelCase& c = GetParam();
    if (c.defaultInterval) {
        RunHelper::setPollInterval(designInterval_);
    }
    std::int64_t current = 0;
    // The lambda reads current by reference, so the key counts as held once the loop reaches
    // heldFrom.
    seams::setControlKeyOverride([&] { return current >= c.heldFrom; });
    RunHelper run("Running Spearman Rho", c.total, c.rule);

    std::int64_t stoppedAt = 0;
    for (current = 1; current <= c.total; ++current) {
        if (!run.iteration(current)) {
            stoppedAt = current;
            break;
        }
    }
    EXPECT_EQ(stoppedAt, c.heldFrom);
    EXPECT_EQ(prog::existing(), nullptr);
    EXPECT_FALSE(run.iteration(c.heldFrom + 1)) << "a cancelled run stays cancelled";
}

INSTANTIATE_TEST_SUITE_P(
    Iterations, Cancel,
    ::testing::Values(
        CancelCase{"AtTheFirst", UpdateRule::EveryIteration, 50, 1, false},
        CancelCase{"AtTheLast", UpdateRule::EveryTenthAndLast, 50, 50, false},
        CancelCase{"BetweenUpdates", UpdateRule::EveryTenth, 50, 3, false},
        CancelCase{"AtTheFirstWithTheDefaultInterval", UpdateRule::EveryHundredth, 50, 1, true},
        CancelCase{"AtTheLastWithTheDefaultInterval", UpdateRule::EveryHundredth, 50, 50, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Work between iterations: the activity shows at once, check() polls the key like an iteration
// without moving the counter, and a held key cancels the run from there.
TEST_F(RunHelperTest, ActivityAndCheckBetweenIterations) {
    int polls = 0;
    bool held = false;
    seams::setControlKeyOverride([&] {
        ++polls;
        return held;
    });
    RunHelper run("Running Bootstrapped Means", 50, UpdateRule::EveryTenth);
    prog* window = prog::existing();
    ASSERT_NE(window, nullptr);
    PaintWatch watch;
    window->main->installEventFilter(&watch);
    ASSERT_TRUE(run.iteration(10));
    watch.painted.clear();  // the first paint of the window, in the iteration's yield

    run.activity("Sorting Data");
    // Only the new text is painted, and within the activity call.
    EXPECT_EQ(watch.painted, QStringList{"Sorting Data"});
    const int pollsBefore = polls;
    EXPECT_TRUE(run.check());
    // check() reads the key exactly once, and the counter stays at 10.
    EXPECT_EQ(polls, pollsBefore + 1);
    EXPECT_EQ(window->prognum->text(), "10");

    held = true;
    EXPECT_FALSE(run.check());
    EXPECT_EQ(prog::existing(), nullptr);
    EXPECT_FALSE(run.iteration(11)) << "a cancelled run stays cancelled";
}

TEST_F(RunHelperTest, GuardKeepsTheDialogInertWhileItsRunIsInProgress) {
    QDialog dialog;
    dialog.show();
    {
        // While the guard lives the dialog is disabled and refuses to close; once the guard is
        // gone both come back.
        RunGuard guard(&dialog);
        EXPECT_FALSE(dialog.isEnabled());
        EXPECT_FALSE(dialog.close());
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(dialog.isVisible());
}
