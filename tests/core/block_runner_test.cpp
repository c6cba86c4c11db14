// The block runner: which draws each replicate gets, independence of the number of threads, the
// progress seen from the calling thread, cancel and failure.

#include "core/block_runner.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

#include "split_run.h"
#include "thread_count.h"

namespace {

using blockrun::Count;
using velmor_random::State;

// The state update of xoshiro256 is linear over GF(2): a 256 x 256 bit matrix, held as the
// images of the unit states.
using Matrix = std::array<State, 256>;

// Applies the matrix to a state: each set bit j of the state XORs in column j, the image of unit
// state j, which is how a linear map over GF(2) acts.
State image(const Matrix& m, const State& v) {
    State out{};
    for (int j = 0; j < 256; ++j) {
        if ((v.s[j / 64] >> (j % 64)) & 1) {
            for (int k = 0; k < 4; ++k) {
                out.s[k] ^= m[static_cast<std::size_t>(j)].s[k];
            }
        }
    }
    return out;
}

// A matrix built from one step and squared 128 times is the map of 2 to the 128 steps; jump must
// agree with it on every word of two start states.
TEST(BlockRunner, JumpIsTwoToThe128Steps) {
    Matrix m{};
    for (int j = 0; j < 256; ++j) {
        State unit{};
        unit.s[j / 64] = std::uint64_t{1} << (j % 64);
        velmor_random::next(unit);
        m[static_cast<std::size_t>(j)] = unit;
    }
    // Each squaring doubles the number of steps: after squaring k the matrix stands for 2 to the k
    // steps.
    for (int squaring = 0; squaring < 128; ++squaring) {
        Matrix squared{};
        for (std::size_t j = 0; j < 256; ++j) {
            squared[j] = image(m, m[j]);
        }
        m = squared;
    }
    for (const State start : {State{{1, 2, 3, 4}}, State{{0x9e3779b97f4a7c15, 0, 7, 1ULL << 63}}}) {
        State jumped = start;
        velmor_random::jump(jumped);
        const State expected = image(m, start);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(jumped.s[k], expected.s[k]);
        }
    }
}

// Records, per replicate in merge order, its number and its first uniform; and the threads that
// ran the blocks.
struct DrawTally {
    std::vector<std::pair<Count, double>> draws;
    // Appends the later block's draws after this one's, so merging in block order rebuilds the
    // order of a single loop.
    void merge(const DrawTally& later) {
        draws.insert(draws.end(), later.draws.begin(), later.draws.end());
    }
};

// Records each replicate's number and first uniform, then draws a second uniform so that blocks
// must account for more than one draw per replicate.
const auto recordDraws = [](Count first, Count last, auto& uniform, DrawTally& tally,
                            RunProgress& progress) {
    for (Count j = first; j <= last; ++j) {
        tally.draws.emplace_back(j, uniform());
        uniform();  // a replicate draws more than once
        // Returning false as soon as the progress refuses is what lets a cancel end the block.
        if (!progress.iteration(j)) {
            return false;
        }
    }
    return true;
};

// Every call of the progress, and the thread it came from.
class RecordingProgress final : public RunProgress {
  public:
    // With the default of 0 the run is never cancelled, since the count after a push is at least
    // 1.
    explicit RecordingProgress(std::size_t cancelAtCall = 0) : cancelAtCall_(cancelAtCall) {}
    bool iteration(std::int64_t i) override {
        counts.push_back(i);
        // Stays true only while every call comes from the thread that built the object.
        sameThread = sameThread && std::this_thread::get_id() == caller_;
        // Refuses exactly at call number cancelAtCall, so a cancelled run makes exactly that many
        // calls.
        return counts.size() != cancelAtCall_;
    }
    std::vector<std::int64_t> counts;
    bool sameThread = true;

  private:
    std::size_t cancelAtCall_;
    std::thread::id caller_ = std::this_thread::get_id();
};

// The expected draws come from replaying the split by hand from the same seed; every thread count
// must reproduce them and leave the process's generator in the same state.
TEST(BlockRunner, ABlockDrawsFromTheProcessGeneratorAfterAsManyJumpsAsBlocksBeforeIt) {
    const Count first = 11;
    const Count last = first + 6 * blockrun::blockSize + 99;  // seven blocks, the last short
    seedRandom(77);
    // Copied before the replay, which advances this copy as the run would advance the process's
    // generator.
    State expectedState = velmor_random::globalState;
    std::vector<std::pair<Count, double>> expected;
    replaySplitRun(expectedState, first, last,
                   [&](Count blockFirst, Count blockLast, SplitUniform& uniform) {
                       for (Count j = blockFirst; j <= blockLast; ++j) {
                           expected.emplace_back(j, uniform());
                           uniform();
                       }
                   });
    for (const int threads : threadCountsToCompare) {
        SCOPED_TRACE(threads);
        const ScopedThreads scoped(threads);
        // Reseeding before each run makes every thread count start from the same state as the
        // replay.
        seedRandom(77);
        DrawTally tally;
        NoProgress progress;
        ASSERT_TRUE(blockrun::runReplicates(first, last, tally, recordDraws, progress));
        EXPECT_EQ(tally.draws, expected);
        // The process's generator goes on after the last block's.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(velmor_random::globalState.s[k], expectedState.s[k]);
        }
    }
}

