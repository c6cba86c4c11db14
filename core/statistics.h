#pragma once
// Statistics kernels over spans of values: pure functions of their arguments, no shared state and
// no allocation, so every analysis loop and the module's named procedures compute each formula
// once, with one order of summation. Spans are 0-based; position k of a series is element k - 1.
// Sums of deviations are centred two-pass sums: the mean first, then the deviations from it.
//
// Values far from 1 are read in units of a power of two when their sums would overflow, or when
// their sums of squares would leave [2^-511, 2^511], where a product of two such sums stays in the
// normal range. The scaling is exact, so data of ordinary size never take that path and would
// give the same bits if they did.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

namespace statistics {

using Values = std::span<const double>;

// Values in units of 2^exponent. Converting is exact while the results stay normal.
struct Unit {
    int exponent = 0;
    double toUnit(double value) const {
        return exponent == 0 ? value : std::ldexp(value, -exponent);
    }
    double fromUnit(double value) const {
        return exponent == 0 ? value : std::ldexp(value, exponent);
    }
};

// (value - mean) / sd with each read in unit, so that the difference stays finite for values far
// from 1.
inline double zScore(double value, double mean, double sd, Unit unit) {
    return (unit.toUnit(value) - unit.toUnit(mean)) / unit.toUnit(sd);
}

// The unit in which x's differences and squares stay well inside the normal range: exponent 0
// when x's largest finite magnitude lies within [2^-255, 2^255] (or x holds no finite value but
// 0), else that magnitude's binary exponent.
Unit unitOf(Values x);

// The sum of the values in index order over divisor.
double sumOver(Values x, double divisor);

// The sum of the values in index order over their number; NaN for no values. Equal values have
// their own value as mean (tested as hasSpread does), so their deviations are exactly 0.
double mean(Values x);

// The sum of squared deviations from centre, in index order.
double centredSquares(Values x, double centre);

// sqrt(centredSquares(x, mean(x)) / divisor): exactly 0 for equal values and a positive divisor.
double standardDeviation(Values x, double divisor);

// At least two values, not all equal. Tested exactly: a sum of equal values over their number
// need not equal them.
bool hasSpread(Values x);

// r = S(xy) / sqrt(S(xx) S(yy)) from centred sums.
inline double correlationFromSums(double xy, double xx, double yy) {
    return xy / std::sqrt(xx * yy);
}

// Pearson r of two spans of one length; NaN when fewer than 2 values or either has no spread.
double pearson(Values x, Values y);

// A series as deviations from its mean, with their sum of squares, for correlating one series
// with others many times. The caller owns the deviations' storage. Both are in units of
// 2^exponent (0 but for values far from 1), which no correlation depends on.
struct Centred {
    std::span<const double> deviations;
    double squares = 0;
    bool spread = false;
    int exponent = 0;
};

// Centres x into storage (at least x.size() elements). Without spread nothing is computed or
// written: every correlation with it is NaN.
Centred centre(Values x, std::span<double> storage);

// Pearson r of two centred series of one length; NaN when either has no spread.
double pearson(const Centred& x, const Centred& y);

// pearson(centre(x, storage), y), bit for bit, given x's sum in index order (from 0), which a
// caller that builds x can add up as it goes: x's deviations' squares and their products with
// y's in one pass, each sum in index order. Only values far from 1 take centre's path, scaled.
double pearsonFromSum(Values x, double sum, const Centred& y, std::span<double> storage);

// Up to eight fixed predictors of one length, centred once and stored side by side, so that one
// pass over a series gives its Pearson r with each, every sum in index order as in the pairwise
// form. MaxLength bounds the predictors' length.
template <std::size_t MaxLength>
class PredictorSet {
  public:
    static constexpr int capacity = 8;

    // Adds a predictor (all predictors of a set have one length) and returns its place, 0 for the
    // first; -1 when the set is full.
    int add(const Centred& predictor) {
        if (size_ == capacity || predictor.deviations.size() > MaxLength) {
            return -1;
        }
        const int k = size_++;
        const auto slot = static_cast<std::size_t>(k);
        length_ = predictor.deviations.size();
        spread_[slot] = predictor.spread;
        squares_[slot] = predictor.squares;
        if (predictor.spread) {
            for (std::size_t i = 0; i < length_; ++i) {
                deviations_[i][slot] = predictor.deviations[i];
            }
        }
        return k;
    }
    int size() const { return size_; }

