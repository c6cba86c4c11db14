/*
 * Builds each report body line by line into a vector of strings and hands it, with its heading
 * lines, to reportFrame. simulationReport joins the model block, the Pearson-only phase means and
 * last-point test, and one section per chosen predictor in the order chosenSections gives.
 * partialCorrelationReport joins the model block, the three correlations and the partial
 * correlation. The model lines come from storedModel, so they describe whatever the dialog last
 * stored.
 */
#include "simulation/simulation_report.h"

#include <string_view>
#include <vector>

#include "core/module1.h"
#include "core/number_text.h"
#include "core/report_frame.h"
#include "simulation/simulation_model.h"

namespace simulation {

namespace {

using Lines = std::vector<std::string>;

// Twenty lines: the sizes, the error draws and each phase's programmed line and errors.
void appendModelDescription(Lines& lines, Integer validN, Integer numSimulations) {
    // The model is read here rather than passed in, so the block shows the properties as stored
    // when the report is built.
    const SimulationModel model = storedModel();
    lines.push_back("Valid N-Size of sample = " + str(validN));
    lines.push_back("N-size of simulations = " + str(model.n1 + model.n2));
    lines.push_back("Number of simulations = " + str(numSimulations));
    lines.push_back("Error Mean = " + str(model.errmean));
    lines.push_back("Error StDev = " + str(model.errstd));
    lines.push_back("");
    lines.push_back("PHASE-A (Simulation Characteristics)");
    lines.push_back("Phase-A N-size = " + str(model.n1));
    lines.push_back("Programmed Slope = " + str(model.slope1));
    lines.push_back("Programmed Intercept = " + str(model.intercept1));
    lines.push_back("Programmed Autocorr = " + str(model.progautocorr1));
    lines.push_back("Errors follow the lag-" + str(model.simulag1) + " autoreg. model");
    lines.push_back("");
    lines.push_back("PHASE-B (Simulation Characteristics)");
    lines.push_back("Phase-B N-size = " + str(model.n2));
    lines.push_back("Programmed Slope = " + str(model.slope2));
    lines.push_back("Programmed Intercept = " + str(model.intercept2));
    lines.push_back("Programmed Autocorr = " + str(model.progautocorr2));
    lines.push_back("Errors follow the lag-" + str(model.simulag2) + " autoreg. model");
    lines.push_back("");
}

// 101 rows, thresholds 0.00 to 1.00, each with the share of simulated statistics at or above it
// in absolute value, then two blank lines. The share's denominator is the finite simulated
// statistics, so a non-finite one makes no row look rarer than it is.
void appendSignificanceTable(Lines& lines, std::string_view label, const ThresholdCounts& counts) {
    // Row r prints the threshold r / 100 and counts.share(r): row 37 prints the label, then 0.37,
    // then that row's share.
    for (int row = 0; row < thresholdRows; ++row) {
        std::string line(label);
        line += format(static_cast<double>(row) / 100, "0.00");
        line += "  p = ";
        line += format(counts.share(row), "0.000");
        lines.push_back(std::move(line));
    }
    lines.push_back("");
    lines.push_back("");
}

void appendPhaseMeans(Lines& lines, const LastPointResult& lastPoint) {
    // A phase of size 0 has a NaN mean (see phaseMean in the run), which prints as the number
    // conversions write it.
    lines.push_back("PHASE-A Mean = " + format(lastPoint.phaseAMean, "#########0.0####"));
    lines.push_back("PHASE-B Mean = " + format(lastPoint.phaseBMean, "#########0.0####"));
    lines.push_back("Last point Z-Score = " + format(lastPoint.lastPointZ, "######0.0####"));
    lines.push_back("");
}

// A share of zero prints "0.0": the test reports it as measured, with no floor of its own.
void appendLastPointTest(Lines& lines, const LastPointResult& lastPoint) {
    lines.push_back("SPC: Last data point analysis:");
    lines.push_back("p = " + format(lastPoint.p, "0.0#####"));
    lines.push_back("p(corrected) = " + format(lastPoint.correctedP, "0.0#####"));
    lines.push_back("");
}

// One report section: its title line, the line that shows its predictor, and the index into
// result.slotResults that it reads.
struct Section {
    std::string title;
    std::string display;
    int slot;
};

// The chosen sections in report order: phase column, level, slope, then slope vectors 1 to 5.
// Slope vector 1 shows slot 2 again when both slope boxes are chosen.
std::vector<Section> chosenSections(const SimulationOptions& options) {
    using Module1::prefabvector;
    std::vector<Section> sections;
    // prefabvector[0] holds the phase column's display text, which the run's observed pass writes
    // before the report is built.
    if (options.usePhaseVector) {
        sections.push_back({"Custom 'Phase' Vector", prefabvector[0], phaseColumnSlot});
    }
    if (options.testLevelChange) {
        sections.push_back(
            {"Test for Level Change", "Level Vector = " + prefabvector[6], levelSlot});
    }
    if (options.testSlopeChange) {
        sections.push_back(
            {"Test for Slope Change", "Slope Vector = " + prefabvector[1], firstSlopeSlot});
    }
    if (options.testAllSlopeVectors) {
        // Vector k reads slot k + 1, so with slope vector 1 on slot 2 (firstSlopeSlot), each k
        // lands on the slot that designVector maps to the k-th slope vector.
        for (int k = 1; k <= 5; ++k) {
            sections.push_back(
                {"Slope Vector " + str(k), prefabvector[static_cast<std::size_t>(k)], k + 1});
        }
    }
    return sections;
}

}  // namespace

std::string simulationReport(const SimulationOptions& options, const SimulationResult& result) {
    // Any statistic other than SpearmanRho gets the Pearson labels, heading and sections.
    const bool spearman = options.statistic == SimulationStatistic::SpearmanRho;
    Lines body;
    appendModelDescription(body, result.validN, result.numSimulations);
    // The run fills result.lastPoint only for Pearson, so for Spearman these lines would show only
    // default values.
    if (!spearman) {
        appendPhaseMeans(body, result.lastPoint);
        if (options.testLastDataPoint) {
            appendLastPointTest(body, result.lastPoint);
        }
    }
    const std::string statisticLabel = spearman ? "Rho = " : "R = ";
    const std::string_view tableLabel = spearman ? "|RHO|=" : "|R|=";
    for (const Section& section : chosenSections(options)) {
        // Each chosen section's slot is active in the run by the same options (activeSlots), so
        // its observed value, counts and p text were filled.
        const SlotResult& slot = result.slotResults[static_cast<std::size_t>(section.slot)];
        body.push_back(section.title);
        body.push_back(section.display);
        // pValueText is already text made by the run, so it is appended as it stands.
        body.push_back(statisticLabel + format(slot.observed, "+#.000") +
                       ", p = " + slot.pValueText);
        body.push_back("");
        if (options.showSignificanceTables) {
            appendSignificanceTable(body, tableLabel, slot.counts);
        }
    }
    return reportFrame(
        {{{"Simulation Modeling", spearman ? "Spearman Rho" : "Pearson - R"}, std::move(body)}});
}

std::string partialCorrelationReport(const SimulationOptions& options,
                                     const PartialCorrelationResult& result) {
    Lines body;
    appendModelDescription(body, result.validN, result.numSimulations);
    // Only this label follows usePhaseVector: the correlations below were computed from the phase
    // column in either case.
    body.push_back(result.usePhaseVector ? "Predictor: Custom Phase Variable"
                                         : "Predictor: Level Vector");
    body.push_back("Controlling for: Linear Slope");
    body.push_back("");
    body.push_back("x = Dependent Variable / DV");
    body.push_back("y = Phase / IV");
    body.push_back("z = Linear Slope");
    body.push_back("");
    body.push_back("Correlation xy = " + str(result.rxy));
    body.push_back("Correlation xz = " + str(result.rxz));
    body.push_back("Correlation yz = " + str(result.ryz));
    body.push_back("");
    body.push_back("Partial Correlation xy|z = " + str(result.observedPartial));
    body.push_back("p = " + result.pValueText);
    body.push_back("");
    if (options.showSignificanceTables) {
        // The partial test tallies in the level slot, and sigtally holds that slot's counts.
        appendSignificanceTable(body, "|R|=", result.sigtally);
    }
    return reportFrame({{{"Simulation Modeling", "Partial Correlation:", "Test of Level change",
                          "over and above linear trend"},
                         std::move(body)}});
}

}  // namespace simulation
