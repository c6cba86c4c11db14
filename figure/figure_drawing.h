#pragma once
// The Figure's picture as a list of drawing steps, and the click that splits the series into two
// phases. No toolkit here: the Figure window paints the steps and writes the planned cells.
//
// The picture is 800 x 600. Point i stands at x = i * 800 / (n + 1) and at the height of its
// z-score: z = 0 on the centre line y = 300, one overall standard deviation 600 / 9 pixels.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/module1.h"

class GridModel;

namespace figure {

using Integer = Module1::Integer;

inline constexpr double pictureWidth = 800;
inline constexpr double pictureHeight = 600;
inline constexpr int penWidth = 3;
inline constexpr double circleSize = 8;

// The series the Figure shows, taken from the grid right after the series was reloaded: n is the
// row of the last filled DV cell (0 when there is none) and each filled value stands at its own
// row, so an empty row inside the series has no point. Indexed by row, 1..n.
struct Series {
    Integer n = 0;
    std::array<double, Module1::maxrows + 1> value{};
    std::array<bool, Module1::maxrows + 1> filled{};
};
Series seriesFromGrid(const GridModel& grid);

// The rows whose phase cell is exactly "0" (phase A) and exactly "1" (phase B), over all 200
// rows.
struct PhaseCounts {
    Integer a = 0;
    Integer b = 0;
};
PhaseCounts GetNs(const GridModel& grid);

// The window's options.
struct Options {
    bool showMean = false;
    bool showSigmas = false;
    bool phaseMeans = false;
    bool phaseSigmas = false;
    bool showN = false;
    bool showValues = false;
    int fontSize = 14;  // pixels, 1..50
    int xOffset = 3;    // the labels' offset from their point, -100..100
    int yOffset = -10;
};

// Overall and phase statistics of one drawing. Every mean and standard deviation is over the
// filled points it sums (the deviation divides by that number - 1). Phase A is the points of rows
// 1..nA, phase B those of rows nA + 1..n: the phases are taken by position.
struct Statistics {
    double mean = 0;  // M
    double sd = 0;    // S
    // At least two points, not all equal (tested exactly).
    bool spread = false;
    // z-score of each filled row; 0 for every point of a series without spread.
    std::array<double, Module1::maxrows + 1> z{};
    // The z-scores and the phase levels are taken in units of 2^exponent, which keeps the
    // differences of values far from 1 finite and their quotients exact; 0 for ordinary values.
    int exponent = 0;
    struct Phase {
        Integer points = 0;
        double mean = 0;
        double sd = 0;
    };
    Phase a;
    Phase b;
    double xstep = 0;     // 800 / (n + 1), never truncated
    double boundary = 0;  // (nA + 0.5) * xstep: where phase A's lines end and phase B's begin
};
Statistics statistics(const Series& series, PhaseCounts counts);

// Y of a z-score.
double yOf(double z);

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb red{255, 0, 0};
inline constexpr Rgb blue{0, 0, 255};
inline constexpr Rgb green{0, 255, 0};
inline constexpr Rgb grey{100, 100, 100};
inline constexpr Rgb cyan{0, 255, 255};
inline constexpr Rgb magenta{255, 0, 255};
inline constexpr Rgb black{0, 0, 0};

enum class Shape {
    Fill,    // a filled rectangle x1, y1, width x2, height y2
    Line,    // from (x1, y1) to (x2, y2), pen 3 wide
    Circle,  // a filled ellipse in the rectangle x1, y1, width x2, height y2
    Text,    // text on one line, its baseline starting at (x1, y1), textSize pixels high
    Frame,   // the outline of the rectangle x1, y1, width x2, height y2, pen 3 wide
};

struct Step {
    Shape shape;
    Rgb colour;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    std::string text = {};
    int textSize = 0;
    friend bool operator==(const Step&, const Step&) = default;
};

// The whole picture, in drawing order: background, divider line, overall mean and sigma lines,
// phase mean and sigma lines, number and value labels, points, connecting lines, frame. A step
// with a coordinate that is not finite is left out. divider 0 draws no divider line.
std::vector<Step> drawing(const Series& series, PhaseCounts counts, Integer divider,
                          const Options& options);

// The gap between points i and i + 1 (i = 1..n - 1) that a click at x on a canvas `width` pixels
// wide falls in: i * width / (n + 1) < x < (i + 1) * width / (n + 1). None for a click on a
// point's position or outside every gap.
std::optional<Integer> gapAt(double x, double width, Integer n);

struct CellWrite {
    int row;
    std::string text = {};
    friend bool operator==(const CellWrite&, const CellWrite&) = default;
};
// The phase codes of a split after point `divider`: "0" in rows 1..divider, "1" in rows
// divider + 1..n, filled or not.
std::vector<CellWrite> splitWrites(Integer divider, Integer n);

}  // namespace figure
