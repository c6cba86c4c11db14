/*
 * Turns the DV series and its phase codes into an ordered list of drawing steps that need no
 * toolkit, and plans the phase-code cell writes of a split. seriesFromGrid and GetNs read the
 * grid. statistics derives the overall and per-phase means, deviations and z-scores, which drawing
 * places on the picture through yOf. gapAt maps a click's x to the gap between two points, and
 * splitWrites turns that gap into phase cells. Every step passes through add, which drops any step
 * with a coordinate that is not finite, so a level that cannot be computed draws nothing.
 */
#include "figure/figure_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/grid_model.h"
#include "core/number_text.h"
#include "core/precondition.h"
#include "core/statistics.h"

namespace figure {

namespace {

// At this scale, z = 4.5 reaches the top edge (y = 0) and z = -4.5 reaches the bottom (y = 600).
constexpr double yscale = pictureHeight / 9;
// The phase sigma levels in drawing order: the three above the phase mean come first, then the
// three below it.
constexpr int sigmaSteps[] = {1, 2, 3, -1, -2, -3};

// The filled values of rows first..last, packed.
struct Points {
    // Holds at most maxrows values, because rows are read only within 1..n and statistics requires
    // n <= maxrows.
    std::array<double, Module1::maxrows> values{};
    std::size_t count = 0;

