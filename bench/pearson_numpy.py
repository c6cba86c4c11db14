#!/usr/bin/python3
"""The simulation Pearson test of the benchmarks, vectorised with numpy over many series at once.

The model is bench/bench_model.h's: two phases of N / 2 points, intercepts 1 and 2, slopes 0.1 and
0.2, AR(1) errors with coefficient 0.3 and lag 1 in each phase, normal draws of mean 0 and sd 1.
Each replicate does what the engine's does with the dialog's default options: draws the series'
2N deviates (an error and an innovation per point), builds the series, takes Pearson r against the
level and the first slope predictor, tallies |r| over the thresholds 0.00..1.00 and counts the
last simulated values beyond the observed last point's z. numpy's own generator draws: this is a
speed comparison, not the engine's sequence.

Run alone it prints the rate at N = 20 and N = 200; bench/numpy_compare.py times it against the
engine.
"""

import sys
import time

try:
    import numpy as np
except ImportError:
    sys.exit(f"numpy is missing for {sys.executable}: install Debian's python3-numpy, which serves "
             "/usr/bin/python3 (bash scripts/install-deps.sh installs it)")

THRESHOLD_ROWS = 101
# Series per vectorised step: the fastest of 1000..8000 here at N = 20 and at N = 200.
CHUNK = 4000


class Model:
    """The bench model of `length` points, its centred predictors and the observed pairs."""

    def __init__(self, length, rng):
        self.length = length
        self.n1 = length // 2
        t = np.arange(1, length + 1, dtype=np.float64)
        phase_b = t > self.n1
        self.line = np.where(phase_b, 2.0 + 0.2 * t, 1.0 + 0.1 * t)
        self.coefficient = 0.3
        # The first point of each phase keeps its error draw; the rest take the AR step.
        self.autoregressive = [i for i in range(1, length) if i != self.n1]
        level = phase_b.astype(np.float64)
        slope = np.where(phase_b, self.n1 + 1 - (t - self.n1), t)
        predictors = np.stack([level, slope])
        self.centred = predictors - predictors.mean(axis=1, keepdims=True)
        self.squares = (self.centred * self.centred).sum(axis=1)

        observed = rng.normal(0.1 * t, 1.0)
        z = (observed[-1] - observed.mean()) / observed.std(ddof=1)
        self.last_point_bound = abs(z)
        deviations = observed - observed.mean()
        self.observed_r = (self.centred @ deviations) / np.sqrt(
            self.squares * (deviations @ deviations))


def threshold_rows(magnitude):
    """The highest row r with r / 100 <= magnitude, as the engine settles it; 100 from 1 up."""
    row = np.minimum((magnitude * 100).astype(np.int64), THRESHOLD_ROWS - 1)
    row[magnitude >= 1] = THRESHOLD_ROWS - 1
    row += (row < THRESHOLD_ROWS - 1) & ((row + 1) / 100 <= magnitude)
    row -= (row > 0) & (row / 100 > magnitude)
    return row


class Tally:
    def __init__(self, slots):
        self.top_rows = np.zeros((slots, THRESHOLD_ROWS), dtype=np.int64)
        self.finite = np.zeros(slots, dtype=np.int64)
        self.last_point_exceed = 0
        self.last_point_finite = 0

    def p_values(self, observed_r):
        at_or_above = np.cumsum(self.top_rows[:, ::-1], axis=1)[:, ::-1]
        rows = threshold_rows(np.abs(observed_r))
        return at_or_above[np.arange(len(rows)), rows] / self.finite


def simulate(model, count, rng, tally):
    """Adds `count` replicates into tally."""
    length = model.length
    errors = np.empty(length * CHUNK)
    innovations = np.empty(length * CHUNK)
    step = np.empty(CHUNK)
    done = 0
    while done < count:
        size = min(CHUNK, count - done)
        e = errors[:length * size].reshape(length, size)
        f = innovations[:length * size].reshape(length, size)
        rng.standard_normal(out=e)
        rng.standard_normal(out=f)
        for t in model.autoregressive:
            np.multiply(e[t - 1], model.coefficient, out=step[:size])
            np.add(f[t], step[:size], out=e[t])
        series = e + model.line[:, None]

        last = series[-1]
        finite_last = np.isfinite(last)
        tally.last_point_finite += int(finite_last.sum())
        tally.last_point_exceed += int((np.abs(last[finite_last]) > model.last_point_bound).sum())

        series -= series.mean(axis=0)
        r = (model.centred @ series) / np.sqrt(
            model.squares[:, None] * np.einsum("tb,tb->b", series, series))
        magnitude = np.abs(r)
        finite = np.isfinite(magnitude)
        rows = threshold_rows(np.where(finite, magnitude, 0))
        for k in range(r.shape[0]):
            tally.top_rows[k] += np.bincount(rows[k][finite[k]], minlength=THRESHOLD_ROWS)
            tally.finite[k] += int(finite[k].sum())
        done += size


def series_per_second(length, count, seed=1):
    """Times one test of `count` replicates at N = length, model set-up and p values included."""
    start = time.perf_counter()
    rng = np.random.default_rng(seed)
    model = Model(length, rng)
    tally = Tally(len(model.centred))
    simulate(model, count, rng, tally)
    tally.p_values(model.observed_r)
    return count / (time.perf_counter() - start)


def main():
    for length, count in ((20, 1_000_000), (200, 200_000)):
        print(f"numpy Pearson test, N = {length}: {series_per_second(length, count):,.0f} series/s")


if __name__ == "__main__":
    main()
