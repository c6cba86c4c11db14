#pragma once
// What every analysis loop runs through: the progress window kept current, the Control-key cancel
// and the yield to the toolkit, throttled so that a fast loop pays one clock read per iteration.
// And the guard that keeps the dialog that started a run inert until the run returns.

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/run_progress.h"
#include "shell/window_instance.h"

class prog;
class QWidget;

// Shows prog for one run: "activity" as its title and "of " and the total beside the counter.
// At the first and the last iteration, and whenever the poll interval has passed since the last
// poll, it writes the latest count that the rule would show into prog.prognum and repaints it,
// reads the Control key and yields (user input stays queued). A held Control key closes prog and
// cancels: iteration() returns false. The destructor closes prog if the run has not; an analysis
// appends its report before the helper goes.
class RunHelper final : public RunProgress {
  public:
    RunHelper(const QString& activity, std::int64_t total, UpdateRule rule);
    ~RunHelper() override;
    RunHelper(const RunHelper&) = delete;
    RunHelper& operator=(const RunHelper&) = delete;

    bool iteration(std::int64_t i) override;
    // The poll of an iteration, throttled alike, that shows no new count.
    bool check() override;
    // Shown in prog.main and repainted at once.
    void activity(std::string_view text) override;
    // Closes prog, as at the end of a run.
    void close();

    // How long the helper lets pass between polls: 15 ms; tests set zero to poll every iteration.
    static void setPollInterval(std::chrono::nanoseconds interval);
    static std::chrono::nanoseconds pollInterval();

  private:
    // Polls; with a count, shows what the rule shows for it first.
    bool poll(std::optional<std::int64_t> i);

    QPointer<prog> window_;
    std::int64_t total_;
    UpdateRule rule_;
    std::int64_t shown_ = 0;
    std::int64_t nextPoll_ = 0;  // nanoseconds of the coarse monotonic clock
    bool cancelled_ = false;
};

// Clears the upper halves of the AVX registers that Qt's painting and event code can leave dirty,
// which slow every SSE instruction after them. The helper calls it whenever control goes back to
// the loop; a loop timed against one run through the helper calls it to start in the same state.
void clearUpperVectorState();

// Keeps a dialog inert while the run it started is in progress: the dialog is disabled and ignores
// closing. Input that arrived for it during the run is dropped when the guard ends, not delivered
// afterwards.
class RunGuard {
  public:
    explicit RunGuard(QWidget* dialog);
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

  private:
    QPointer<QWidget> dialog_;
    bool wasEnabled_;
    CloseHold closeHold_;
};