TEST(BlockRunner, ManyBlocksOverManyThreadsMergeInBlockOrder) {
    // With first at 1 this is 37 full blocks and a 38th holding 5 replicates.
    const Count last = 37 * blockrun::blockSize + 5;
    seedRandom(5);
    DrawTally reference;
    {
        // One thread gives the reference order that every other thread count must match draw for
        // draw.
        const ScopedThreads scoped(1);
        NoProgress progress;
        ASSERT_TRUE(blockrun::runReplicates(1, last, reference, recordDraws, progress));
    }
    // One recorded draw per replicate, 1 through last, proves no replicate is lost or repeated.
    ASSERT_EQ(reference.draws.size(), static_cast<std::size_t>(last));
    for (const int threads : {2, 3, 8, 16}) {
        SCOPED_TRACE(threads);
        const ScopedThreads scoped(threads);
        seedRandom(5);
        DrawTally tally;
        NoProgress progress;
        ASSERT_TRUE(blockrun::runReplicates(1, last, tally, recordDraws, progress));
        EXPECT_EQ(tally.draws, reference.draws);
    }
}

TEST(BlockRunner, SmallRunsAndInjectedSourcesAreOneBlockOnTheCallingThread) {
    // A run up to the limit draws from the process's generator itself, as a plain loop would.
    seedRandom(3);
    std::vector<std::pair<Count, double>> expected;
    // The expected run is a plain loop on the process's generator, two draws per replicate.
    for (Count j = 1; j <= blockrun::oneBlockLimit; ++j) {
        expected.emplace_back(j, uniformRandom());
        uniformRandom();
    }
    // Eight threads are allowed, yet a run of at most the limit must still match the plain loop.
    const ScopedThreads scoped(8);
    seedRandom(3);
    DrawTally tally;
    RecordingProgress progress;
    ASSERT_TRUE(blockrun::runReplicates(1, blockrun::oneBlockLimit, tally, recordDraws, progress));
    EXPECT_EQ(tally.draws, expected);
    EXPECT_EQ(progress.counts.size(), static_cast<std::size_t>(blockrun::oneBlockLimit));

    // Any other source runs unsplit whatever the size, with every iteration seen.
    double next = 0;
    // Each call returns the next multiple of 1 over 65536, so every value is exact and its
    // position shows which call produced it.
    const auto counting = [&next] { return next += 1.0 / 65536; };
    DrawTally injected;
    RecordingProgress injectedProgress;
    const Count big = 3 * blockrun::oneBlockLimit;
    ASSERT_TRUE(blockrun::runReplicates(1, big, injected, recordDraws, injectedProgress, counting));
    ASSERT_EQ(injected.draws.size(), static_cast<std::size_t>(big));
    // Replicate 2's first draw is the third call, after replicate 1's two, hence 3 over 65536.
    EXPECT_EQ(injected.draws[1].second, 3.0 / 65536);
    EXPECT_EQ(injectedProgress.counts.size(), static_cast<std::size_t>(big));
}

TEST(BlockRunner, TheCallingThreadAloneSeesRisingCountsEndingWithTheLast) {
    for (const int threads : threadCountsToCompare) {
        SCOPED_TRACE(threads);
        const ScopedThreads scoped(threads);
        const Count first = 501;
        const Count last = first + 20 * blockrun::blockSize;
        DrawTally tally;
        RecordingProgress progress;
        ASSERT_TRUE(blockrun::runReplicates(first, last, tally, recordDraws, progress));
        EXPECT_TRUE(progress.sameThread);
        ASSERT_FALSE(progress.counts.empty());
        EXPECT_TRUE(std::is_sorted(progress.counts.begin(), progress.counts.end()));
        // The first count may be first minus one, but never lower.
        EXPECT_GE(progress.counts.front(), first - 1);
        EXPECT_EQ(progress.counts.back(), last);
    }
}

