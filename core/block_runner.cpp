#include "core/block_runner.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>

namespace blockrun {

int threadCount() {
    constexpr int maxThreads = 1024;
    if (const char* text = std::getenv("VELMOR_THREADS")) {
        const std::string_view digits(text);
        int value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error == std::errc{} && end == digits.data() + digits.size() && value >= 1 &&
            value <= maxThreads) {
            return value;
        }
    }
    return static_cast<int>(
        std::clamp(std::thread::hardware_concurrency(), 1U, static_cast<unsigned>(maxThreads)));
}

namespace {
std::atomic<int> workersRunning{0};
}  // namespace

int runningWorkers() {
    return workersRunning.load();
}

namespace detail {

namespace {

// Hands out the blocks' generators in block order: block k's is the run's starting state after k
// jumps. When the run ends the process's generator takes the state after the last block handed
// out: after a whole run, one jump past its last block's, as if the run had drawn from it (a
// cancelled run leaves it wherever it stopped, as a plain loop would).
class GeneratorSplitter {
  public:
    GeneratorSplitter() : next_(velmor_random::globalState) {}
    ~GeneratorSplitter() { velmor_random::globalState = next_; }
    GeneratorSplitter(const GeneratorSplitter&) = delete;
    GeneratorSplitter& operator=(const GeneratorSplitter&) = delete;

    velmor_random::State take() {
        const velmor_random::State state = next_;
        velmor_random::jump(next_);
        return state;
    }

  private:
    velmor_random::State next_;
};

// A worker's count of finished replicates, on a cache line of its own so that counting costs no
// traffic between cores.
struct alignas(64) WorkerCount {
    std::atomic<Count> done{0};
};

// What a worker's kernel sees as its progress: it counts and reads the stop flag, nothing else.
class WorkerProgress final : public RunProgress {
  public:
    WorkerProgress(WorkerCount& count, const std::atomic<bool>& stop)
        : count_(count), stop_(stop) {}
    bool iteration(std::int64_t) override {
        count_.done.store(++done_, std::memory_order_relaxed);
        return !stop_.load(std::memory_order_relaxed);
    }

  private:
    WorkerCount& count_;
    const std::atomic<bool>& stop_;
    Count done_ = 0;
};

class BlockSchedule {
  public:
    BlockSchedule(Count first, Count last) : first_(first), last_(last) {}
    Count blocks() const { return (last_ - first_) / blockSize + 1; }
    Count firstOf(Count block) const { return first_ + block * blockSize; }
    Count lastOf(Count block) const { return std::min(last_, firstOf(block) + blockSize - 1); }

  private:
    Count first_;
    Count last_;
};

bool runOnCallingThread(const BlockSchedule& schedule, GeneratorSplitter& splitter, BlockWork& work,
                        RunProgress& progress) {
    work.prepare(1);
    for (Count block = 0; block < schedule.blocks(); ++block) {
        SplitUniform uniform(splitter.take());
        if (!work.run(0, schedule.firstOf(block), schedule.lastOf(block), uniform, progress)) {
            return false;
        }
        work.merge(0);
    }
    return true;
}

// The blocks over worker threads. Blocks are handed out in order; a finished block's tally waits
// in its slot until every earlier block has merged. A worker takes no block more than `slots`
// ahead of the next to merge, which bounds the tallies held.
class WorkerPool {
  public:
    WorkerPool(const BlockSchedule& schedule, GeneratorSplitter& splitter, BlockWork& work,
               int threads)
        : schedule_(schedule),
          splitter_(splitter),
          work_(work),
          slots_(2 * static_cast<std::size_t>(threads)),
          finished_(slots_, false),
          counts_(static_cast<std::size_t>(threads)) {
        work_.prepare(slots_);
    }

    // Starts the workers; the number that started, which may be fewer when the system refuses a
    // thread.
    int start() {
        for (std::size_t w = 0; w < counts_.size(); ++w) {
            try {
                {
                    const std::lock_guard lock(mutex_);
                    ++running_;
                }
                threads_.emplace_back([this, w] {
                    ++workersRunning;
                    work(w);
                    --workersRunning;
                });
            } catch (const std::system_error&) {
                const std::lock_guard lock(mutex_);
                --running_;
                break;
            }
        }
        return static_cast<int>(threads_.size());
    }

