/*
 * Holds the process generator's state, filled at static initialisation from the system's entropy
 * source, and lets seedRandom replace it. Both paths expand one 64-bit seed into the four state
 * words through splitmix64.
 */
#include "core/random.h"

#include <random>

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

velmor_random::State seededState(std::uint64_t seed) {
    velmor_random::State st{};
    for (auto& word : st.s) {
        word = splitmix64(seed);
    }
    return st;
}

velmor_random::State entropyState() {
    std::random_device device;
    // Two draws are combined, the first shifted up 32 bits.
    const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return seededState(seed);
}

}  // namespace

velmor_random::State velmor_random::globalState = entropyState();

void velmor_random::jump(State& st) {
    // The jump polynomial of xoshiro256: the state after 2^128 steps is the sum of the states
    // after the steps whose bits are set.
    static constexpr std::uint64_t polynomial[] = {0x180ec6d33cfd0aba, 0xd5a61266f0c9392c,
                                                   0xa9582618e03fc9aa, 0x39abdc4529b1661c};
    State sum{};
    for (const std::uint64_t word : polynomial) {
        for (int bit = 0; bit < 64; ++bit) {
            if ((word >> bit) & 1) {
                for (int k = 0; k < 4; ++k) {
                    sum.s[k] ^= st.s[k];
                }
            }
            // st advances once per polynomial bit whether or not that bit is set, while sum
            // gathers the states at the set bits. Only at the end does st take the sum.
            next(st);
        }
    }
    st = sum;
}

void seedRandom(std::uint64_t seed) {
    velmor_random::globalState = seededState(seed);
}