TEST(BlockRunner, ACancelEndsTheRunAndEveryWorker) {
    // Far more replicates than any test could wait for: the run ends only because it is cancelled.
    const Count huge = Count{1} << 40;
    const auto spin = [](Count first, Count last, auto& uniform, blockrun::NoTally&,
                         RunProgress& progress) {
        for (Count j = first; j <= last; ++j) {
            uniform();
            if (!progress.iteration(j)) {
                return false;
            }
        }
        return true;
    };
    // Cancels at the very first progress call and again after several, to cover both a run that
    // has barely started and one under way.
    for (const std::size_t cancelAtCall : {std::size_t{1}, std::size_t{5}}) {
        for (const int threads : threadCountsToCompare) {
            SCOPED_TRACE(threads);
            const ScopedThreads scoped(threads);
            blockrun::NoTally tally;
            RecordingProgress progress(cancelAtCall);
            EXPECT_FALSE(blockrun::runReplicates(1, huge, tally, spin, progress));
            // No progress call follows the refused one.
            EXPECT_EQ(progress.counts.size(), cancelAtCall);
            // No worker thread may still be running once runReplicates has returned.
            EXPECT_EQ(blockrun::runningWorkers(), 0);
        }
    }
}

TEST(BlockRunner, AFailureInABlockReachesTheCaller) {
    const auto failing = [](Count first, Count last, auto& uniform, blockrun::NoTally&,
                            RunProgress& progress) {
        for (Count j = first; j <= last; ++j) {
            uniform();
            if (j == 4321) {
                throw std::runtime_error("replicate 4321");
            }
            if (!progress.iteration(j)) {
                return false;
            }
        }
        return true;
    };
    for (const int threads : threadCountsToCompare) {
        SCOPED_TRACE(threads);
        const ScopedThreads scoped(threads);
        blockrun::NoTally tally;
        NoProgress progress;
        EXPECT_THROW(blockrun::runReplicates(1, 10 * blockrun::blockSize, tally, failing, progress),
                     std::runtime_error);
        // The exception is rethrown on the calling thread only after every worker has stopped.
        EXPECT_EQ(blockrun::runningWorkers(), 0);
    }
}

TEST(BlockRunner, AFailureReachesTheCallerWhileTheOtherWorkersWaitForRoom) {
    for (const int threads : {2, 3, 8}) {
        SCOPED_TRACE(threads);
        const ScopedThreads scoped(threads);
        // Block 0 fails only once the other workers have taken every block the run may hold, so
        // that they wait for room its merge would have made.
        const auto window = static_cast<Count>(blockrun::detail::blocksInFlight(threads));
        std::atomic<Count> started{0};
        const auto failing = [&](Count first, Count last, auto& uniform, blockrun::NoTally&,
                                 RunProgress& progress) {
            // Counts every block that starts, on any thread.
            ++started;
            // The block starting at replicate 1 is block 0; it waits until window blocks, itself
            // included, have started before it throws.
            if (first == 1) {
                while (started.load() < window) {
                    std::this_thread::yield();
                }
                throw std::runtime_error("block 0");
            }
            for (Count j = first; j <= last; ++j) {
                uniform();
                if (!progress.iteration(j)) {
                    return false;
                }
            }
            return true;
        };
        blockrun::NoTally tally;
        NoProgress progress;
        // The run holds five more blocks than the window, so blocks remain that could start only
        // after block 0's merge made room.
        EXPECT_THROW(blockrun::runReplicates(1, (window + 5) * blockrun::blockSize, tally, failing,
                                             progress),
                     std::runtime_error);
        // Exactly window blocks started: none began after block 0 failed.
        EXPECT_EQ(started.load(), window);
        EXPECT_EQ(blockrun::runningWorkers(), 0);
    }
}

TEST(BlockRunner, ThreadCountComesFromTheEnvironmentWhenItIsAWholeNumberInRange) {
    // The count with the variable unset is the fallback that every rejected value must give.
    const int hardware = [] {
        unsetenv("VELMOR_THREADS");
        return blockrun::threadCount();
    }();
    EXPECT_GE(hardware, 1);
    // Only whole numbers from 1 to 1024 written without sign, spaces or trailing text are taken;
    // zero, 1025, a sign, a leading space, a suffix, an empty value or a word all fall back.
    const std::pair<const char*, int> cases[] = {
        {"1", 1},         {"3", 3},         {"1024", 1024},   {"0", hardware}, {"1025", hardware},
        {"-2", hardware}, {"4x", hardware}, {" 4", hardware}, {"", hardware},  {"two", hardware},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // The last argument 1 overwrites the value left by the previous case.
        setenv("VELMOR_THREADS", text, 1);
        EXPECT_EQ(blockrun::threadCount(), expected);
    }
    // Unset again so that no later test runs with the last case's value.
    unsetenv("VELMOR_THREADS");
}

}  // namespace
