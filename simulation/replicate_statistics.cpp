/*
 * Computes Pearson and Spearman correlations from data prepared ahead of time. correlation pairs
 * two CentredVectors, while PredictorSet holds up to capacity centred predictors in one table and
 * correlates a series with all of them in one pass. The Spearman pair works through the module's
 * ranking globals: a predictor is ranked once through slot 2, and each series through getranks(1)
 * before spearmanWithRankedSeries reads it.
 */
#include "simulation/replicate_statistics.h"

#include "core/precondition.h"
#include "simulation/simulation_model.h"

namespace simulation {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

}  // namespace

double correlation(const CentredVector& x, const CentredVector& y) {
    // Example: deviations -1, 0, 1 and -2, 0, 2 give products 4 and squares 2 and 8, so r = 4 /
    // sqrt(16) = 1.
    if (!x.hasSpread() || !y.hasSpread()) {
        return notANumber;
    }
    double products = 0;
    for (Integer i = 1; i <= x.length(); ++i) {
        products += x.deviation(i) * y.deviation(i);
    }
    return products / std::sqrt(x.squares() * y.squares());
}

int PredictorSet::add(const CentredVector& predictor) {
    requirePrecondition(size_ < capacity, "more predictors than a set holds");
    const int k = size_++;
    // Each add overwrites length_, so the set's length is that of the last predictor added.
    length_ = predictor.length();
    spread_[static_cast<std::size_t>(k)] = predictor.hasSpread();
    squares_[static_cast<std::size_t>(k)] = predictor.squares();
    // A predictor without spread leaves its column at zero, and spread_ makes correlations report
    // NaN for it.
    if (predictor.hasSpread()) {
        for (Integer i = 1; i <= length_; ++i) {
            deviations_[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] =
                predictor.deviation(i);
        }
    }
    return k;
}

void PredictorSet::correlations(const CentredVector& series, double* r) const {
    // All eight sums at once: independent chains the processor can overlap, each in index order.
    std::array<double, capacity> products{};
    for (Integer i = 1; i <= length_; ++i) {
        const double y = series.deviation(i);
        const auto& x = deviations_[static_cast<std::size_t>(i)];
        // Unused slots hold zeros, so running every column adds nothing for them, and only the
        // first size_ results are written to r.
        for (std::size_t k = 0; k < capacity; ++k) {
            products[k] += y * x[k];
        }
    }
    for (int k = 0; k < size_; ++k) {
        const auto slot = static_cast<std::size_t>(k);
        r[k] = series.hasSpread() && spread_[slot]
                   ? products[slot] / std::sqrt(series.squares() * squares_[slot])
                   : notANumber;
    }
}

RankedVector rankedPredictor(const Vec<double, 205>& values, Integer length) {
    using namespace Module1;
    // Module n is left at length, and vr2, vrank(2) and stx(2) are overwritten, so anything else
    // held in slot 2 is lost.
    n = length;
    for (Integer i = 1; i <= length; ++i) {
        vr2[i] = values[i];
    }
    getranks(2);
    RankedVector ranked;
    for (Integer i = 1; i <= length; ++i) {
        ranked.ranks[i] = vrank[2][i];
    }
    ranked.stx = stx[2];
    return ranked;
}

double spearmanWithRankedSeries(const RankedVector& predictor, Integer length) {
    using namespace Module1;
    double d = 0;
    for (Integer i = 1; i <= length; ++i) {
        const double difference = vrank[1][i] - predictor.ranks[i];
        d += difference * difference;
    }
    const double size = static_cast<double>(length);
    const double cube = std::pow(size, 3);
    // Example with length 3 and no ties: n^3 - n = 24, so Sx = Sy = 2. Equal ranks give D = 0 and
    // rho = 4 / 4 = 1; ranks 1, 2, 3 against 3, 2, 1 give D = 8 and rho = -1.
    const double sx = ((cube - size) - stx[1]) / 12;
    const double sy = ((cube - size) - predictor.stx) / 12;
    return ((sx + sy) - d) / (2 * std::sqrt(sx * sy));
}

}  // namespace simulation
