#pragma once
// The series the bootstrap benchmarks resample: one block of 199 standard normal values, as long
// as the longest observed series, the same in every run.

#include <vector>

#include "core/grid_model.h"
#include "core/module1.h"
#include "core/number_text.h"
#include "core/random.h"

inline constexpr Module1::Integer benchBlockSize = 199;

inline std::vector<double> benchBlock() {
    seedRandom(42);
    std::vector<double> block(benchBlockSize);
    for (double& value : block) {
        value = Module1::normalrandom(0, 1);
    }
    return block;
}

// The block as the data grid's dependent variable, one phase, for analyses that load the grid;
// every other cell empty.
inline void gridFromBenchBlock() {
    const std::vector<double> block = benchBlock();
    dataGrid().open();
    for (int r = 1; r <= benchBlockSize; ++r) {
        dataGrid().setCell(r, GridModel::dvColumn, str(block[static_cast<std::size_t>(r - 1)]));
    }
}
