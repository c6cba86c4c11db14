#pragma once
// The model the simulation benchmarks run: two phases of N / 2 points with lines, AR(1) errors,
// and observed pairs over all N points.

#include "core/module1.h"
#include "core/random.h"
#include "simulation/design_vectors.h"
#include "simulation/simulated_series.h"

inline void setUpBenchModel(Module1::Integer length) {
    using namespace Module1;
    reset();
    seedRandom(1);
    n1 = length / 2;
    n2 = length - n1;
    intercept1 = 1;
    intercept2 = 2;
    slope1 = 0.1;
    slope2 = 0.2;
    progautocorr1 = 0.3;
    progautocorr2 = 0.3;
    simulag1 = 1;
    simulag2 = 1;
    errmean = 0;
    errstd = 1;
    loadsimulationvectors();
    for (Integer i = 1; i <= length; ++i) {
        v1[i] = normalrandom(static_cast<double>(i) * 0.1, 1.0);
        v2[i] = i <= n1 ? 1 : 2;
    }
    n = length;
}
