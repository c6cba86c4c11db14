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

// The generator of a block: block k draws from the run's starting state after k jumps.
struct BlockState {
    Count block = 0;
    velmor_random::State state{};
};

// The state of a later block, reached by jumping on from an earlier one's.
BlockState jumpedTo(BlockState from, Count block) {
    for (; from.block < block; ++from.block) {
        velmor_random::jump(from.state);
    }
    return from;
}

// Keeps track of the blocks' generators for one run. It knows the state of the furthest block
// found so far; whoever takes a block jumps on from there to the block's own state, so that the
// jumps need no lock and, with blocks taken in order, each block costs about one. When the run
// ends the process's generator takes the state of the first block not handed out: after a whole
// run, one jump past its last block's, as if the run had drawn from it (a cancelled run leaves it
// wherever it stopped, as a plain loop would). The pool calls take and found under its lock.
class BlockStates {
  public:
    BlockStates() : known_{0, velmor_random::globalState} {}
    ~BlockStates() { velmor_random::globalState = jumpedTo(known_, handedOut_).state; }
    BlockStates(const BlockStates&) = delete;
    BlockStates& operator=(const BlockStates&) = delete;

    // Hands out the next block: where to jump on from to reach its state.
    BlockState take(Count block) {
        handedOut_ = block + 1;
        return known_;
    }

    // A block's state, found by whoever took it.
    void found(const BlockState& state) {
        if (state.block > known_.block) {
            known_ = state;
        }
    }

  private:
    BlockState known_;
    Count handedOut_ = 0;
};

// A worker's count of finished replicates, on a cache line of its own so that counting costs no
// traffic between cores.
using WorkerCount = OwnLines<std::atomic<Count>>;

// What a worker's kernel sees as its progress: it counts and reads the stop flag, nothing else.
class WorkerProgress final : public RunProgress {
  public:
    WorkerProgress(WorkerCount& count, const std::atomic<bool>& stop)
        : count_(count), stop_(stop) {}
    bool iteration(std::int64_t) override {
        count_.value.store(++done_, std::memory_order_relaxed);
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

bool runOnCallingThread(const BlockSchedule& schedule, BlockStates& states, BlockWork& work,
                        RunProgress& progress) {
    work.prepare(1, 1);
    for (Count block = 0; block < schedule.blocks(); ++block) {
        const BlockState state = jumpedTo(states.take(block), block);
        states.found(state);
        SplitUniform uniform(state.state);
        if (!work.run(0, 0, schedule.firstOf(block), schedule.lastOf(block), uniform, progress)) {
            return false;
        }
        work.merge(0);
    }
    return true;
}

// The blocks over worker threads. Blocks are handed out in order; a finished block's tally waits
// in its slot until every earlier block has merged, and the worker that finishes the next block to
// merge merges all that are ready. A worker takes no block more than `slots` ahead of the next to
// merge, which bounds the tallies held; only a worker waiting for room is woken when blocks merge,
// and the calling thread only when the last worker ends.
class WorkerPool {
  public:
    WorkerPool(const BlockSchedule& schedule, BlockStates& states, BlockWork& work, int threads)
        : schedule_(schedule),
          states_(states),
          work_(work),
          slots_(blocksInFlight(threads)),
          finished_(slots_, false),
          counts_(static_cast<std::size_t>(threads)) {
        work_.prepare(slots_, counts_.size());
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
                if (ended_.wait_for(lock, std::chrono::milliseconds(1),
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
            sum += count.value.load(std::memory_order_relaxed);
        }
        return sum;
    }

    bool stopped() const { return stop_.value.load(std::memory_order_relaxed); }

    void stopAndJoin() {
        stop_.value.store(true, std::memory_order_relaxed);
        {
            // Under the lock, so that no worker checks the flag and then misses the wake-up.
            const std::lock_guard lock(mutex_);
        }
        room_.notify_all();
        threads_.clear();
    }

    void work(std::size_t worker) {
        WorkerProgress progress(counts_[worker], stop_.value);
        try {
            for (;;) {
                Count block = 0;
                BlockState from;
                {
                    std::unique_lock lock(mutex_);
                    room_.wait(lock, [this] {
                        return stopped() || nextBlock_ >= schedule_.blocks() ||
                               nextBlock_ < nextMerge_ + static_cast<Count>(slots_);
                    });
                    if (stopped() || nextBlock_ >= schedule_.blocks()) {
                        break;
                    }
                    block = nextBlock_++;
                    from = states_.take(block);
                }
                const BlockState state = jumpedTo(from, block);
                {
                    const std::lock_guard lock(mutex_);
                    states_.found(state);
                }
                SplitUniform uniform(state.state);
                const std::size_t slot = slotOf(block);
                if (!work_.run(worker, slot, schedule_.firstOf(block), schedule_.lastOf(block),
                               uniform, progress)) {
                    break;
                }
                bool merged = false;
                {
                    const std::lock_guard lock(mutex_);
                    finished_[slot] = true;
                    while (nextMerge_ < schedule_.blocks() && finished_[slotOf(nextMerge_)]) {
                        finished_[slotOf(nextMerge_)] = false;
                        work_.merge(slotOf(nextMerge_));
                        ++nextMerge_;
                        merged = true;
                    }
                }
                if (merged) {
                    room_.notify_all();
                }
            }
        } catch (...) {
            {
                const std::lock_guard lock(mutex_);
                if (!failure_) {
                    failure_ = std::current_exception();
                }
                stop_.value.store(true, std::memory_order_relaxed);
            }
            room_.notify_all();
        }
        bool last = false;
        {
            const std::lock_guard lock(mutex_);
            last = --running_ == 0;
        }
        if (last) {
            ended_.notify_one();
        }
    }

    std::size_t slotOf(Count block) const { return static_cast<std::size_t>(block) % slots_; }

    const BlockSchedule& schedule_;
    BlockStates& states_;
    BlockWork& work_;
    const std::size_t slots_;

    std::mutex mutex_;
    // Workers waiting for room wait on room_, the calling thread on ended_.
    std::condition_variable room_;
    std::condition_variable ended_;
    Count nextBlock_ = 0;
    Count nextMerge_ = 0;
    std::vector<bool> finished_;
    int running_ = 0;
    std::exception_ptr failure_;
    // Read after every replicate: away from the data the lock guards, which changes with every
    // block.
    OwnLines<std::atomic<bool>> stop_;
    std::vector<WorkerCount> counts_;
    // Last, so that the threads end before anything they use goes.
    std::vector<std::jthread> threads_;
};

}  // namespace

bool runSplit(Count first, Count last, BlockWork& work, RunProgress& progress) {
    const BlockSchedule schedule(first, last);
    BlockStates states;
    const auto threads = static_cast<int>(std::min<Count>(threadCount(), schedule.blocks()));
    if (threads > 1) {
        WorkerPool pool(schedule, states, work, threads);
        if (pool.start() > 0) {
            return pool.watch(first, last, progress);
        }
    }
    return runOnCallingThread(schedule, states, work, progress);
}

}  // namespace detail

}  // namespace blockrun
