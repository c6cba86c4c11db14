/*
 * Checks the figure module's path from the grid to a picture. GetNs counts phase codes over every
 * row, seriesFromGrid reads the DV column by row, and statistics derives the mean, spread,
 * z-scores, x-step and phase boundary. drawing then turns these into an ordered list of Steps on
 * an 800 by 600 picture. gapAt maps a click to the gap between two points, and splitWrites gives
 * the phase codes a split writes. In the pinned numbers a point at row i lies at x = i * 800 / (n
 * + 1), and a z-score z lies at y = 300 - z * 600 / 9.
 */
#include "figure/figure_drawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/engine_fixture.h"

namespace {

using figure::Integer;
using figure::Options;
using figure::Rgb;
using figure::Shape;
using figure::Step;

class FigureDrawing : public EngineTest {};

// Tolerance for coordinates that are given to three decimals.
constexpr double near = 1e-3;

figure::Series seriesOf(const GridRows& rows) {
    fillGrid(rows);
    return figure::seriesFromGrid(dataGrid());
}

// drawing places the red divider at (divider + 0.5) times the x-step, whatever the series holds.
std::vector<Step> drawn(const GridRows& rows, const Options& options, Integer divider = 0) {
    const figure::Series series = seriesOf(rows);
    return figure::drawing(series, figure::GetNs(dataGrid()), divider, options);
}

// Keeps the steps of one shape and colour, in drawing order.
std::vector<Step> only(const std::vector<Step>& steps, Shape shape, Rgb colour) {
    std::vector<Step> kept;
    std::copy_if(steps.begin(), steps.end(), std::back_inserter(kept),
                 [&](const Step& s) { return s.shape == shape && s.colour == colour; });
    return kept;
}

Options everything() {
    return {.showMean = true,
            .showSigmas = true,
            .phaseMeans = true,
            .phaseSigmas = true,
            .showN = true,
            .showValues = true};
}

void expectHorizontal(const Step& s, double x1, double x2, double y) {
    EXPECT_EQ(s.shape, Shape::Line);
    EXPECT_NEAR(s.x1, x1, near);
    EXPECT_NEAR(s.x2, x2, near);
    EXPECT_NEAR(s.y1, y, near);
    EXPECT_NEAR(s.y2, y, near);
}

TEST_F(FigureDrawing, GetNsCountsOnlyTheExactCodesOnEveryRow) {
    struct Case {
        const char* code;
        Integer a;
        Integer b;
    };
    // Only the exact texts "0" and "1" count; a padded, doubled or decimal form counts as neither.
    for (const Case& c : {Case{"0", 1, 0}, Case{"1", 0, 1}, Case{"0.0", 0, 0}, Case{" 0", 0, 0},
                          Case{"00", 0, 0}, Case{"A", 0, 0}, Case{"1 ", 0, 0}, Case{"", 0, 0}}) {
        dataGrid().open();
        // Far beyond any data: every row counts.
        dataGrid().setCell(150, GridModel::phaseColumn, c.code);
        const figure::PhaseCounts counts = figure::GetNs(dataGrid());
        EXPECT_EQ(counts.a, c.a) << c.code;
        EXPECT_EQ(counts.b, c.b) << c.code;
    }
    // The title row "Var2(PHASE)" never counts; row 199 does.
    dataGrid().open();
    fillGrid({{"1", "0"}, {"2", "1"}});
    // Rows 1 and 2 give one code of each kind; row 199 adds a second "1", so b is 2.
    dataGrid().setCell(199, GridModel::phaseColumn, "1");
    const figure::PhaseCounts counts = figure::GetNs(dataGrid());
    EXPECT_EQ(counts.a, 1);
    EXPECT_EQ(counts.b, 2);
}

TEST_F(FigureDrawing, SeriesPutsEachFilledValueAtItsOwnRow) {
    // Row 4 holds "abc" and is filled with value 0, while row 2 is empty; n is 4, the last filled
    // row, not the three filled rows, and index 0 is never filled.
    const figure::Series series = seriesOf({{"1", ""}, {"", ""}, {"3.5", ""}, {"abc", ""}});
    EXPECT_EQ(series.n, 4);
    EXPECT_THAT(std::vector<bool>(series.filled.begin(), series.filled.begin() + 6),
                testing::ElementsAre(false, true, false, true, true, false));
    EXPECT_EQ(series.value[1], 1);
    EXPECT_EQ(series.value[3], 3.5);
    EXPECT_EQ(series.value[4], 0);
    dataGrid().open();
    EXPECT_EQ(figure::seriesFromGrid(dataGrid()).n, 0);
}

TEST_F(FigureDrawing, AnEmptySeriesDrawsTheBackgroundTheOverallLinesAndTheFrameOnly) {
    const std::vector<Step> steps = drawn({}, everything(), 3);
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[0],
              (Step{.shape = Shape::Fill, .colour = figure::white, .x2 = 800, .y2 = 600}));
    // The divider line of an earlier split is drawn whatever the series: at 3.5 x 800.
    EXPECT_EQ(steps[1], (Step{.shape = Shape::Line,
                              .colour = figure::red,
                              .x1 = 2800,
                              .y1 = 0,
                              .x2 = 2800,
                              .y2 = 600}));
    expectHorizontal(steps[2], 0, 800, 300);
    EXPECT_EQ(steps[2].colour, figure::blue);
    // Sigma lines step 600 / 9 = 66.667 pixels from the centre, in the order +1, -1, +2, -2, +3,
    // -3.
    const double levels[] = {233.333, 366.667, 166.667, 433.333, 100, 500};
    for (int k = 0; k < 6; ++k) {
        expectHorizontal(steps[3 + k], 0, 800, levels[k]);
        EXPECT_EQ(steps[3 + k].colour, figure::green);
    }
    EXPECT_EQ(steps[9], (Step{.shape = Shape::Frame,
                              .colour = figure::black,
                              .x1 = 1.5,
                              .y1 = 1.5,
                              .x2 = 797,
                              .y2 = 597}));
}

