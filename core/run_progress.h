#pragma once
// How a long analysis loop reports its progress and learns that the user cancelled, without
// knowing about windows. The windows attach the progress window and the Control-key poll.

#include <cstdint>
#include <string_view>

// When the progress counter shows a new count.
enum class UpdateRule {
    EveryIteration,
    EveryTenthAndLast,
    EveryTenth,
    EveryHundredth,
};

// The count the counter shows after iteration i (1-based) of total under the rule: the latest
// iteration at or before i at which the rule updates, 0 when none has yet.
std::int64_t shownCount(UpdateRule rule, std::int64_t i, std::int64_t total);

class RunProgress {
  public:
    virtual ~RunProgress() = default;
    // Called once per iteration i = 1..total; false means the user cancelled and the loop must
    // return at once without a report.
    virtual bool iteration(std::int64_t i) = 0;
    // Between iterations, after work that counts none (a sort): the same cancel, no count.
    virtual bool check() { return true; }
    // The activity the progress window names from now on.
    virtual void activity(std::string_view) {}
};

// Never cancels and shows nothing: for tests and benchmarks of the engine alone.
class NoProgress final : public RunProgress {
  public:
    bool iteration(std::int64_t) override { return true; }
};