    // r[k] := the Pearson r of the series (centred, of the predictors' length) with predictor k,
    // k = 0..size() - 1.
    void correlations(const Centred& series, double* r) const {
        // All eight sums at once: independent chains the processor can overlap, each in index
        // order.
        std::array<double, capacity> products{};
        for (std::size_t i = 0; i < length_; ++i) {
            const double y = series.deviations[i];
            const auto& x = deviations_[i];
            for (std::size_t k = 0; k < capacity; ++k) {
                products[k] += y * x[k];
            }
        }
        for (int k = 0; k < size_; ++k) {
            const auto slot = static_cast<std::size_t>(k);
            r[k] = series.spread && spread_[slot]
                       ? correlationFromSums(products[slot], series.squares, squares_[slot])
                       : std::numeric_limits<double>::quiet_NaN();
        }
    }

  private:
    std::array<std::array<double, capacity>, MaxLength> deviations_{};  // [i][predictor]
    std::array<double, capacity> squares_{};
    std::array<bool, capacity> spread_{};
    std::size_t length_ = 0;
    int size_ = 0;
};

// Lags whose products one pass sums together: independent sums the processor overlaps.
inline constexpr std::size_t lagGroup = 4;

// sums[g] := the sum of x[s] * y[s + firstLag + g] over the s at which both lie in the series, in
// increasing s, for g = 0..count - 1 (count <= lagGroup; x and y of one length, firstLag of any
// sign). Each lag's sum takes the same products in the same order as a pass of its own.
void laggedProducts(Values x, Values y, std::int64_t firstLag, std::size_t count, double* sums);

// Scratch storage of the ranking, one item per value, owned by the caller.
struct RankItem {
    double value;
    std::int64_t index;
};

// Ascending mid-ranks of x into ranks (x.size() elements): a group of t equal values shares the
// mean of the ranks it occupies. Returns stx, the sum of t^3 - t over the tie groups (0 without
// ties). scratch holds at least x.size() items. NaN, which has no place in a sorted order, ranks
// by counting: 1 + the number of strictly smaller values, equal counts forming a group.
double midRanks(Values x, std::span<double> ranks, std::span<RankItem> scratch);

// The order every window of x ranks by: x's items sorted ascending, equal values in index order.
// x holds no NaN; order holds x.size() items.
void sortedOrder(Values x, std::span<RankItem> order);

// The mid-ranks and stx of the window x[first, first + ranks.size()) alone, as midRanks gives
// them, from order, x's sortedOrder: one pass over order instead of a sort per window.
double windowMidRanks(std::span<const RankItem> order, std::size_t first, std::span<double> ranks);

// The tie-corrected Spearman rho of two rankings of one length n, from their ranks and stx:
// (Sx + Sy - D) / (2 sqrt(Sx Sy)), D the sum of squared rank differences,
// Sx = (n^3 - n - stxX) / 12 and Sy likewise with stxY.
double spearmanFromRanks(Values ranksX, double stxX, Values ranksY, double stxY);

// That formula with n^3 - n computed once, for many rankings of n values.
class SpearmanTerms {
  public:
    explicit SpearmanTerms(std::size_t n);
    // Sx of a ranking with this stx.
    double spread(double stx) const { return (cubeLessN_ - stx) / 12; }
    // rho from D and the two rankings' spreads.
    static double rho(double d, double sx, double sy) {
        return ((sx + sy) - d) / (2 * std::sqrt(sx * sy));
    }

  private:
    double cubeLessN_;
};

// The lag autocorrelation of x(1..N), m the mean of the N values:
// r = ((1/(N-lag)) * sum_{j=1}^{N-lag} (x(j+lag)-m)(x(j)-m)) / ((1/N) * sum_i (x(i)-m)^2).
// The lag term divides by its own number of products, so r is N/(N-lag) times the usual estimate
// C(lag)/C(0) and may lie outside [-1, 1]; callers that need a correlation clamp it. NaN without
// spread and for a negative lag; with spread, a lag of N gives NaN (no products) and a lag above N
// gives -0 (an empty sum over a negative count).
double autocorrelation(Values x, std::int64_t lag);

// The least-squares line of the values against their positions 1..N: slope = S(ky) / S(kk) and
// intercept = mean(y) - slope * mean(k), from centred sums. Non-finite with fewer than 2 values;
// equal values give the slope 0 and their value as intercept.
struct Line {
    double slope;
    double intercept;
};
Line leastSquaresLine(Values y);

// The residuals y(k) - (k * slope + intercept) of that line into residuals (y.size() elements),
// each the exact residual of the stored values rounded to within a unit or two in its last place:
// formed exactly and divided once, so an exact 0 is 0, however far the values lie from 0 against
// their spread, and finite whenever it is representable, even where the intercept is not. The
// block is decided whole: its residuals are all 0 when every one lies within what the rounding of
// values typed exactly on a line can leave (any two values, or 0.1, 0.4, 0.7, 1.0), and otherwise
// all keep their numbers, however small. NaN with one value or a value that is not finite. At most
// 1024 values; residuals may be y's own storage.
void leastSquaresResiduals(Values y, std::span<double> residuals);

}  // namespace statistics
