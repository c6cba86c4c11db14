// Throughput of the numeric routines that run inside every resampling and simulation loop, at a
// short series (20) and the longest observed one (199). Items are calls: items/s is series per
// second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "core/module1.h"
#include "core/random.h"

namespace {

using Module1::Integer;

// Values with one decimal, as typed data has, so that ranking meets ties.
double typedValue() {
    return std::round(uniformRandom() * 200) / 10;
}

void BM_pearsonr(benchmark::State& state) {
    seedRandom(1);
    Module1::n = state.range(0);
    for (Integer i = 1; i <= Module1::n; ++i) {
        Module1::vq[i] = typedValue();
        Module1::vvq[i] = Module1::vq[i] + typedValue();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Module1::pearsonr());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_getranks(benchmark::State& state) {
    seedRandom(2);
    Module1::n = state.range(0);
    for (Integer i = 1; i <= Module1::n; ++i) {
        Module1::vr1[i] = typedValue();
    }
    for (auto _ : state) {
        Module1::getranks(1);
        benchmark::DoNotOptimize(Module1::vrank[1][1]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_quickautocorr(benchmark::State& state) {
    seedRandom(3);
    const Integer count = state.range(0);
    Module1::phasen[0] = count;
    double previous = 0;
    for (Integer i = 1; i <= count; ++i) {
        previous = 0.6 * previous + typedValue();  // an autocorrelated series
        Module1::v[0][i] = previous;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(Module1::quickautocorr(0, 1));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_pearsonr)->Arg(20)->Arg(199);
BENCHMARK(BM_getranks)->Arg(20)->Arg(199);
BENCHMARK(BM_quickautocorr)->Arg(20)->Arg(199);

}  // namespace

BENCHMARK_MAIN();
