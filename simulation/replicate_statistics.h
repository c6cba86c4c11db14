#pragma once
// The statistics of the simulation tests in the form a replicate loop needs: the fixed predictors
// are prepared once per run, so each replicate only prepares its own series. The results equal
// those of Module1::pearsonr and the Spearman rho of getranks' ranks on the same values.

#include <array>
#include <cmath>
#include <limits>

#include "core/module1.h"

namespace simulation {

using Module1::Integer;
using Module1::Vec;

// Values 1..length as deviations from their mean (the two-pass centred form) with their sum of
// squares; no spread when fewer than 2 values or all are equal (tested exactly, since a two-pass
// mean of equal values need not equal them).
class CentredVector {
  public:
    template <class T>
    void assign(const Vec<T, 205>& values, Integer length) {
        length_ = length;
        spread_ = false;
        for (Integer i = 2; i <= length && !spread_; ++i) {
            spread_ = values[i] != values[1];
        }
        if (!spread_) {
            return;
        }
        double sum = 0;
        for (Integer i = 1; i <= length; ++i) {
            sum += static_cast<double>(values[i]);
        }
        const double mean = sum / static_cast<double>(length);
        double squares = 0;
        for (Integer i = 1; i <= length; ++i) {
            const double deviation = static_cast<double>(values[i]) - mean;
            deviations_[i] = deviation;
            squares += deviation * deviation;
        }
        squares_ = squares;
    }

    Integer length() const { return length_; }
    bool hasSpread() const { return spread_; }
    double squares() const { return squares_; }
    double deviation(Integer i) const { return deviations_[i]; }

  private:
    Vec<double, 205> deviations_{};
    double squares_ = 0;
    Integer length_ = 0;
    bool spread_ = false;
};

// Pearson r = S(xy) / sqrt(S(xx) S(yy)) of two centred vectors of the same length; NaN when
// either has no spread.
double correlation(const CentredVector& x, const CentredVector& y);

// Up to eight fixed predictors of one length, centred once and stored side by side, so that one
// pass over a series gives its Pearson r with each; every sum runs in index order, as in
// correlation().
class PredictorSet {
  public:
    static constexpr int capacity = 8;

    // Adds a predictor of values 1..length (all predictors of a set have one length) and returns
    // its place, 0 for the first.
    int add(const CentredVector& predictor);
    int size() const { return size_; }

    // r[k] := the Pearson r of the series with predictor k, k = 0..size() - 1.
    void correlations(const CentredVector& series, double* r) const;

  private:
    std::array<std::array<double, capacity>, 206> deviations_{};  // [i][predictor]
    std::array<double, capacity> squares_{};
    std::array<bool, capacity> spread_{};
    Integer length_ = 0;
    int size_ = 0;
};

// Mid-ranks of values 1..length with stx, the sum of t^3 - t over tie groups of size t.
struct RankedVector {
    Vec<double, 205> ranks{};
    double stx = 0;
};

// Ranks values 1..length (at most 205) by getranks(2) and keeps the result; uses n, vr2, vrank(2)
// and stx(2) of the module, leaving n at length.
RankedVector rankedPredictor(const Vec<double, 205>& values, Integer length);

// The tie-corrected Spearman rho of the series that getranks(1) last ranked (vrank(1), stx(1))
// with a ranked predictor, over 1..length (at most 205): (Sx + Sy - D) / (2 sqrt(Sx Sy)), D the
// sum of squared rank differences, Sx = (n^3 - n - stx(1)) / 12 and Sy likewise with the
// predictor's stx, n the length.
double spearmanWithRankedSeries(const RankedVector& predictor, Integer length);

}  // namespace simulation

namespace Module1 {

// The first-order partial correlation of x and y controlling for z:
// (rxy - rxz ryz) / sqrt((1 - rxz^2)(1 - ryz^2)). Unguarded: rxz or ryz of +-1 give 0/0 or +-Inf.
inline double partialcorr(double rxy, double rxz, double ryz) {
    return (rxy - rxz * ryz) / std::sqrt((1 - rxz * rxz) * (1 - ryz * ryz));
}

}  // namespace Module1
