#pragma once
// Replays a split run by hand: the blocks the runner cuts first..last into, in block order on the
// calling thread, each drawing from a generator of its own, as the runner hands them out.

#include <algorithm>

#include "core/block_runner.h"
#include "core/random.h"

// Calls block(blockFirst, blockLast, uniform) for each block of first..last; block k's uniform
// starts from `state` after k jumps. Afterwards `state` is one jump past the last block's, where
// a run leaves the process's generator.
template <class Block>
void replaySplitRun(velmor_random::State& state, blockrun::Count first, blockrun::Count last,
                    const Block& block) {
    for (blockrun::Count start = first; start <= last; start += blockrun::blockSize) {
        SplitUniform uniform(state);
        block(start, std::min(last, start + blockrun::blockSize - 1), uniform);
        velmor_random::jump(state);
    }
}
