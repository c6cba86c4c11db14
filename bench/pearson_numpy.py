#!/usr/bin/python3
"""The simulation Pearson test of the benchmarks, vectorised with numpy and SciPy over many series.

The model is bench/bench_model.h's: two phases of N / 2 points, intercepts 1 and 2, slopes 0.1 and
0.2, AR(1) errors with coefficient 0.3 and lag 1 in each phase, normal draws of mean 0 and sd 1.
Each replicate does what the engine's does with the dialog's default options: builds the series,
takes Pearson r against the level and the first slope predictor, tallies |r| over the thresholds
0.00..1.00 and counts the last simulated values beyond the observed last point's z.

Written for speed: a step holds a chunk of series, one per column, in buffers that every step
reuses. Each series draws only the N deviates the model uses (the first error of each phase and an
innovation for every other point; the engine also draws those it overwrites, to keep its
sequence), the recursion e(first of a phase) = its error, e(t) = 0.3 e(t - 1) + innovation(t) runs
over time, one BLAS axpy per point for all the step's series at once, and one matrix product takes
both predictors' co-product sums. Everything runs on one thread. numpy's own generator draws
(SFC64, its fastest): this is a speed comparison, not the engine's sequence.

Run alone it prints the rate at N = 20 and N = 200; bench/numpy_compare.py times it against the
engine.
"""

import time

# First: it stops with a message when numpy or scipy is missing.
from numpy_peer import generator
import numpy as np
from scipy.linalg.blas import daxpy

THRESHOLD_ROWS = 101
# Points per vectorised step (series times N): the per-call cost of a step's N - 1 recursion steps
# is spread over many series, and a step's arrays of 2 MB still stay near the cache. From 1000 to
# 16,000 series at N = 20 and 200 to 4000 at N = 200, the fastest here were 6000 to 16,000 and 1000
# to 2000.
CHUNK_POINTS = 250_000


def chunk(length):
    """Series per step at N = length."""
    return max(1, CHUNK_POINTS // length)


class Model:
    """The bench model of `length` points, its centred predictors and the observed pairs."""

    def __init__(self, length, rng):
        self.length = length
        self.n1 = length // 2
        self.chunk = chunk(length)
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


def simulate_series(model, series):
    """Turns the standard normal deviates of `series`, shape (length, count), into the series in
    place: a series per column."""
    for t in model.autoregressive:
        # series(t) += 0.3 series(t - 1), every column at once: daxpy is one call where numpy's
        # multiply and add are two, and the calls are most of the cost at small steps.
        daxpy(series[t - 1], series[t], a=model.coefficient)
    series += model.line[:, None]
    return series


def correlations(model, series):
    """Pearson r of each column of `series` (which it centres in place) against each predictor:
    (slots, columns)."""
    series -= series.mean(axis=0)
    r = model.centred @ series
    r /= np.sqrt(model.squares[:, None] * np.einsum("tb,tb->b", series, series))
    return r


def simulate(model, count, rng, tally):
    """Adds `count` replicates into tally."""
    length = model.length
    slots = len(model.centred)
    # Flat, so that a step of any size views a contiguous (length, size) block.
    draws = np.empty(length * model.chunk)
    # Slot k's rows go to bins k * THRESHOLD_ROWS.., so one bincount tallies every slot.
    slot_offsets = (np.arange(slots) * THRESHOLD_ROWS)[:, None]
    done = 0
    while done < count:
        size = min(model.chunk, count - done)
        series = draws[:length * size].reshape(length, size)
        rng.standard_normal(out=series)
        simulate_series(model, series)

        last = series[-1]
        finite_last = np.isfinite(last)
        tally.last_point_finite += int(finite_last.sum())
        tally.last_point_exceed += int((np.abs(last[finite_last]) > model.last_point_bound).sum())

        magnitude = np.abs(correlations(model, series))
        finite = np.isfinite(magnitude)
        rows = threshold_rows(np.where(finite, magnitude, 0))
        rows += slot_offsets
        tally.top_rows += np.bincount(rows[finite], minlength=slots * THRESHOLD_ROWS).reshape(
            slots, THRESHOLD_ROWS)
        tally.finite += finite.sum(axis=1)
        done += size


def series_per_second(length, count, seed=1):
    """Times one test of `count` replicates at N = length, model set-up and p values included."""
    start = time.perf_counter()
    rng = generator(seed)
    model = Model(length, rng)
    tally = Tally(len(model.centred))
    simulate(model, count, rng, tally)
    tally.p_values(model.observed_r)
    return count / (time.perf_counter() - start)


def main():
    for length, count in ((20, 4_000_000), (200, 400_000)):
        print(f"numpy Pearson test, N = {length}: {series_per_second(length, count):,.0f} series/s")


if __name__ == "__main__":
    main()