    statistics::Values span() const { return {values.data(), count}; }
};

Points pointsOf(const Series& series, Integer first, Integer last) {
    Points points;
    // The range is cut to 1..n. Phase A's 1..nA stops at n when more grid rows carry code 0 than
    // the series has. Phase B's nA + 1..n is empty when nA >= n.
    for (Integer row = std::max<Integer>(first, 1); row <= std::min(last, series.n); ++row) {
        if (series.filled[static_cast<std::size_t>(row)]) {
            points.values[points.count++] = series.value[static_cast<std::size_t>(row)];
        }
    }
    return points;
}

Statistics::Phase phaseOf(const Series& series, Integer first, Integer last) {
    const Points points = pointsOf(series, first, last);
    const auto count = static_cast<double>(points.count);
    return {static_cast<Integer>(points.count), statistics::mean(points.span()),
            statistics::standardDeviation(points.span(), count - 1)};
}

bool finite(std::initializer_list<double> values) {
    for (double value : values) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    return true;
}

// Adds the step unless one of its coordinates is not finite.
void add(std::vector<Step>& steps, Step step) {
    if (finite({step.x1, step.y1, step.x2, step.y2})) {
        steps.push_back(std::move(step));
    }
}

void line(std::vector<Step>& steps, Rgb colour, double x1, double y1, double x2, double y2) {
    add(steps, {.shape = Shape::Line, .colour = colour, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2});
}

// One label per point; `text` gives a row's label.
template <class Text>
void labels(std::vector<Step>& steps, const Series& series, const Statistics& stats,
            const Options& options, Text text) {
    // Labels follow each point's own position, shifted by the offsets, so an empty row gets no
    // label. The number and value labels share the same offsets, so with both shown they land on
    // one spot.
    for (Integer row = 1; row <= series.n; ++row) {
        const auto i = static_cast<std::size_t>(row);
        if (series.filled[i]) {
            add(steps, {.shape = Shape::Text,
                        .colour = magenta,
                        .x1 = static_cast<double>(row) * stats.xstep + options.xOffset,
                        .y1 = yOf(stats.z[i]) + options.yOffset,
                        .text = text(row),
                        .textSize = options.fontSize});
        }
    }
}

// A phase's level meanP + k sdP on the overall z scale; none without spread, where a mean that is
// not exact would otherwise give a level from rounding alone.
double level(const Statistics& stats, const Statistics::Phase& phase, int k) {
    if (!stats.spread) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const statistics::Unit unit{stats.exponent};
    // When k == 0 the phase deviation is left out entirely, so the mean line still stands when
    // that deviation is not finite. Otherwise 0 times NaN would give NaN and add would drop the
    // line.
    const double value =
        k == 0 ? unit.toUnit(phase.mean) : unit.toUnit(phase.mean) + k * unit.toUnit(phase.sd);
    // Example with exponent 0: phase mean 12, phase sd 2 and k = 1, against an overall mean of 10
    // and sd of 4, give (14 - 10) / 4 = 1, the height of the overall +1 sigma line.
    return (value - unit.toUnit(stats.mean)) / unit.toUnit(stats.sd);
}

// A phase's lines are drawn only when it has codes and points.
bool drawn(const Statistics::Phase& phase, Integer codes) {
    // codes counts the phase's coded cells, while points counts its filled values by position. A
    // phase that is coded but lies past the last filled row draws no lines, and neither does one
    // with points but no codes.
    return codes >= 1 && phase.points >= 1;
}

}  // namespace

Series seriesFromGrid(const GridModel& grid) {
    Series series;
    for (int row = 1; row <= Module1::maxrows; ++row) {
        const std::string& cell = grid.cell(row, GridModel::dvColumn);
        if (!cell.empty()) {
            series.value[static_cast<std::size_t>(row)] = val(cell);
            series.filled[static_cast<std::size_t>(row)] = true;
            series.n = row;
        }
    }
    return series;
}

PhaseCounts GetNs(const GridModel& grid) {
    PhaseCounts counts;
    // Starts at row 0, unlike seriesFromGrid, so a code in row 0 is counted too.
    for (int row = 0; row < GridModel::rowCount; ++row) {
        const std::string& code = grid.cell(row, GridModel::phaseColumn);
        if (code == "0") {
            ++counts.a;
        } else if (code == "1") {
            ++counts.b;
        }
    }
    return counts;
}

double yOf(double z) {
    // Example: z = 1 gives 300 - 66.67 = 233.33, and z = -3 gives 500. A higher z stands higher
    // because y grows downward.
    return pictureHeight / 2 - yscale * z;
}

Statistics statistics(const Series& series, PhaseCounts counts) {
    requirePrecondition(series.n >= 0 && series.n <= Module1::maxrows, "figure: n within 0..199");
    Statistics stats;
    const Points all = pointsOf(series, 1, series.n);
    stats.mean = statistics::mean(all.span());
    stats.sd = statistics::standardDeviation(all.span(), static_cast<double>(all.count) - 1);
    // Without spread (one point, or all values equal) every point lies on the centre line.
    stats.spread = statistics::hasSpread(all.span());
    // One unit is chosen from all the filled values, so every z-score and every phase level share
    // one scale.
    const statistics::Unit unit = statistics::unitOf(all.span());
    stats.exponent = unit.exponent;
    for (Integer row = 1; row <= series.n; ++row) {
        const auto i = static_cast<std::size_t>(row);
        if (series.filled[i]) {
            stats.z[i] =
                stats.spread ? statistics::zScore(series.value[i], stats.mean, stats.sd, unit) : 0;
        }
    }
    // nA counts the code-0 cells wherever they stand, and phase B takes every remaining row up to
    // n, including rows with no code.
    stats.a = phaseOf(series, 1, counts.a);
    stats.b = phaseOf(series, counts.a + 1, series.n);
    // Example: n = 7 gives xstep = 100, which puts points at x = 100..700 with 100 pixels of
    // margin on each side. n = 0 gives 800 and no points.
    stats.xstep = pictureWidth / static_cast<double>(series.n + 1);
    // With nA = 3 and xstep = 100 the boundary is 350, halfway between points 3 and 4.
    stats.boundary = (static_cast<double>(counts.a) + 0.5) * stats.xstep;
    return stats;
}

std::vector<Step> drawing(const Series& series, PhaseCounts counts, Integer divider,
                          const Options& options) {
    requirePrecondition(divider >= 0, "figure: divider at least 0");
    requirePrecondition(options.fontSize >= 1 && options.fontSize <= 50,
                        "figure: font size within 1..50");
    requirePrecondition(options.xOffset >= -100 && options.xOffset <= 100 &&
                            options.yOffset >= -100 && options.yOffset <= 100,
                        "figure: label offsets within -100..100");
    const Statistics stats = statistics(series, counts);
    std::vector<Step> steps;
    // The white fill covers the whole picture first, so each drawing hides whatever an earlier
    // drawing left on the same image.
    add(steps, {.shape = Shape::Fill, .colour = white, .x2 = pictureWidth, .y2 = pictureHeight});
    if (divider >= 1) {
        // This is the boundary formula with divider in place of nA: divider 3 at xstep 100 gives
        // 350. divider is passed separately from the counts, so the red line and the phase lines
        // can disagree.
        const double x = static_cast<double>(divider) * stats.xstep + stats.xstep / 2;
        line(steps, red, x, 0, x, pictureHeight);
    }
    if (options.showMean) {
        line(steps, blue, 0, yOf(0), pictureWidth, yOf(0));
    }
    if (options.showSigmas) {
        for (int k = 1; k <= 3; ++k) {
            line(steps, green, 0, yOf(k), pictureWidth, yOf(k));
            line(steps, green, 0, yOf(-k), pictureWidth, yOf(-k));
        }
    }
    const bool phaseA = drawn(stats.a, counts.a);
    const bool phaseB = drawn(stats.b, counts.b);
    if (options.phaseMeans) {
        if (phaseA) {
            const double y = yOf(level(stats, stats.a, 0));
            line(steps, grey, 0, y, stats.boundary, y);
        }
        if (phaseB) {
            const double y = yOf(level(stats, stats.b, 0));
            line(steps, grey, stats.boundary, y, pictureWidth, y);
        }
    }
    if (options.phaseSigmas) {
        // All of phase A's sigma lines are emitted before any of phase B's.
        for (int k : sigmaSteps) {
            if (phaseA) {
                const double y = yOf(level(stats, stats.a, k));
                line(steps, cyan, 0, y, stats.boundary, y);
            }
        }
        for (int k : sigmaSteps) {
            if (phaseB) {
                const double y = yOf(level(stats, stats.b, k));
                line(steps, cyan, stats.boundary, y, pictureWidth, y);
            }
        }
    }
    if (options.showN) {
        labels(steps, series, stats, options, [](Integer row) { return str(row); });
    }
    if (options.showValues) {
        labels(steps, series, stats, options,
               [&series](Integer row) { return str(series.value[static_cast<std::size_t>(row)]); });
    }
    // The point's coordinates are the top-left corner of its circle; the lines join the points
    // 3 pixels right of and below those corners.
    Integer previous = 0;
    for (Integer row = 1; row <= series.n; ++row) {
        const auto i = static_cast<std::size_t>(row);
        if (series.filled[i]) {
            add(steps, {.shape = Shape::Circle,
                        .colour = black,
                        .x1 = static_cast<double>(row) * stats.xstep,
                        .y1 = yOf(stats.z[i]),
                        .x2 = circleSize,
                        .y2 = circleSize});
        }
    }
    // previous holds the last filled row, so each line bridges any empty rows to the next filled
    // point, and the first filled point starts no line.
    for (Integer row = 1; row <= series.n; ++row) {
        const auto i = static_cast<std::size_t>(row);
        if (!series.filled[i]) {
            continue;
        }
        if (previous > 0) {
            const auto p = static_cast<std::size_t>(previous);
            line(steps, black, static_cast<double>(previous) * stats.xstep + 3, yOf(stats.z[p]) + 3,
                 static_cast<double>(row) * stats.xstep + 3, yOf(stats.z[i]) + 3);
        }
        previous = row;
    }
    // Stroked half a pen inside the edges, so the whole pen width shows on every side.
    constexpr double inset = penWidth / 2.0;
    // With pen width 3 the frame is the rectangle 1.5, 1.5, 797 x 597, so its outer edge meets the
    // picture's edge.
    add(steps, {.shape = Shape::Frame,
                .colour = black,
                .x1 = inset,
                .y1 = inset,
                .x2 = pictureWidth - 2 * inset,
                .y2 = pictureHeight - 2 * inset});
    return steps;
}

std::optional<Integer> gapAt(double x, double width, Integer n) {
    // The slots match the picture's point spacing, scaled to the canvas width. With width 400 and
    // n = 7 each slot is 50 wide: x = 175 gives gap 3, while x = 150 (point 3) and x = 20 give
    // none. n <= 1 has no gaps.
    const double slots = static_cast<double>(n + 1);
    for (Integer i = 1; i <= n - 1; ++i) {
        if (static_cast<double>(i) * width / slots < x &&
            x < static_cast<double>(i + 1) * width / slots) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<CellWrite> splitWrites(Integer divider, Integer n) {
    requirePrecondition(divider >= 0 && divider <= n, "figure: split within the series");
    std::vector<CellWrite> writes;
    for (Integer row = 1; row <= n; ++row) {
        // Example: divider 3 with n = 5 writes "0", "0", "0", "1", "1". Rows after n are not
        // written, so their codes stay as they are.
        writes.push_back({static_cast<int>(row), row <= divider ? "0" : "1"});
    }
    return writes;
}

}  // namespace figure
