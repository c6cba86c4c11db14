#include "bootstrap/autocorrelation_series.h"

#include <cmath>
#include <span>
#include <vector>

#include "core/grid_model.h"
#include "core/module1.h"
#include "core/number_text.h"
#include "core/report_frame.h"
#include "core/statistics.h"

namespace Module1 {

namespace {

std::string blockName(Integer block) {
    return block == 0 ? "ALL DATA" : "PHASE: " + str(phase[static_cast<std::size_t>(block)]);
}

statistics::Values phaseValues(Integer p) {
    return values(v[static_cast<std::size_t>(p)], phasen[static_cast<std::size_t>(p)]);
}

}  // namespace

std::string fitOLSmodel() {
    loadinfo();
    loadphases();
    std::vector<ReportBlock> blocks;
    for (Integer i = 0; i <= numphases; ++i) {
        auto& row = v[static_cast<std::size_t>(i)];
        const Integer size = phasen[static_cast<std::size_t>(i)];
        const std::span<double> series(row.data() + 1, static_cast<std::size_t>(size));
        statistics::leastSquaresResiduals(series, series);
        ReportBlock block{{"Residuals of Fitted OLS Model"}, {blockName(i), "", "RESIDUALS:"}};
        for (const double residual : series) {
            block.body.push_back(str(residual));
        }
        block.body.emplace_back();
        blocks.push_back(std::move(block));
    }
    return reportFrame(blocks, {.closing = std::nullopt});
}

LevelRemoval RemoveLevel() {
    loadinfo();
    loadphases();
    phaseromved = false;
    if (numphases != 2) {
        return LevelRemoval::notTwoPhases;
    }
    if (phaseValues(1).empty() || phaseValues(2).empty()) {
        return LevelRemoval::emptyPhase;
    }
    // A lowered value is its deviation from its phase's mean put onto the first phase's mean, so
    // a phase of equal values stays equal. The deviation is taken in the unit of phase 2's own
    // values, where it is finite and exact. The first mean is added outside that unit, where it
    // keeps all its bits (in the unit of values far larger it would fall below the normal range):
    // a flat phase 2 becomes exactly phase 1's mean, whatever the sizes of the two.
    const statistics::Values second = phaseValues(2);
    const statistics::Unit unit = statistics::unitOf(second);
    const double firstMean = statistics::mean(phaseValues(1));
    const double secondMean = unit.toUnit(statistics::mean(second));
    // By code, not by position: the all-data series holds the non-empty DV cells in grid order, and
    // a phase-2 row may stand before a phase-1 row.
    const GridModel& grid = dataGrid();
    const std::string secondCode = str(phase[2]);
    Integer position = 0;
    for (int r = 1; r <= maxrows; ++r) {
        if (grid.cell(r, GridModel::dvColumn).empty()) {
            continue;
        }
        ++position;
        if (grid.cell(r, GridModel::phaseColumn) == secondCode) {
            double& value = v[0][static_cast<std::size_t>(position)];
            const double deviation = unit.toUnit(value) - secondMean;
            const double lowered = unit.fromUnit(deviation) + firstMean;
            // A deviation beyond the largest double may still come back in range on the first
            // mean: then the two are added in the unit.
            value = std::isfinite(lowered) ? lowered
                                           : unit.fromUnit(deviation + unit.toUnit(firstMean));
        }
    }
    phaseromved = true;
    return LevelRemoval::removed;
}

}  // namespace Module1
