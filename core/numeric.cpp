// Pearson r, ranks with ties, the tie-corrected Spearman rho and the lag autocorrelation.
// They run inside every resampling loop: no allocation, fixed scratch storage only.

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/module1.h"

namespace Module1 {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Clamps a caller's length to what the vectors hold, so no index leaves the arrays.
Integer boundedLength(Integer length) {
    return std::clamp<Integer>(length, 0, vectorbound);
}

bool allEqual(const Vec<double, 205>& x, Integer count) {
    for (Integer i = 2; i <= count; ++i) {
        if (x[i] != x[1]) {
            return false;
        }
    }
    return true;
}

// Sums of products of deviations from the means (means first, then deviations: two passes).
struct CentredSums {
    double xy;
    double xx;
    double yy;
};

// When Scaled, x is read as x * 2^-shiftX and y as y * 2^-shiftY, which is exact.
template <bool Scaled>
CentredSums centredSums(const Vec<double, 205>& x, const Vec<double, 205>& y, Integer count,
                        int shiftX, int shiftY) {
    const auto at = [](const Vec<double, 205>& z, Integer i, int shift) {
        if constexpr (Scaled) {
            return std::ldexp(z[i], -shift);
        } else {
            (void)shift;
            return z[i];
        }
    };
    double sumX = 0;
    double sumY = 0;
    for (Integer i = 1; i <= count; ++i) {
        sumX += at(x, i, shiftX);
        sumY += at(y, i, shiftY);
    }
    const double meanX = sumX / static_cast<double>(count);
    const double meanY = sumY / static_cast<double>(count);
    CentredSums sums{0, 0, 0};
    for (Integer i = 1; i <= count; ++i) {
        const double dx = at(x, i, shiftX) - meanX;
        const double dy = at(y, i, shiftY) - meanY;
        sums.xy += dx * dy;
        sums.xx += dx * dx;
        sums.yy += dy * dy;
    }
    return sums;
}

// The binary exponent of the largest magnitude in z(1..count), so that z * 2^-exponent lies
// within (-1, 1); 0 when a value is not finite.
int largestExponent(const Vec<double, 205>& z, Integer count) {
    double largest = 0;
    for (Integer i = 1; i <= count; ++i) {
        largest = std::max(largest, std::fabs(z[i]));
    }
    int exponent = 0;
    if (std::isfinite(largest)) {
        std::frexp(largest, &exponent);
    }
    return exponent;
}

}  // namespace

// Pearson r of vq(1..n) against vvq(1..n) from centred two-pass sums:
// r = S(xy) / sqrt(S(xx) S(yy)), S the sums of products of deviations from the means.
// NaN when fewer than 2 values or when either input has no spread (all values exactly equal).
// Series whose sums would overflow or fall below the normal range are scaled by powers of two
// first, which leaves r unchanged; ordinary data never takes that path.
double pearsonr() {
    const Integer count = boundedLength(n);
    if (count < 2 || allEqual(vq, count) || allEqual(vvq, count)) {
        return notANumber;
    }
    constexpr double smallestNormal = std::numeric_limits<double>::min();
    CentredSums sums = centredSums<false>(vq, vvq, count, 0, 0);
    double product = sums.xx * sums.yy;
    const bool inRange = sums.xx >= smallestNormal && sums.yy >= smallestNormal &&
                         product >= smallestNormal && std::isfinite(product);
    if (!inRange) {
        sums = centredSums<true>(vq, vvq, count, largestExponent(vq, count),
                                 largestExponent(vvq, count));
        product = sums.xx * sums.yy;
    }
    return sums.xy / std::sqrt(product);
}

namespace {

// Items to rank; index order breaks ties between equal values so the sort is deterministic.
struct RankItem {
    double value;
    int index;
};
Vec<RankItem, 205> rankScratch;
Vec<Integer, 205> lowScratch;

// The general form, for series holding NaN (which has no place in a sorted order): low rank
// 1 + the number of strictly smaller items, tie groups by equal low rank, each group's members
// sharing the mean of the ranks low .. low + t - 1.
void rankByComparison(const Vec<double, 205>& x, Integer count, Integer k) {
    for (Integer i = 1; i <= count; ++i) {
        Integer low = 1;
        for (Integer j = 1; j <= count; ++j) {
            low += x[j] < x[i] ? 1 : 0;
        }
        lowScratch[i] = low;
    }
    for (Integer i = 1; i <= count; ++i) {
        if (vrank[k][i] != 0) {
            continue;  // already ranked as a member of an earlier item's group
        }
        // Members before i cannot share i's low rank, or i would already be ranked.
        Integer ties = 0;
        for (Integer j = i; j <= count; ++j) {
            ties += lowScratch[j] == lowScratch[i] ? 1 : 0;
        }
        const double rank =
            static_cast<double>(lowScratch[i]) + (static_cast<double>(ties) - 1) / 2;
        for (Integer j = i; j <= count; ++j) {
            if (lowScratch[j] == lowScratch[i]) {
                vrank[k][j] = rank;
            }
        }
        if (ties >= 2) {
            const double t = static_cast<double>(ties);
            stx[k] = (stx[k] + std::pow(t, 3)) - t;
        }
    }
}

}  // namespace

