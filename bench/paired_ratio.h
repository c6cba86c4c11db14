#pragma once
// The overhead of one run over another, measured fairly on a busy machine: both are timed in
// turn within each benchmark iteration, the order alternating, and the median of the pairs'
// ratios keeps drifts and bursts out of the figure.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

struct PairedRatio {
    double median = 0;       // measured / bare
    double bareSeconds = 0;  // all bare runs together
    std::size_t pairs = 0;
};

// timeBare and timeMeasured each run once and return their seconds.
template <class TimeBare, class TimeMeasured>
PairedRatio pairedRatio(benchmark::State& state, TimeBare timeBare, TimeMeasured timeMeasured) {
    PairedRatio result;
    std::vector<double> ratios;
    for (auto _ : state) {
        double bare = 0;
        double measured = 0;
        if (ratios.size() % 2 == 0) {
            bare = timeBare();
            measured = timeMeasured();
        } else {
            measured = timeMeasured();
            bare = timeBare();
        }
        result.bareSeconds += bare;
        ratios.push_back(measured / bare);
    }
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    result.pairs = n;
    if (n > 0) {
        result.median = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    }
    return result;
}