TEST_F(FigureDrawing, OnePointLiesOnTheCentreLineWithItsLabel) {
    // One point has x = 800 / 2 and z = 0, so it lies at the centre; its showN label "1" sits 3 to
    // the right and 10 above it at size 14, and no joining line is drawn.
    const std::vector<Step> steps = drawn({{"5", ""}}, {.showN = true});
    EXPECT_EQ(only(steps, Shape::Circle, figure::black),
              (std::vector<Step>{{.shape = Shape::Circle,
                                  .colour = figure::black,
                                  .x1 = 400,
                                  .y1 = 300,
                                  .x2 = 8,
                                  .y2 = 8}}));
    EXPECT_EQ(only(steps, Shape::Text, figure::magenta),
              (std::vector<Step>{{.shape = Shape::Text,
                                  .colour = figure::magenta,
                                  .x1 = 403,
                                  .y1 = 290,
                                  .text = "1",
                                  .textSize = 14}}));
    EXPECT_TRUE(only(steps, Shape::Line, figure::black).empty());
}

TEST_F(FigureDrawing, TwoPointsAreJoinedThreePixelsInsideTheirCircles) {
    // Values 1 and 3 have z = ∓1 / sqrt(2), so y = 300 ± 47.140, and x steps by 800 / 3.
    const std::vector<Step> steps = drawn({{"1", ""}, {"3", ""}}, {});
    const std::vector<Step> circles = only(steps, Shape::Circle, figure::black);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_NEAR(circles[0].x1, 266.667, near);
    EXPECT_NEAR(circles[0].y1, 347.140, near);
    EXPECT_NEAR(circles[1].x1, 533.333, near);
    EXPECT_NEAR(circles[1].y1, 252.860, near);
    const std::vector<Step> lines = only(steps, Shape::Line, figure::black);
    ASSERT_EQ(lines.size(), 1u);
    // The join runs between the two circles' positions, each shifted by 3 on both axes.
    EXPECT_NEAR(lines[0].x1, 269.667, near);
    EXPECT_NEAR(lines[0].y1, 350.140, near);
    EXPECT_NEAR(lines[0].x2, 536.333, near);
    EXPECT_NEAR(lines[0].y2, 255.860, near);
}

