#include "shell/run_helper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <ctime>

#include "core/number_text.h"
#include "shell/form_builder.h"
#include "shell/prog.h"
#include "shell/seams.h"

namespace {
std::chrono::nanoseconds& interval() {
    static std::chrono::nanoseconds value = std::chrono::milliseconds(15);
    return value;
}

// The loop's clock: a monotonic clock read in a few nanoseconds. Where the system offers a coarse
// one (ticks of a few milliseconds), that is ample for an interval of 15 ms and several times
// cheaper to read than the precise clock, which a loop of microsecond iterations would feel.
std::int64_t nowNanoseconds() {
#if defined(CLOCK_MONOTONIC_COARSE)
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
#else
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

}  // namespace

// Qt's painting and event code can leave the upper halves of the AVX registers dirty; until they
// are cleared, every SSE instruction of the analysis's loop pays a transition penalty (measured:
// loops 30 to 90 per cent slower). Cleared whenever control goes back to the loop.
void clearUpperVectorState() {
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx")) {
        asm volatile("vzeroupper" ::
                         : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8",
                           "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
    }
#endif
}

void RunHelper::setPollInterval(std::chrono::nanoseconds value) {
    interval() = value;
}

std::chrono::nanoseconds RunHelper::pollInterval() {
    return interval();
}

RunHelper::RunHelper(const QString& activity, std::int64_t total, UpdateRule rule)
    : total_(total), rule_(rule) {
    prog* window = prog::instance();
    window_ = window;
    window->main->setText(activity);
    window->sublabel->setText("Number of iterations completed");
    window->proggoal->setText("of " + QString::fromStdString(str(total)));
    for (QLabel* label : {window->main, window->sublabel, window->proggoal}) {
        fitCaption(label);
    }
    window->show();
    window->raise();
    clearUpperVectorState();
}

RunHelper::~RunHelper() {
    close();
}

void RunHelper::close() {
    if (window_) {
        window_->close();
    }
}

bool RunHelper::iteration(std::int64_t i) {
    if (cancelled_) {
        return false;
    }
    // The fast path: one clock read and one compare.
    if (i != 1 && i != total_ && nowNanoseconds() < nextPoll_) {
        return true;
    }
    return poll(i);
}

bool RunHelper::check() {
    if (cancelled_) {
        return false;
    }
    if (nowNanoseconds() < nextPoll_) {
        return true;
    }
    return poll(std::nullopt);
}

void RunHelper::activity(std::string_view text) {
    if (window_) {
        window_->main->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        fitCaption(window_->main);
        window_->main->repaint();
    }
    clearUpperVectorState();
}

bool RunHelper::poll(std::optional<std::int64_t> i) {
    const std::int64_t count = i ? shownCount(rule_, *i, total_) : shown_;
    if (count != shown_ && window_) {
        shown_ = count;
        window_->prognum->setText(QString::fromStdString(str(count)));
        window_->prognum->repaint();
    }
    if (seams::controlKeyDown()) {
        cancelled_ = true;
        close();
        return false;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    clearUpperVectorState();
    // Counted from after the yield, so a slow yield cannot make every iteration poll.
    nextPoll_ = nowNanoseconds() + interval().count();
    return true;
}

RunGuard::RunGuard(QWidget* dialog)
    : dialog_(dialog), wasEnabled_(dialog->isEnabled()), closeHold_(dialog) {
    dialog->setEnabled(false);
}

RunGuard::~RunGuard() {
    if (!dialog_) {
        return;
    }
    // The run's yields left the user's input queued; delivered now, while the dialog is still
    // disabled and other windows are blocked by it, it is dropped instead of acting afterwards.
    QCoreApplication::processEvents();
    if (!dialog_) {
        return;
    }
    dialog_->setEnabled(wasEnabled_);
}
