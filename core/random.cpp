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
    const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return seededState(seed);
}

}  // namespace

velmor_random::State velmor_random::globalState = entropyState();

void seedRandom(std::uint64_t seed) {
    velmor_random::globalState = seededState(seed);
}
