#!/usr/bin/python3
"""The cross-lag null model of the benchmarks, vectorised with numpy and SciPy over many replicates.

The model is bench/crosslag_bench.cpp's: two series of N = 199, each a line plus AR(1) normal
errors (DV1: mean 0, sd 1, autocorr 0.3, intercept 1, slope 0.05; DV2: mean 0, sd 2, autocorr -0.2,
no line), correlated by Pearson at the lags -K..K (deviations from the whole series' means, the
co-product sum over the overlap divided by N at every lag, over the spreads with divisor N). Each
replicate is counted per lag against observed correlations at or beyond them in their direction,
with the finite ones, as the engine's run counts.

Written for speed: a step holds CHUNK replicates, one per column, in buffers that every step
reuses. Each series draws only the N deviates the model uses (its first error and N - 1
innovations; the engine also draws those it overwrites, to keep its sequence), and the recursion
e(1) = first error, e(t) = autocorr e(t - 1) + innovation(t) runs over time, one BLAS axpy per
point for all the step's replicates at once. The lags' co-product sums are summed directly at
small K and come from real FFTs (scipy.fft) at larger K. Everything runs on one thread. numpy's
own generator draws (SFC64, its fastest): this is a speed comparison, not the engine's sequence.

Run alone it prints the rate at N = 199 for K = 5 and K = 99; bench/numpy_compare.py times it
against the engine on one thread.
"""

import time

# First: it stops with a message when numpy or scipy is missing.
from numpy_peer import generator
import numpy as np
import scipy.fft
from scipy.linalg.blas import daxpy

LENGTH = 199
FIRST = {"mean": 0.0, "sd": 1.0, "autocorr": 0.3, "intercept": 1.0, "slope": 0.05}
SECOND = {"mean": 0.0, "sd": 2.0, "autocorr": -0.2, "intercept": 0.0, "slope": 0.0}
# Replicates per vectorised step: enough to spread the per-call cost of the N - 1 steps of the
# recursion, few enough for a step's arrays to stay near the cache. 300 to 2000 ran within 5 per
# cent of each other here, except at powers of two: 256 and 512 ran a quarter slower at K = 99,
# their FFT columns a power of two apart and so contending for the same cache sets.
CHUNK = 600
# Up to this K the co-product sums are summed lag by lag (2K + 1 dot products over the overlap);
# beyond it one real FFT per series and one inverse are cheaper (the two met at about K = 15
# here; at K = 5 the direct sums were the faster by a quarter).
DIRECT_LAGS = 15


class Model:
    """The two series' models at `length` points, `lags` on each side, with a step's buffers."""

    def __init__(self, length, lags):
        self.length = length
        self.lags = lags
        self.direct = lags <= DIRECT_LAGS
        t = np.arange(1, length + 1, dtype=np.float64)
        self.series = []
        for parameters in (FIRST, SECOND):
            # The recursion runs on standard normal draws and is scaled by sd after; the
            # innovations' mean adds mean (1 + a + ... + a^(t-1)) at point t, which goes with the
            # line.
            powers = parameters["autocorr"] ** np.arange(length)
            offset = (parameters["slope"] * t + parameters["intercept"]
                      + parameters["mean"] * np.cumsum(powers))
            self.series.append((parameters["autocorr"], parameters["sd"], offset[:, None]))
        # The FFT need only hold N + K points for the lags -K..K to stay clear of the circular
        # wrap-around, not 2N - 1.
        self.fft_length = (length if self.direct
                           else scipy.fft.next_fast_len(length + lags, real=True))
        # Flat, so that a step of any size views a contiguous (points, count) block.
        self.draws = [np.empty(length * CHUNK) for _ in range(2)]
        self.deviations = [np.empty(self.fft_length * CHUNK) for _ in range(2)]


def simulate(model, count, rng):
    """count replicates of both series, shape (length, count) each: a replicate per column. They
    are views of the model's buffers, which the next call overwrites."""
    length = model.length
    pair = []
    for draws, (autocorr, sd, offset) in zip(model.draws, model.series):
        e = draws[:length * count].reshape(length, count)
        rng.standard_normal(out=e)
        # e(t) += autocorr e(t - 1) in place, a row per point; the first row is the first error.
        # daxpy is one call where numpy's multiply and add are two, and the calls are most of the
        # cost.
        for point in range(1, length):
            daxpy(e[point - 1], e[point], a=autocorr)
        e *= sd
        e += offset
        pair.append(e)
    return pair


def lag_correlations(model, x, y):
    """The correlations at the lags -K..K of each column pair of x and y: (2K + 1, columns)."""
    length = model.length
    lags = model.lags
    size = model.fft_length
    count = x.shape[1]
    dx = model.deviations[0][:size * count].reshape(size, count)
    dy = model.deviations[1][:size * count].reshape(size, count)
    np.subtract(x, x.mean(axis=0), out=dx[:length])
    np.subtract(y, y.mean(axis=0), out=dy[:length])
    dx[length:] = 0
    dy[length:] = 0
    spreads = np.sqrt(np.einsum("tb,tb->b", dx, dx) * np.einsum("tb,tb->b", dy, dy)) / length
    if model.direct:
        # sum_s dx(s) dy(s + L) over the overlap of lag L.
        products = np.empty((2 * lags + 1, count))
        for j, lag in enumerate(range(-lags, lags + 1)):
            if lag >= 0:
                np.einsum("tb,tb->b", dx[:length - lag], dy[lag:length], out=products[j])
            else:
                np.einsum("tb,tb->b", dx[-lag:length], dy[:length + lag], out=products[j])
    else:
        # The same sums for every L at once: lag L of the circular cross-correlation sits at
        # L mod size. Down the columns: scipy.fft transforms several at a time, and copying the
        # deviations into rows cost more than it saved. It runs on one thread unless told
        # otherwise (workers=None means 1), as the engine does in this comparison.
        spectrum = scipy.fft.rfft(dx, axis=0)
        np.conjugate(spectrum, out=spectrum)
        spectrum *= scipy.fft.rfft(dy, axis=0)
        circular = scipy.fft.irfft(spectrum, size, axis=0)
        products = np.concatenate((circular[size - lags:], circular[:lags + 1]))
    products /= length
    products /= spreads
    return products


def replicates_per_second(lags, count, seed=1, length=LENGTH):
    """Times `count` replicates at K = lags with their counts, the observed pair included."""
    start = time.perf_counter()
    rng = generator(seed)
    model = Model(length, lags)
    observed = lag_correlations(model, *simulate(model, 1, rng))
    exceed = np.zeros(len(observed), dtype=np.int64)
    finite = np.zeros(len(observed), dtype=np.int64)
    # At or below a negative observed correlation is at or above it once both change sign; NaN
    # compares false either way.
    direction = np.where(observed < 0, -1.0, 1.0)
    bound = observed * direction
    done = 0
    while done < count:
        size = min(CHUNK, count - done)
        r = lag_correlations(model, *simulate(model, size, rng))
        finite += np.isfinite(r).sum(axis=1)
        r *= direction
        exceed += (r >= bound).sum(axis=1)
        done += size
    return count / (time.perf_counter() - start)


def main():
    for lags in (5, 99):
        rate = replicates_per_second(lags, 100_000)
        print(f"numpy cross-lag null model, N = {LENGTH}, K = {lags}: {rate:,.0f} replicates/s")


if __name__ == "__main__":
    main()