// Ascending mid-ranks of vr1 (k = 1) or vr2 (otherwise), items 1..n, into vrank(k, ·); stx(k) is
// the sum of t^3 - t over the tie groups (t the group's size), 0 without ties. Ranks past n are
// zeroed so nothing reads a rank of an earlier, longer series. A k outside 0..2 writes row 2.
void getranks(Integer k) {
    const Vec<double, 205>& x = k == 1 ? vr1 : vr2;
    if (k < 0 || k > 2) {
        k = 2;
    }
    const Integer count = boundedLength(n);
    stx[k] = 0;
    bool hasNaN = false;
    for (Integer i = 1; i <= vectorbound; ++i) {
        vrank[k][i] = 0;
    }
    for (Integer i = 1; i <= count; ++i) {
        hasNaN = hasNaN || std::isnan(x[i]);
    }
    if (hasNaN) {
        rankByComparison(x, count, k);
        return;
    }
    for (Integer i = 1; i <= count; ++i) {
        rankScratch[i] = {x[i], static_cast<int>(i)};
    }
    std::sort(rankScratch.begin() + 1, rankScratch.begin() + 1 + count,
              [](const RankItem& a, const RankItem& b) {
                  return a.value < b.value || (a.value == b.value && a.index < b.index);
              });
    // A group of t equal values occupying sorted positions p..p+t-1 shares the rank p + (t-1)/2.
    Integer start = 1;
    while (start <= count) {
        Integer end = start;
        while (end < count && rankScratch[end + 1].value == rankScratch[start].value) {
            ++end;
        }
        const double ties = static_cast<double>(end - start + 1);
        const double rank = static_cast<double>(start) + (ties - 1) / 2;
        for (Integer p = start; p <= end; ++p) {
            vrank[k][rankScratch[p].index] = rank;
        }
        if (ties >= 2) {
            stx[k] = (stx[k] + std::pow(ties, 3)) - ties;
        }
        start = end + 1;
    }
}

// Lag autocorrelation of v(p, 1..N), N = phasen(p), m the mean of the N values:
// r = ((1/(N-lag)) * sum_{j=1}^{N-lag} (x(j+lag)-m)(x(j)-m)) / ((1/N) * sum_i (x(i)-m)^2),
// clamped to [-1, 1]; NaN passes the clamp. The lag term divides by its own number of products,
// so before the clamp r is N/(N-lag) times the usual estimate C(lag)/C(0). A negative lag has no
// meaning here and gives NaN.
double quickautocorr(Integer p, Integer lag) {
    if (p < 0 || p > 201 || lag < 0) {
        return notANumber;
    }
    const Integer count = boundedLength(phasen[p]);
    const auto& x = v[p];
    double sum = 0;
    for (Integer i = 1; i <= count; ++i) {
        sum += x[i];
    }
    const double mean = sum / static_cast<double>(count);
    const Integer products = count - lag;
    double lagSum = 0;
    for (Integer j = 1; j <= products; ++j) {
        lagSum += (x[j + lag] - mean) * (x[j] - mean);
    }
    double squares = 0;
    for (Integer i = 1; i <= count; ++i) {
        squares += (x[i] - mean) * (x[i] - mean);
    }
    double r = ((1.0 / static_cast<double>(products)) * lagSum) /
               ((1.0 / static_cast<double>(count)) * squares);
    if (r > 1) {
        r = 1;
    }
    if (r < -1) {
        r = -1;
    }
    return r;
}

// rho = (Sx + Sy - D) / (2 sqrt(Sx Sy)), D the sum of squared rank differences,
// Sx = (n^3 - n - stx(1)) / 12 and Sy likewise with stx(2).
double spearmanFromRanks() {
    const Integer count = boundedLength(n);
    double d = 0;
    for (Integer i = 1; i <= count; ++i) {
        const double diff = vrank[1][i] - vrank[2][i];
        d += diff * diff;
    }
    const double size = static_cast<double>(count);
    const double cube = std::pow(size, 3);
    const double sx = ((cube - size) - stx[1]) / 12;
    const double sy = ((cube - size) - stx[2]) / 12;
    return ((sx + sy) - d) / (2 * std::sqrt(sx * sy));
}

}  // namespace Module1
