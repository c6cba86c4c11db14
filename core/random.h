#pragma once
// The process's one uniform random generator (xoshiro256++), seeded once from the system's
// entropy source; tests seed it to make runs repeatable.

#include <cstdint>

namespace velmor_random {

struct State {
    std::uint64_t s[4];
};
extern State globalState;

inline std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

inline std::uint64_t next() {
    State& st = globalState;
    const std::uint64_t result = rotl(st.s[0] + st.s[3], 23) + st.s[0];
    const std::uint64_t t = st.s[1] << 17;
    st.s[2] ^= st.s[0];
    st.s[3] ^= st.s[1];
    st.s[1] ^= st.s[2];
    st.s[0] ^= st.s[3];
    st.s[2] ^= t;
    st.s[3] = rotl(st.s[3], 45);
    return result;
}

}  // namespace velmor_random

// Seeds the generator (splitmix64 expands the seed into the state).
void seedRandom(std::uint64_t seed);

// A uniform Double in [0, 1): the top 53 bits times 2^-53, never 1.0.
inline double uniformRandom() {
    return static_cast<double>(velmor_random::next() >> 11) * 0x1.0p-53;
}

// A resampling index from 1 to n (n >= 1): 1 + min(n - 1, floor(u * n)).
inline std::int64_t resampleIndex(std::int64_t n) {
    const auto k = static_cast<std::int64_t>(uniformRandom() * static_cast<double>(n));
    return 1 + (k < n - 1 ? k : n - 1);
}