TEST_F(FigureDrawing, PhaseLinesLieOnTheOverallScaleAndMeetAtTheBoundary) {
    const GridRows rows = {{"1", "0"}, {"2", "0"}, {"3", "0"}, {"7", "1"}, {"8", "1"}, {"9", "1"}};
    const figure::Series series = seriesOf(rows);
    // 58 / 5 = 11.6 is the squared deviations over n - 1; the boundary lies halfway between points
    // 3 and 4, at 3.5 * 800 / 7 = 400.
    const figure::Statistics stats = figure::statistics(series, figure::GetNs(dataGrid()));
    EXPECT_DOUBLE_EQ(stats.mean, 5);
    EXPECT_DOUBLE_EQ(stats.sd, std::sqrt(11.6));
    EXPECT_DOUBLE_EQ(stats.xstep, 800.0 / 7);
    EXPECT_DOUBLE_EQ(stats.boundary, 400);

    const std::vector<Step> steps = drawn(rows, {.phaseMeans = true, .phaseSigmas = true});
    const std::vector<Step> means = only(steps, Shape::Line, figure::grey);
    ASSERT_EQ(means.size(), 2u);
    // Phase A's mean 2 has z = -3 / sqrt(11.6), so its line lies at 300 + 0.881 * 66.667 =
    // 358.722.
    expectHorizontal(means[0], 0, 400, 358.722);
    expectHorizontal(means[1], 400, 800, 241.278);
    // k = +1, +2, +3, -1, -2, -3 for phase A, then for phase B.
    const std::vector<Step> sigmas = only(steps, Shape::Line, figure::cyan);
    ASSERT_EQ(sigmas.size(), 12u);
    // Phase A's sd of 1 is 0.2936 in z units; three of them above its mean line give 358.722 -
    // 58.722 = 300.
    expectHorizontal(sigmas[2], 0, 400, 300);
    expectHorizontal(sigmas[5], 0, 400, 417.444);
    expectHorizontal(sigmas[11], 400, 800, 300);
}

// The picture of values far from 1 is the picture of the same values at scale 1: the points and
// the phase lines, whose z-scores come from sums that would overflow or fall below the normal
// range. Only the value labels differ.
TEST_F(FigureDrawing, ValuesFarFromOneDrawThePictureOfScaleOne) {
    const GridRows rows = {{"1", "0"}, {"2", "0"}, {"3", "0"}, {"7", "1"}, {"8", "1"}, {"9", "1"}};
    Options options = everything();
    options.showValues = false;
    const std::vector<Step> atScaleOne = drawn(rows, options);
    for (const std::string scale : {"e150", "e200", "e-150", "e-200", "e307"}) {
        SCOPED_TRACE(scale);
        GridRows scaled = rows;
        for (auto& [value, code] : scaled) {
            value += scale;
        }
        const std::vector<Step> steps = drawn(scaled, options);
        ASSERT_EQ(steps.size(), atScaleOne.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].shape, atScaleOne[i].shape) << i;
            // Only y is compared, since x depends on the row alone.
            EXPECT_NEAR(steps[i].y1, atScaleOne[i].y1, 1e-9) << i;
            EXPECT_NEAR(steps[i].y2, atScaleOne[i].y2, 1e-9) << i;
        }
    }
    // Values whose differences overflow: z-scores of -1, 1 and 0.
    dataGrid().open();
    const figure::Series series = seriesOf({{"-1.7e308", "0"}, {"1.7e308", "0"}, {"0", "1"}});
    const figure::Statistics stats = figure::statistics(series, figure::GetNs(dataGrid()));
    // Deviations of ±1.7e308 give squares over n - 1 = 2 equal to 1.7e308 squared, so sd is
    // 1.7e308 and the z-scores are -1, 1 and 0.
    EXPECT_DOUBLE_EQ(stats.sd, 1.7e308);
    EXPECT_DOUBLE_EQ(stats.z[1], -1);
    EXPECT_DOUBLE_EQ(stats.z[2], 1);
    EXPECT_EQ(stats.z[3], 0);
    EXPECT_EQ(only(figure::drawing(series, figure::GetNs(dataGrid()), 0, everything()),
                   Shape::Circle, figure::black)
                  .size(),
              3u);
}

