#pragma once
// Every engine test starts from the start-up state: module properties reset, the grid freshly
// opened. The module and the grid are process-wide, so no test may see another's leftovers.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/grid_model.h"
#include "core/module1.h"

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Module1::reset();
        dataGrid().open();
    }
    void TearDown() override {
        Module1::reset();
        dataGrid().open();
    }
};

// (DV cell, phase cell) of rows 1, 2, ...
using GridRows = std::vector<std::pair<std::string, std::string>>;

inline void fillGrid(const GridRows& rows) {
    int r = 1;
    for (const auto& [dv, phaseText] : rows) {
        dataGrid().setCell(r, GridModel::dvColumn, dv);
        dataGrid().setCell(r, GridModel::phaseColumn, phaseText);
        ++r;
    }
}

// Fills both data columns of every observation row with non-zero values and two phases, and
// runs every loader, so a later load that left anything stale would show it.
inline void loadStaleValues() {
    for (int r = 1; r <= Module1::maxrows; ++r) {
        dataGrid().setCell(r, GridModel::dvColumn, std::to_string(1000 + r));
        dataGrid().setCell(r, GridModel::phaseColumn, std::to_string(r % 7));
    }
    Module1::loadinfo();
    Module1::loadphases();
    Module1::loadvectors();
    dataGrid().open();
}
