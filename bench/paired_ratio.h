#pragma once
// The overhead of one run over another, measured fairly on a busy machine: both are timed in
// turn within each benchmark iteration, the order alternating, and the median of the pairs'
// ratios keeps drifts and bursts out of the figure. The median of the pairs' differences gives
// the same overhead as time, which is what a fixed cost per run shows as on short runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

struct PairedRatio {
    double median = 0;              // measured / bare
    double medianExtraSeconds = 0;  // measured - bare
    double bareSeconds = 0;         // all bare runs together
    std::size_t pairs = 0;
};

namespace detail {
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0) {
        return 0;
    }
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
}  // namespace detail

// timeBare and timeMeasured each run once and return their seconds.
template <class TimeBare, class TimeMeasured>
PairedRatio pairedRatio(benchmark::State& state, TimeBare timeBare, TimeMeasured timeMeasured) {
    PairedRatio result;
    std::vector<double> ratios;
    std::vector<double> differences;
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
        differences.push_back(measured - bare);
    }
    result.pairs = ratios.size();
    result.median = detail::median(std::move(ratios));
    result.medianExtraSeconds = detail::median(std::move(differences));
    return result;
}

// The counters every overhead benchmark reports: the median extra time in per cent and in
// milliseconds.
inline void reportOverhead(benchmark::State& state, const PairedRatio& ratio) {
    state.counters["overhead_pct"] = 100.0 * (ratio.median - 1.0);
    state.counters["extra_ms"] = 1e3 * ratio.medianExtraSeconds;
}