TEST_F(FigureDrawing, EveryOptionDrawsItsLayerInOrderWithValuesOverNumbers) {
    const std::vector<Step> steps = drawn({{"1", "0"}, {"3", "1"}, {"2", "1"}},
                                          {.showMean = true,
                                           .showSigmas = true,
                                           .phaseMeans = true,
                                           .phaseSigmas = true,
                                           .showN = true,
                                           .showValues = true,
                                           .fontSize = 20,
                                           .xOffset = -5,
                                           .yOffset = 7},
                                          1);
    // Collapses runs of the same shape and colour, so kinds lists the layers in drawing order.
    std::vector<std::pair<Shape, Rgb>> kinds;
    for (const Step& s : steps) {
        if (kinds.empty() || kinds.back() != std::pair(s.shape, s.colour)) {
            kinds.emplace_back(s.shape, s.colour);
        }
    }
    // Phase A has one point: its mean line is drawn, its sigma lines are not (sd 0 / 0).
    EXPECT_EQ(only(steps, Shape::Line, figure::cyan).size(), 6u);
    EXPECT_EQ(kinds, (std::vector<std::pair<Shape, Rgb>>{
                         {Shape::Fill, figure::white},
                         {Shape::Line, figure::red},
                         {Shape::Line, figure::blue},
                         {Shape::Line, figure::green},
                         {Shape::Line, figure::grey},
                         {Shape::Line, figure::cyan},
                         {Shape::Text, figure::magenta},
                         {Shape::Circle, figure::black},
                         {Shape::Line, figure::black},
                         {Shape::Frame, figure::black},
                     }));
    // showN draws the labels 1 to 3, then showValues draws the values 1, 3, 2; the value of point
    // 2 lands on its number, 5 left of x = 400 by xOffset, at font size 20.
    const std::vector<Step> labels = only(steps, Shape::Text, figure::magenta);
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels[1].text, "2");
    EXPECT_EQ(labels[4].text, "3");
    EXPECT_EQ(labels[1].x1, labels[4].x1);
    EXPECT_EQ(labels[1].y1, labels[4].y1);
    EXPECT_EQ(labels[1].x1, 400 - 5);
    EXPECT_EQ(labels[1].textSize, 20);
}

TEST_F(FigureDrawing, ASplitPutsTheDividerOnThePhaseBoundary) {
    // F1 split after its fourth point, as a click writes it.
    GridRows rows;
    // Phase A is the first four values, with mean 3.5 and squared deviations 5 over 3; phase B's
    // five values average 10.
    const char* values[] = {"2", "4", "3", "5", "9", "8", "10", "12", "11"};
    for (int i = 0; i < 9; ++i) {
        rows.emplace_back(values[i], i < 4 ? "0" : "1");
    }
    const figure::Series series = seriesOf(rows);
    const figure::Statistics stats = figure::statistics(series, figure::GetNs(dataGrid()));
    EXPECT_DOUBLE_EQ(stats.a.mean, 3.5);
    EXPECT_DOUBLE_EQ(stats.b.mean, 10);
    EXPECT_DOUBLE_EQ(stats.a.sd, std::sqrt(5.0 / 3));
    const std::vector<Step> steps = drawn(rows, {.phaseMeans = true}, 4);
    const std::vector<Step> divider = only(steps, Shape::Line, figure::red);
    ASSERT_EQ(divider.size(), 1u);
    // The x-step is 800 / 10 = 80, so the divider after point 4 lies at 4.5 * 80 = 360, the
    // boundary where phase A's grey line ends.
    EXPECT_DOUBLE_EQ(divider[0].x1, 360);
    EXPECT_DOUBLE_EQ(divider[0].x1, stats.boundary);
    EXPECT_DOUBLE_EQ(only(steps, Shape::Line, figure::grey)[0].x2, 360);
}

