#pragma once
// One simulated series of the two-phase model:
// autoregressive normal errors per phase around a straight line per phase.

#include "core/module1.h"
#include "core/random.h"
#include "simulation/simulation_model.h"

namespace simulation {

using SeriesVector = Module1::Vec<double, Module1::vectorbound>;

// Makes series of one model, reusing its error stores for every replicate of a run.
class SeriesGenerator {
  public:
    // The model must fit (modelFits); anything else ends the process.
    explicit SeriesGenerator(const SimulationModel& model);

    Integer length() const { return length_; }

    // Writes one series into y(1..n1 + n2) and nothing else of y:
    //   draws      e(t), then f(t), by normalrandom(errmean, errstd), for t = 1..N in turn;
    //   phase A    e(t) = f(t) + progautocorr1 e(t - simulag1), t = simulag1 + 1..n1;
    //   phase B    e(t) = f(t) + progautocorr2 e(t - simulag2), t = n1 + simulag2 + 1..N;
    //   lines      y(t) = e(t) + (t slope1 + intercept1), t <= n1; slope2 and intercept2 after.
    // The autoregressive steps replace errors in ascending t, so a lagged error is the replaced
    // one; a lag of 0 reads the point's own first draw, and a lag at or past a phase's size leaves
    // that phase's first draws. A lagged index never leaves its phase for a whole-number lag.
    // Point t needs only draws and errors up to t, so one pass makes the same values as drawing
    // everything first, and the autoregressive chain overlaps the next point's draws.
    template <class Uniform = GlobalUniform>
    void simulate(SeriesVector& y, Uniform&& uniform = Uniform{}) {
        simulatePhase(1, model_.n1, startA_, offsetA_, model_.progautocorr1, model_.slope1,
                      model_.intercept1, y, uniform);
        simulatePhase(model_.n1 + 1, length_, startB_, offsetB_, model_.progautocorr2,
                      model_.slope2, model_.intercept2, y, uniform);
    }

    // The errors e(1..N) and innovations f(1..N) of the last series; element 0 holds 0.
    const SeriesVector& errorSeries() const { return errorSeries_; }
    const SeriesVector& innovationSeries() const { return innovationSeries_; }

  private:
    template <class Uniform>
    void simulatePhase(Integer first, Integer last, Integer autoregressiveStart, Integer offset,
                       double coefficient, double slope, double intercept, SeriesVector& y,
                       Uniform& uniform) {
        const double mean = model_.errmean;
        const double sd = model_.errstd;
        for (Integer t = first; t <= last; ++t) {
            errorSeries_[t] = Module1::normalrandom(mean, sd, uniform);
            innovationSeries_[t] = Module1::normalrandom(mean, sd, uniform);
            if (t >= autoregressiveStart) {
                errorSeries_[t] = innovationSeries_[t] + coefficient * errorSeries_[t - offset];
            }
            y[t] = errorSeries_[t] + (static_cast<double>(t) * slope + intercept);
        }
    }

    SimulationModel model_;
    Integer length_;
    // First t of each autoregressive step, trunc(lag + 1) past the phase's start, and the distance
    // back to the lagged error, trunc(t - lag) = t - ceil(lag), since t - lag > 0 there.
    Integer startA_;
    Integer offsetA_;
    Integer startB_;
    Integer offsetB_;
    SeriesVector errorSeries_{};
    SeriesVector innovationSeries_{};
};

}  // namespace simulation