    // Watches the workers from the calling thread until they end or the progress cancels.
    bool watch(Count first, Count last, RunProgress& progress) {
        bool cancelled = false;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                if (changed_.wait_for(lock, std::chrono::milliseconds(1),
                                      [this] { return running_ == 0; })) {
                    break;
                }
            }
            if (!progress.iteration(first - 1 + done())) {
                cancelled = true;
                break;
            }
        }
        stopAndJoin();
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        // The last poll, after the last replicate: a key held to the end still cancels.
        return !cancelled && progress.iteration(last);
    }

    ~WorkerPool() { stopAndJoin(); }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

  private:
    Count done() const {
        Count sum = 0;
        for (const WorkerCount& count : counts_) {
            sum += count.done.load(std::memory_order_relaxed);
        }
        return sum;
    }

    void stopAndJoin() {
        stop_.store(true, std::memory_order_relaxed);
        {
            // Under the lock, so that no worker checks the flag and then misses the wake-up.
            const std::lock_guard lock(mutex_);
        }
        changed_.notify_all();
        threads_.clear();
    }

    void work(std::size_t worker) {
        WorkerProgress progress(counts_[worker], stop_);
        try {
            for (;;) {
                Count block = 0;
                std::optional<SplitUniform> uniform;
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [this] {
                        return stop_.load(std::memory_order_relaxed) ||
                               nextBlock_ >= schedule_.blocks() ||
                               nextBlock_ < nextMerge_ + static_cast<Count>(slots_);
                    });
                    if (stop_.load(std::memory_order_relaxed) || nextBlock_ >= schedule_.blocks()) {
                        break;
                    }
                    block = nextBlock_++;
                    uniform.emplace(splitter_.take());
                }
                const std::size_t slot = slotOf(block);
                if (!work_.run(slot, schedule_.firstOf(block), schedule_.lastOf(block), *uniform,
                               progress)) {
                    break;
                }
                {
                    const std::lock_guard lock(mutex_);
                    finished_[slot] = true;
                    while (nextMerge_ < schedule_.blocks() && finished_[slotOf(nextMerge_)]) {
                        finished_[slotOf(nextMerge_)] = false;
                        work_.merge(slotOf(nextMerge_));
                        ++nextMerge_;
                    }
                }
                changed_.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(mutex_);
            if (!failure_) {
                failure_ = std::current_exception();
            }
            stop_.store(true, std::memory_order_relaxed);
        }
        {
            const std::lock_guard lock(mutex_);
            --running_;
        }
        changed_.notify_all();
    }

    std::size_t slotOf(Count block) const { return static_cast<std::size_t>(block) % slots_; }

    const BlockSchedule& schedule_;
    GeneratorSplitter& splitter_;
    BlockWork& work_;
    const std::size_t slots_;

    std::mutex mutex_;
    std::condition_variable changed_;
    Count nextBlock_ = 0;
    Count nextMerge_ = 0;
    std::vector<bool> finished_;
    int running_ = 0;
    std::exception_ptr failure_;
    std::atomic<bool> stop_{false};
    std::vector<WorkerCount> counts_;
    // Last, so that the threads end before anything they use goes.
    std::vector<std::jthread> threads_;
};

}  // namespace

bool runSplit(Count first, Count last, BlockWork& work, RunProgress& progress) {
    const BlockSchedule schedule(first, last);
    GeneratorSplitter splitter;
    const auto threads = static_cast<int>(std::min<Count>(threadCount(), schedule.blocks()));
    if (threads > 1) {
        WorkerPool pool(schedule, splitter, work, threads);
        if (pool.start() > 0) {
            return pool.watch(first, last, progress);
        }
    }
    return runOnCallingThread(schedule, splitter, work, progress);
}

}  // namespace detail

}  // namespace blockrun