TEST_F(FigureDrawing, ADividerBeyondTheSeriesLiesRightOfThePicture) {
    const std::vector<Step> steps = drawn({{"1", ""}, {"2", ""}, {"3", ""}}, {}, 10);
    // Three points give a step of 200, so a divider of 10 lies at 10.5 * 200 = 2100.
    EXPECT_DOUBLE_EQ(only(steps, Shape::Line, figure::red).at(0).x1, 2100);
}

TEST_F(FigureDrawing, TheFullGridSpacesPointsFourPixelsApart) {
    GridRows rows;
    for (int r = 1; r <= Module1::maxrows; ++r) {
        rows.emplace_back(std::to_string(r % 10), "");
    }
    const std::vector<Step> steps = drawn(rows, {});
    const std::vector<Step> circles = only(steps, Shape::Circle, figure::black);
    // 199 points step by 800 / 200 = 4, from 4 to 796, joined by 198 lines.
    ASSERT_EQ(circles.size(), 199u);
    EXPECT_DOUBLE_EQ(circles[0].x1, 4);
    EXPECT_DOUBLE_EQ(circles[198].x1, 796);
    EXPECT_EQ(only(steps, Shape::Line, figure::black).size(), 198u);
}

TEST_F(FigureDrawing, EqualValuesLieOnTheCentreLineWithoutPhaseLines) {
    // 0.1 three times: a two-pass mean need not equal the values; the test for spread is exact.
    const std::vector<Step> steps = drawn({{"0.1", "0"}, {"0.1", "0"}, {"0.1", "1"}},
                                          {.phaseMeans = true, .phaseSigmas = true});
    for (const Step& circle : only(steps, Shape::Circle, figure::black)) {
        EXPECT_EQ(circle.y1, 300);
    }
    EXPECT_TRUE(only(steps, Shape::Line, figure::grey).empty());
    EXPECT_TRUE(only(steps, Shape::Line, figure::cyan).empty());
}

TEST_F(FigureDrawing, PhasesAverageThePointsTheySumAndNeedCodesAndPoints) {
    struct Case {
        const char* name;
        GridRows rows;
        std::vector<std::pair<int, std::string>> extraCodes;
        // The number of phase mean lines expected: one for each phase that has both codes and
        // points.
        std::size_t greyLines;
        double phaseBMean;  // NaN: not checked
    };
    const double unchecked = std::nan("");
    const Case cases[] = {
        // Codes beyond the data count in nB, but phase B's mean is over its one point.
        {"codes beyond the data",
         {{"1", "0"}, {"2", "0"}, {"3", "1"}},
         {{10, "1"}, {11, "1"}},
         2,
         3},
        {"no B codes", {{"1", "0"}, {"2", "0"}, {"4", "0"}}, {}, 1, unchecked},
        // "1" rows before "0" rows: still rows 1..nA are phase A.
        {"codes in another layout", {{"1", "1"}, {"2", "1"}, {"6", "0"}}, {}, 2, 4},
        // nA = 3 codes, all of the data: phase B has codes but no point.
        {"B codes without points", {{"1", "0"}, {"2", "0"}, {"4", "0"}}, {{50, "1"}}, 1, unchecked},
        {"no codes", {{"1", ""}, {"2", ""}}, {}, 0, unchecked},
    };
    for (const Case& c : cases) {
        dataGrid().open();
        for (const auto& [row, code] : c.extraCodes) {
            dataGrid().setCell(row, GridModel::phaseColumn, code);
        }
        const figure::Series series = seriesOf(c.rows);
        const figure::Statistics stats = figure::statistics(series, figure::GetNs(dataGrid()));
        if (!std::isnan(c.phaseBMean)) {
            EXPECT_DOUBLE_EQ(stats.b.mean, c.phaseBMean) << c.name;
        }
        const std::vector<Step> steps =
            figure::drawing(series, figure::GetNs(dataGrid()), 0, {.phaseMeans = true});
        EXPECT_EQ(only(steps, Shape::Line, figure::grey).size(), c.greyLines) << c.name;
    }
}

