// Throughput of the numeric routines that run inside every resampling and simulation loop, at a
// short series (20) and the longest observed one (199). Items are calls: items/s is series per
// second. Then the text import of a very long line.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/module1.h"
#include "core/random.h"
#include "core/text_import.h"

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

// The text import of one line of 20 MiB, as clipboard text and as a file read in the file
// reader's 64 KiB pieces: the field is cut to a cell, and the time is what the bytes take to scan
// (bytes/s).
const std::string& longLine() {
    static const std::string text = std::string(20 << 20, '7') + "\t1\r\n";
    return text;
}

void BM_importLongLineText(benchmark::State& state) {
    const std::string& text = longLine();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Module1::readtextdata(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_importLongLineFile(benchmark::State& state) {
    const std::string_view text = longLine();
    constexpr std::size_t piece = 65536;
    for (auto _ : state) {
        TextFileImport import;
        for (std::size_t i = 0; i < text.size(); i += piece) {
            import.add(text.substr(i, piece));
        }
        benchmark::DoNotOptimize(import.finish());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_pearsonr)->Arg(20)->Arg(199);
BENCHMARK(BM_getranks)->Arg(20)->Arg(199);
BENCHMARK(BM_quickautocorr)->Arg(20)->Arg(199);
BENCHMARK(BM_importLongLineText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_importLongLineFile)->Unit(benchmark::kMillisecond);

}  // namespace
