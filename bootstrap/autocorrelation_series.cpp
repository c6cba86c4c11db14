#include "bootstrap/autocorrelation_series.h"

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
        const statistics::Line line = statistics::leastSquaresLine(values(row, size));
        ReportBlock block{{"Residuals of Fitted OLS Model"}, {blockName(i), "", "RESIDUALS:"}};
        for (Integer k = 1; k <= size; ++k) {
            row[static_cast<std::size_t>(k)] -=
                static_cast<double>(k) * line.slope + line.intercept;
            block.body.push_back(str(row[static_cast<std::size_t>(k)]));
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
    // a phase of equal values stays equal. The sums are taken in a unit that keeps them finite.
    const statistics::Unit unit = statistics::unitOf(values(v[0], phasen[0]));
    const double firstMean = unit.toUnit(statistics::mean(phaseValues(1)));
    const double secondMean = unit.toUnit(statistics::mean(phaseValues(2)));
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
            value = unit.fromUnit(deviation + firstMean);
        }
    }
    phaseromved = true;
    return LevelRemoval::removed;
}

}  // namespace Module1
