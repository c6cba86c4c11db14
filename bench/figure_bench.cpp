// The Figure's drawing on a full series: 199 points, every option on, then without the labels,
// and the whole answer to a selection change of the grid (reload, drawing, canvas repaint).
// Runs on the platform QT_QPA_PLATFORM names (offscreen when unset).

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <string>

#include "core/grid_model.h"
#include "core/module1.h"
#include "figure/window3.h"

namespace {

Window3* fullFigure(bool labels) {
    dataGrid().open();
    for (int row = 1; row <= Module1::maxrows; ++row) {
        dataGrid().setCell(row, GridModel::dvColumn, std::to_string((row * 37) % 101) + ".25");
        dataGrid().setCell(row, GridModel::phaseColumn, row <= 100 ? "0" : "1");
    }
    Module1::loadinfo();
    Window3* figure = Window3::instance();
    figure->divider = 100;
    for (QCheckBox* box :
         {figure->CheckBox1, figure->CheckBox3, figure->CheckBox5, figure->CheckBox6}) {
        box->setChecked(true);
    }
    figure->CheckBox2->setChecked(labels);
    figure->CheckBox4->setChecked(labels);
    figure->seriesLoaded();
    return figure;
}

void BM_DrawFigure(benchmark::State& state) {
    Window3* figure = fullFigure(state.range(0) != 0);
    for (auto _ : state) {
        figure->drawfigure();
    }
}
BENCHMARK(BM_DrawFigure)
    ->ArgName("labels")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SelectionChange(benchmark::State& state) {
    Window3* figure = fullFigure(true);
    for (auto _ : state) {
        Module1::datasaved = false;
        Module1::loadinfo();
        figure->seriesLoaded();
        figure->Canvas1->repaint();
    }
}
BENCHMARK(BM_SelectionChange)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
