#!/usr/bin/python3
"""The cross-lag null model of the benchmarks, vectorised with numpy over many replicates at once.

The model is bench/crosslag_bench.cpp's: two series of N = 199, each a line plus AR(1) normal
errors (DV1: mean 0, sd 1, autocorr 0.3, intercept 1, slope 0.05; DV2: mean 0, sd 2, autocorr -0.2,
no line), correlated by Pearson at the lags -K..K (deviations from the whole series' means, the
co-product sum over the overlap divided by N at every lag, over the spreads with divisor N). The
co-product sums of all lags come from one FFT per series, as numpy does it fastest. Each replicate
draws its series' 2N deviates (an error and an innovation per point; the engine's draws that the
model overwrites are not made here) and is counted per lag against observed correlations at or
beyond them in their direction, with the finite ones, as the engine's run counts. numpy's own
generator draws: this is a speed comparison, not the engine's sequence.

Run alone it prints the rate at N = 199 for K = 5 and K = 99; bench/numpy_compare.py times it
against the engine on one thread.
"""

import sys
import time

try:
    import numpy as np
except ImportError:
    sys.exit(f"numpy is missing for {sys.executable}: install Debian's python3-numpy, which serves "
             "/usr/bin/python3 (bash scripts/install-deps.sh installs it)")

LENGTH = 199
FIRST = {"mean": 0.0, "sd": 1.0, "autocorr": 0.3, "intercept": 1.0, "slope": 0.05}
SECOND = {"mean": 0.0, "sd": 2.0, "autocorr": -0.2, "intercept": 0.0, "slope": 0.0}
# Replicates per vectorised step.
CHUNK = 1000


def fft_length(length):
    """The smallest length of the form 2^a 3^b 5^c that holds every lag without wrapping."""
    need = 2 * length - 1
    best = 1 << need.bit_length()
    for three in (1, 3, 9, 27):
        for five in (1, 5, 25):
            size = three * five
            while size < need:
                size *= 2
            best = min(best, size)
    return best


class Model:
    """The two series' models at `length` points, `lags` on each side."""

    def __init__(self, length, lags):
        self.length = length
        self.lags = lags
        self.fft_length = fft_length(length)
        t = np.arange(1, length + 1, dtype=np.float64)
        self.lines = [model["slope"] * t + model["intercept"] for model in (FIRST, SECOND)]
        # Lag L of the circular cross-correlation sits at L mod fft_length.
        self.positions = np.arange(-lags, lags + 1) % self.fft_length


def simulate(model, count, rng):
    """count replicates of both series, shape (length, count) each: a replicate per column."""
    pair = []
    for parameters, line in zip((FIRST, SECOND), model.lines):
        errors = rng.normal(parameters["mean"], parameters["sd"], (model.length, count))
        innovations = rng.normal(parameters["mean"], parameters["sd"], (model.length, count))
        for t in range(1, model.length):
            np.multiply(errors[t - 1], parameters["autocorr"], out=errors[t])
            errors[t] += innovations[t]
        errors += line[:, None]
        pair.append(errors)
    return pair


def lag_correlations(model, x, y):
    """The correlations at the lags -K..K of each column pair of x and y: (2K + 1, columns)."""
    dx = x - x.mean(axis=0)
    dy = y - y.mean(axis=0)
    spreads = np.sqrt(np.einsum("tb,tb->b", dx, dx) * np.einsum("tb,tb->b", dy, dy)) / model.length
    size = model.fft_length
    # sum_s dx(s) dy(s + L) for every L at once.
    spectrum = np.conj(np.fft.rfft(dx, size, axis=0))
    spectrum *= np.fft.rfft(dy, size, axis=0)
    products = np.fft.irfft(spectrum, size, axis=0)
    return products[model.positions] / model.length / spreads


def replicates_per_second(lags, count, seed=1, length=LENGTH):
    """Times `count` replicates at K = lags with their counts, the observed pair included."""
    start = time.perf_counter()
    rng = np.random.default_rng(seed)
    model = Model(length, lags)
    observed = lag_correlations(model, *simulate(model, 1, rng))
    exceed = np.zeros(len(observed), dtype=np.int64)
    finite = np.zeros(len(observed), dtype=np.int64)
    negative = observed < 0
    done = 0
    while done < count:
        size = min(CHUNK, count - done)
        r = lag_correlations(model, *simulate(model, size, rng))
        finite += np.isfinite(r).sum(axis=1)
        exceed += np.where(negative, r <= observed, r >= observed).sum(axis=1)
        done += size
    return count / (time.perf_counter() - start)


def main():
    for lags in (5, 99):
        rate = replicates_per_second(lags, 20_000)
        print(f"numpy cross-lag null model, N = {LENGTH}, K = {lags}: {rate:,.0f} replicates/s")


if __name__ == "__main__":
    main()
