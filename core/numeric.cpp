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

}  // namespace

// Pearson r of vq(1..n) against vvq(1..n) from centred two-pass sums:
// r = S(xy) / sqrt(S(xx) S(yy)), S the sums of products of deviations from the means.
// NaN when fewer than 2 values or when either input has no spread.
double pearsonr() {
    const Integer count = boundedLength(n);
    if (count < 2 || allEqual(vq, count) || allEqual(vvq, count)) {
        return notANumber;
    }
    double sumX = 0;
    double sumY = 0;
    for (Integer i = 1; i <= count; ++i) {
        sumX += vq[i];
        sumY += vvq[i];
    }
    const double meanX = sumX / static_cast<double>(count);
    const double meanY = sumY / static_cast<double>(count);
    double sxy = 0;
    double sxx = 0;
    double syy = 0;
    for (Integer i = 1; i <= count; ++i) {
        const double dx = vq[i] - meanX;
        const double dy = vvq[i] - meanY;
        sxy += dx * dy;
        sxx += dx * dx;
        syy += dy * dy;
    }
    return sxy / std::sqrt(sxx * syy);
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
// 1 + the number of strictly smaller items, tie groups by equal low rank.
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
        Integer ties = 0;
        for (Integer j = i; j <= count; ++j) {
            ties += lowScratch[j] == lowScratch[i] ? 1 : 0;
        }
        // Members before i cannot share i's low rank, or i would already be ranked.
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
// the sum of t^3 - t over the tie groups (t the group's size), 0 without ties.
void getranks(Integer k) {
    k = k == 1 ? 1 : 2;
    const Vec<double, 205>& x = k == 1 ? vr1 : vr2;
    const Integer count = boundedLength(n);
    stx[k] = 0;
    bool hasNaN = false;
    for (Integer i = 1; i <= count; ++i) {
        vrank[k][i] = 0;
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

// Lag autocorrelation of v(p, 1..N), N = phasen(p):
// r = ((1/(N-lag)) * sum_{j=1}^{N-lag} (x(j+lag)-m)(x(j)-m)) / ((1/N) * sum_i (x(i)-m)^2),
// clamped to [-1, 1]; NaN passes the clamp. A negative lag has no meaning here and gives NaN.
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
