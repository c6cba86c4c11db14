#pragma once
// The correlation of two series at the lags -K..K. At lag L, x at time s pairs with y at time
// s + L, so a positive lag means x leads y. Lag index j = 0..2K stands for lag j - K.

#include <array>
#include <span>
#include <vector>

#include "core/module1.h"
#include "core/statistics.h"

namespace crosslag {

using Module1::Integer;

enum class CorrelationMethod {
    // Deviations from the whole series' means, the co-product sum over the overlap divided by N at
    // every lag, over the whole series' spreads (divisor N).
    Pearson,
    // The tie-corrected Spearman rho of the overlapping pairs, ranked anew at every lag.
    Spearman,
};

// The most lags on each side: 2K + 1 = 299 lag positions.
inline constexpr Integer maxLags = 149;

// The longest series a lag correlation takes.
inline constexpr Integer maxLength = Module1::vectorbound;

// Scratch storage of one caller, reused for every call: no lag correlation allocates.
struct LagWorkspace {
    std::array<double, maxLength> deviationsX;
    std::array<double, maxLength> deviationsY;
    std::array<statistics::RankItem, maxLength> orderX;
    std::array<statistics::RankItem, maxLength> orderY;
    std::array<double, maxLength> ranksX;
    std::array<double, maxLength> ranksY;
};

// The correlations of x and y (one length, at most maxLength) at the lags -K..K into r
// (2K + 1 elements; none when K < 0), and on the Pearson method the lags' co-product sums over N
// into covariance when it is not empty. A lag that leaves too few pairs for its statistic (no
// pair for Pearson, fewer than 2 for Spearman) gets NaN and reads nothing; so does every lag of a
// series without spread on the Pearson method. Spearman ranks each series once and ranks every
// lag's window from that order.
void correlateLags(statistics::Values x, statistics::Values y, Integer lags,
                   CorrelationMethod method, LagWorkspace& work, std::span<double> r,
                   std::span<double> covariance = {});

// The observed correlations with their lags, each vector of 2K + 1 elements (empty when K < 0).
struct LaggedCorrelations {
    std::vector<double> crossr;
    std::vector<Integer> lagof;
    std::vector<double> crosscov;  // Pearson only; zero on the Spearman method
};

LaggedCorrelations laggedCrossCorrelation(statistics::Values x, statistics::Values y, Integer lags,
                                          CorrelationMethod method);

// The number of lag positions of K lags on each side, 0 when K < 0.
inline std::size_t lagCount(Integer lags) {
    return lags < 0 ? 0 : static_cast<std::size_t>(2 * lags + 1);
}

}  // namespace crosslag
