#pragma once
// The pairs the bootstrapped correlations' benchmarks resample, loaded from the data grid: Var1
// whole numbers 0 to 49, so with ties, as a rating is; Var2 Var1 plus a uniform spread of 40. The
// same pairs in every run.

#include <string>

#include "core/grid_model.h"
#include "core/module1.h"
#include "core/random.h"

inline void setUpPairs(Module1::Integer pairs) {
    seedRandom(199);
    dataGrid().open();
    for (int r = 1; r <= pairs; ++r) {
        const Module1::Integer var1 = resampleIndex(50) - 1;
        const double var2 = static_cast<double>(var1) + 40 * uniformRandom();
        dataGrid().setCell(r, GridModel::dvColumn, std::to_string(var1));
        dataGrid().setCell(r, GridModel::phaseColumn, std::to_string(var2));
    }
    Module1::loadvectors();
    Module1::cps = "\r\n";
    Module1::outputsaved = true;
}