TEST_F(FigureDrawing, AnEmptyRowInsideTheSeriesHasNoPoint) {
    const GridRows rows = {{"1", "0"}, {"", "0"}, {"3", "1"}};
    const figure::Series series = seriesOf(rows);
    const figure::Statistics stats = figure::statistics(series, figure::GetNs(dataGrid()));
    // The mean and sd come from the two filled rows; phase A has codes on rows 1 and 2 but only
    // one point.
    EXPECT_DOUBLE_EQ(stats.mean, 2);
    EXPECT_DOUBLE_EQ(stats.sd, std::sqrt(2.0));
    EXPECT_EQ(stats.a.points, 1);
    EXPECT_DOUBLE_EQ(stats.a.mean, 1);

    const std::vector<Step> steps = drawn(rows, {.showN = true});
    const std::vector<Step> circles = only(steps, Shape::Circle, figure::black);
    ASSERT_EQ(circles.size(), 2u);
    // x follows the row, so rows 1 and 3 of n = 3 lie at 200 and 600; the second point's label is
    // its row, 3, and the single join skips row 2 and ends at 600 + 3.
    EXPECT_DOUBLE_EQ(circles[0].x1, 200);
    EXPECT_DOUBLE_EQ(circles[1].x1, 600);
    const std::vector<Step> labels = only(steps, Shape::Text, figure::magenta);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1].text, "3");
    const std::vector<Step> lines = only(steps, Shape::Line, figure::black);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0].x2, 603);
}

TEST_F(FigureDrawing, AClickFallsInTheGapStrictlyBetweenTwoPoints) {
    struct Case {
        double x;
        double width;
        Integer n;
        std::optional<Integer> gap;
    };
    // With width 400 and n = 9 the points lie every 40, from 40 to 360, so x = 130 falls between
    // points 3 and 4 and gives gap 3. With n = 30, x = 25 lies between 12.9 and 25.8 and gives gap
    // 1. There is no gap when n is 0 or 1, the width is 0, or x is on a point or outside them.
    const Case cases[] = {
        {130, 400, 9, 3},
        {170, 400, 9, 4},
        {160, 400, 9, std::nullopt},  // on point 4
        {20, 400, 9, std::nullopt},   // left of point 1
        {370, 400, 9, std::nullopt},  // right of the last point
        {25, 400, 30, 1},
        {380, 400, 30, 29},
        {200, 400, 0, std::nullopt},
        {200, 400, 1, std::nullopt},
        {5, 0, 30, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(figure::gapAt(c.x, c.width, c.n), c.gap) << c.x << " " << c.width << " " << c.n;
    }
}

TEST_F(FigureDrawing, ASplitCodesEveryRowOfTheSeriesFilledOrNot) {
    using W = figure::CellWrite;
    // Rows up to the gap get "0" and the rest up to n get "1", so a split at 4 of 9 codes rows 1
    // to 4 as phase A.
    EXPECT_EQ(figure::splitWrites(1, 3), (std::vector<W>{{1, "0"}, {2, "1"}, {3, "1"}}));
    const std::vector<W> f1 = figure::splitWrites(4, 9);
    ASSERT_EQ(f1.size(), 9u);
    EXPECT_EQ(f1[3], (W{4, "0"}));
    EXPECT_EQ(f1[4], (W{5, "1"}));
}

}  // namespace
