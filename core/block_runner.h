#pragma once
// Runs the replicates of a Monte Carlo loop in blocks, on every core when the run is large.
//
// A run of more than oneBlockLimit replicates is cut into blocks of blockSize. Block k draws from
// a generator of its own: the process's generator after k jumps. After the run the process's
// generator stands one jump past the last block's, so the process sequence goes on from run to
// run, and a run's result depends only on the generator's state and the count: never on the
// number of threads or on timing. Each block runs the analysis's kernel into a tally of its own;
// the tallies merge into the run's in block order.
//
// A worker counts into a tally of its own, apart from the other workers' in memory, and copies it
// into the block's slot once the block is done, so that counting never writes where another core
// writes.
//
// Smaller runs, and runs with a source of uniforms of their own (tests, exact enumerations), are
// one block on the calling thread, drawing as the loop always has.
//
// Worker threads count their finished replicates and read a stop flag after every replicate; they
// never call the progress. The calling thread asks the progress about the count every
// millisecond, and once more with the last replicate after the workers have finished; a false
// answer stops the workers and the run returns false once they have all ended.
//
// A kernel is called as kernel(first, last, uniform, tally, progress) -> bool: it runs replicates
// first..last, adds them into tally, calls progress.iteration(j) after replicate j and returns
// false at once when that answers false. Blocks of one run may run at the same time, so a kernel
// only reads what it shares, or writes elements no other block writes. A tally is copyable, and
// merge(later) adds the tally of a later block; the run's tally as passed in is what every block
// starts from.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/random.h"
#include "core/run_progress.h"

namespace blockrun {

using Count = std::int64_t;

// Replicates per block. It decides which draws each replicate gets, so it never changes with the
// machine. A block of the cheapest replicates (a Pearson series of 20 values) takes about a
// millisecond, which keeps handing out blocks rare, and a run of a million has a thousand blocks
// to share out evenly.
inline constexpr Count blockSize = 1000;

// Runs of at most this many replicates, the simulation dialog's default among them, stay one block
// on the calling thread, so they draw, count and cancel exactly as a plain loop. At that size a
// simulation test or a bootstrap ends within about a tenth of a second on one core, which no split
// would make noticeably shorter.
inline constexpr Count oneBlockLimit = 5000;

// The threads a split run uses at most: VELMOR_THREADS when it holds a whole number from 1 to
// 1024, else the hardware's thread count (at least 1).
int threadCount();

// The worker threads of split runs whose work has not ended: 0 whenever no split run is going.
int runningWorkers();

namespace detail {

// The size of a cache line: data written by different threads is kept at least this far apart,
// so that one core's writes do not take the line from under another.
inline constexpr std::size_t cacheLine = 64;

// A value on cache lines of its own.
template <class T>
struct alignas(cacheLine) OwnLines {
    T value{};
};

// What the scheduling asks of one run, whatever its kernel and tally.
class BlockWork {
  public:
    virtual ~BlockWork() = default;
    // Makes room for the tallies of `blocks` blocks in flight and of `workers` threads.
    virtual void prepare(std::size_t blocks, std::size_t workers) = 0;
    // Runs replicates first..last on the thread of `worker`, into that worker's tally started
    // afresh, and when they all ran, stores the tally in `slot`.
    virtual bool run(std::size_t worker, std::size_t slot, Count first, Count last,
                     SplitUniform& uniform, RunProgress& progress) = 0;
    // Merges the tally in `slot` into the run's; called in block order.
    virtual void merge(std::size_t slot) = 0;
};

// The blocks a run over `threads` worker threads holds at most, counted from the next to merge:
// it bounds the finished tallies that wait for a slower block's.
inline constexpr std::size_t blocksInFlight(int threads) {
    return 2 * static_cast<std::size_t>(threads);
}

// Runs first..last (more than one block) in blocks, over as many threads as threadCount() allows.
bool runSplit(Count first, Count last, BlockWork& work, RunProgress& progress);

template <class Tally, class Kernel>
class KernelWork final : public BlockWork {
  public:
    KernelWork(Tally& tally, const Kernel& kernel)
        : tally_(tally), empty_(tally), kernel_(kernel) {}

    void prepare(std::size_t blocks, std::size_t workers) override {
        slots_.assign(blocks, empty_);
        workers_ = std::vector<OwnLines<std::optional<Tally>>>(workers);
    }

    bool run(std::size_t worker, std::size_t slot, Count first, Count last, SplitUniform& uniform,
             RunProgress& progress) override {
        std::optional<Tally>& tally = workers_[worker].value;
        // Made on the worker's own thread, so that what the tally allocates comes from that
        // thread's memory too, not from beside another worker's.
        if (tally) {
            *tally = empty_;
        } else {
            tally.emplace(empty_);
        }
        if (!kernel_(first, last, uniform, *tally, progress)) {
            return false;
        }
        slots_[slot] = *tally;
        return true;
    }

    void merge(std::size_t slot) override { tally_.merge(slots_[slot]); }

  private:
    Tally& tally_;
    const Tally empty_;
    const Kernel& kernel_;
    std::vector<Tally> slots_;
    std::vector<OwnLines<std::optional<Tally>>> workers_;
};

}  // namespace detail

// Runs replicates first..last (numbered so for the progress) into tally, with the process's
// generator; see above. False when the progress cancelled: the tally is then incomplete.
template <class Tally, class Kernel>
bool runReplicates(Count first, Count last, Tally& tally, const Kernel& kernel,
                   RunProgress& progress) {
    if (last - first + 1 <= oneBlockLimit) {
        GlobalUniform uniform;
        return kernel(first, last, uniform, tally, progress);
    }
    detail::KernelWork<Tally, Kernel> work(tally, kernel);
    return detail::runSplit(first, last, work, progress);
}

// The same with a source of uniforms of the caller's: the process's generator runs as above, any
// other source as one block on the calling thread.
template <class Tally, class Kernel, class Uniform>
bool runReplicates(Count first, Count last, Tally& tally, const Kernel& kernel,
                   RunProgress& progress, Uniform&& uniform) {
    if constexpr (std::is_same_v<std::decay_t<Uniform>, GlobalUniform>) {
        return runReplicates(first, last, tally, kernel, progress);
    } else {
        return kernel(first, last, uniform, tally, progress);
    }
}

// A tally for kernels that write their results in place (each block its own elements).
struct NoTally {
    void merge(const NoTally&) {}
};

}  // namespace blockrun
