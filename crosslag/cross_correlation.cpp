/*
 * Computes the correlations of two equal-length series at every lag from -K to K into spans the
 * caller supplies. correlateLags checks the lengths and span sizes, returns early when K is
 * negative, and hands off to the Pearson or the Spearman path. Both paths keep their scratch data
 * in the caller's LagWorkspace. The Pearson path centres each series once and reuses those
 * deviations for every lag, while the Spearman path ranks each lag's overlap afresh.
 * laggedCrossCorrelation wraps this with result vectors and a workspace of its own, then fills in
 * the lag of each index.
 */
#include "crosslag/cross_correlation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "core/precondition.h"

namespace crosslag {

namespace {

// The value of every lag whose statistic cannot be formed.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The pairs of lag L: x from xStart and y from yStart, count of them.
struct Overlap {
    std::size_t xStart;
    std::size_t yStart;
    std::size_t count;
};

// The shift is |lag|: a negative lag skips the first |lag| values of x, and a positive one skips
// those of y. For length 10 and lag -2 the result is {2, 0, 8}, pairing x[2..9] with y[0..7]. A
// shift of 10 or more gives no pairs at all.
Overlap overlapOf(Integer lag, std::size_t length) {
    const auto shift = static_cast<std::size_t>(lag < 0 ? -lag : lag);
    if (shift >= length) {
        return {0, 0, 0};
    }
    return lag < 0 ? Overlap{shift, 0, length - shift} : Overlap{0, shift, length - shift};
}

void pearsonLags(statistics::Values x, statistics::Values y, Integer lags, LagWorkspace& work,
                 std::span<double> r, std::span<double> covariance) {
    const std::size_t length = x.size();
    const statistics::Centred cx = statistics::centre(x, work.deviationsX);
    const statistics::Centred cy = statistics::centre(y, work.deviationsY);
    const bool spread = cx.spread && cy.spread;
    // Both are in units of their own powers of two; the quotient below does not depend on them.
    const double reciprocal = 1.0 / static_cast<double>(length);
    const double spreads = std::sqrt(reciprocal * cx.squares) * std::sqrt(reciprocal * cy.squares);
    const std::size_t count = lagCount(lags);
    // The co-product sums go to r first: several lags per pass over the deviations, each lag's
    // products summed in index order.
    if (spread) {
        // Each call handles up to lagGroup consecutive lags, starting at lag j - K; the last call
        // takes only the lags that are left, count - j.
        for (std::size_t j = 0; j < count; j += statistics::lagGroup) {
            statistics::laggedProducts(cx.deviations, cy.deviations, static_cast<Integer>(j) - lags,
                                       std::min(statistics::lagGroup, count - j), &r[j]);
        }
    } else {
        // Zero sums make every covariance 0, while r becomes NaN below.
        std::fill_n(r.begin(), count, 0.0);
    }
    for (std::size_t j = 0; j < count; ++j) {
        const double cov = r[j] * reciprocal;
        if (!covariance.empty()) {
            // The deviations are held scaled by powers of two; ldexp restores the covariance to
            // the series' own units.
            covariance[j] = std::ldexp(cov, cx.exponent + cy.exponent);
        }
        const Integer lag = static_cast<Integer>(j) - lags;
        // r is NaN when either series has no spread or the lag leaves no pair; the covariance is
        // written regardless.
        r[j] = spread && overlapOf(lag, length).count > 0 ? cov / spreads : notANumber;
    }
}

void spearmanLags(statistics::Values x, statistics::Values y, Integer lags, LagWorkspace& work,
                  std::span<double> r) {
    const std::size_t length = x.size();
    const auto hasNaN = [](statistics::Values values) {
        return std::any_of(values.begin(), values.end(),
                           [](double value) { return std::isnan(value); });
    };
    // NaN has no place in a sorted order: such a series ranks each window on its own.
    const bool presorted = !hasNaN(x) && !hasNaN(y);
    if (presorted) {
        statistics::sortedOrder(x, work.orderX);
        statistics::sortedOrder(y, work.orderY);
    }
    for (Integer lag = -lags; lag <= lags; ++lag) {
        const auto j = static_cast<std::size_t>(lag + lags);
        const Overlap overlap = overlapOf(lag, length);
        // Spearman needs at least two pairs; a shorter overlap reads no data.
        if (overlap.count < 2) {
            r[j] = notANumber;
            continue;
        }
        // Only the first count slots of the rank arrays are used, so one workspace serves every
        // lag.
        const std::span<double> ranksX = std::span(work.ranksX).first(overlap.count);
        const std::span<double> ranksY = std::span(work.ranksY).first(overlap.count);
        double stxX;
        double stxY;
        if (presorted) {
            // With each whole series sorted once, a window's mid-ranks come from that order and
            // the window's start, without sorting again.
            stxX = statistics::windowMidRanks(std::span(work.orderX).first(length), overlap.xStart,
                                              ranksX);
            stxY = statistics::windowMidRanks(std::span(work.orderY).first(length), overlap.yStart,
                                              ranksY);
        } else {
            // The window is ranked on its own, with the order array passed in as working space.
            stxX =
                statistics::midRanks(x.subspan(overlap.xStart, overlap.count), ranksX, work.orderX);
            stxY =
                statistics::midRanks(y.subspan(overlap.yStart, overlap.count), ranksY, work.orderY);
        }
        r[j] = statistics::spearmanFromRanks(ranksX, stxX, ranksY, stxY);
    }
}

}  // namespace

void correlateLags(statistics::Values x, statistics::Values y, Integer lags,
                   CorrelationMethod method, LagWorkspace& work, std::span<double> r,
                   std::span<double> covariance) {
    requirePrecondition(x.size() == y.size() && x.size() <= static_cast<std::size_t>(maxLength),
                        "lag correlation of series of different or too great lengths");
    // K is only bounded above here; a negative K yields count 0 and the early return below.
    requirePrecondition(lags <= maxLags, "more lags than a lag correlation takes");
    const std::size_t count = lagCount(lags);
    requirePrecondition(r.size() >= count && (covariance.empty() || covariance.size() >= count),
                        "lag correlation results shorter than the lags");
    // With no lag position, neither r nor covariance is touched.
    if (count == 0) {
        return;
    }
    if (method == CorrelationMethod::Pearson) {
        pearsonLags(x, y, lags, work, r, covariance);
    } else {
        spearmanLags(x, y, lags, work, r);
    }
}

LaggedCorrelations laggedCrossCorrelation(statistics::Values x, statistics::Values y, Integer lags,
                                          CorrelationMethod method) {
    const std::size_t count = lagCount(lags);
    // crosscov starts as zeros and stays so on the Spearman method, which is handed an empty
    // covariance span.
    LaggedCorrelations result{std::vector<double>(count), std::vector<Integer>(count),
                              std::vector<double>(count)};
    // The workspace holds six arrays of maxLength elements, so it goes on the heap rather than the
    // stack.
    const auto work = std::make_unique<LagWorkspace>();
    correlateLags(x, y, lags, method, *work, result.crossr,
                  method == CorrelationMethod::Pearson ? std::span<double>(result.crosscov)
                                                       : std::span<double>());
    // Index j stands for lag j - K: with K = 2 the lags are -2, -1, 0, 1, 2.
    for (std::size_t j = 0; j < count; ++j) {
        result.lagof[j] = static_cast<Integer>(j) - lags;
    }
    return result;
}

}  // namespace crosslag
