#pragma once
// The process's one uniform random generator (xoshiro256++), seeded once from the system's
// entropy source; tests seed it to make runs repeatable. Everything that draws takes a source of
// uniforms, the process's generator by default, so tests inject their own the same way
// everywhere.

#include <cmath>
#include <cstdint>

namespace velmor_random {

struct State {
    std::uint64_t s[4];
};
extern State globalState;

inline std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// The next output of a generator state.
inline std::uint64_t next(State& st) {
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

inline std::uint64_t next() {
    return next(globalState);
}

// Advances a state by 2^128 outputs: the states a run splits off one after another start
// sequences that cannot overlap within any run.
void jump(State& st);

// The top 53 bits of an output times 2^-53: a uniform in [0, 1), never 1.0.
inline double toUniform(std::uint64_t bits) {
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

}  // namespace velmor_random

// Seeds the generator (splitmix64 expands the seed into the state).
void seedRandom(std::uint64_t seed);

// A uniform Double in [0, 1): the top 53 bits times 2^-53, never 1.0.
inline double uniformRandom() {
    return velmor_random::toUniform(velmor_random::next());
}

// The process's generator as a source of uniforms in [0, 1).
struct GlobalUniform {
    double operator()() const { return uniformRandom(); }
};

// A generator of its own, split from the process's: what one block of a run on several threads
// draws from.
class SplitUniform {
  public:
    explicit SplitUniform(const velmor_random::State& state) : state_(state) {}
    double operator()() { return velmor_random::toUniform(velmor_random::next(state_)); }

  private:
    velmor_random::State state_;
};

// The resampling index of a uniform u in [0, 1) over 1..n (n >= 1): 1 + min(n - 1, floor(u * n)).
inline std::int64_t resampleIndex(std::int64_t n, double u) {
    const auto k = static_cast<std::int64_t>(u * static_cast<double>(n));
    return 1 + (k < n - 1 ? k : n - 1);
}

// A resampling index from the process's generator.
inline std::int64_t resampleIndex(std::int64_t n) {
    return resampleIndex(n, uniformRandom());
}

namespace Module1 {

// One normal deviate by the polar method: u = 2 r1 - 1 and w = 2 r2 - 1 from two fresh uniform
// draws, redrawn until 0 < s = u^2 + w^2 < 1 (s = 0 would divide by zero), then
// (sqrt(-2 ln s / s) u) sd + mean. w's partner deviate is not kept: every call draws afresh.
// Inlined into the series loops so the processor overlaps successive draws; a call there costs
// about a tenth of a replicate.
template <class Uniform = GlobalUniform>
[[gnu::always_inline]] inline double normalrandom(double mean, double sd,
                                                  Uniform&& uniform = Uniform{}) {
    double u;
    double s;
    do {
        const double r1 = uniform();
        const double r2 = uniform();
        u = 2 * r1 - 1;
        const double w = 2 * r2 - 1;
        s = u * u + w * w;
    } while (!(s < 1) || s == 0);
    return (std::sqrt((-2 * std::log(s)) / s) * u) * sd + mean;
}

// Consumes exactly the uniforms that one normalrandom call would, without computing the deviate:
// for draws a model must make, in their order, although it never uses their values.
template <class Uniform = GlobalUniform>
[[gnu::always_inline]] inline void discardNormal(Uniform&& uniform = Uniform{}) {
    double s;
    do {
        const double u = 2 * uniform() - 1;
        const double w = 2 * uniform() - 1;
        s = u * u + w * w;
    } while (!(s < 1) || s == 0);
}

}  // namespace Module1
