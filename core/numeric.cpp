// The module's numeric procedures over its store: each reads its work vectors, computes through
// the statistics kernels and writes its results back where the analyses look for them.

#include <algorithm>
#include <limits>

#include "core/module1.h"
#include "core/statistics.h"

namespace Module1 {

namespace {

// Clamps a caller's length to what the vectors hold, so no index leaves the arrays.
Integer boundedLength(Integer length) {
    return std::clamp<Integer>(length, 0, vectorbound);
}

// The ranking's scratch items: one per element a series vector can hold.
std::array<statistics::RankItem, vectorbound> rankScratch;

}  // namespace

// Pearson r of vq(1..n) against vvq(1..n); NaN when fewer than 2 values or either has no spread.
double pearsonr() {
    const Integer count = boundedLength(n);
    return statistics::pearson(values(vq, count), values(vvq, count));
}

// Ascending mid-ranks of vr1 (k = 1) or vr2 (otherwise), items 1..n, into vrank(k, ·); stx(k) is
// the sum of t^3 - t over the tie groups (t the group's size), 0 without ties. Ranks past n are
// zeroed so nothing reads a rank of an earlier, longer series. A k outside 0..2 writes row 2.
void getranks(Integer k) {
    const Vec<double, vectorbound>& x = k == 1 ? vr1 : vr2;
    if (k < 0 || k > 2) {
        k = 2;
    }
    const Integer count = boundedLength(n);
    auto& ranks = vrank[static_cast<std::size_t>(k)];
    std::fill(ranks.begin() + 1, ranks.end(), 0.0);
    stx[static_cast<std::size_t>(k)] =
        statistics::midRanks(values(x, count), writableValues(ranks, count), rankScratch);
}

// The lag autocorrelation of v(p, 1..N), N = phasen(p), clamped to [-1, 1]; NaN for a phase
// outside the store.
double quickautocorr(Integer p, Integer lag) {
    if (p < 0 || p > 201) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double r = statistics::autocorrelation(
        values(v[static_cast<std::size_t>(p)], boundedLength(phasen[static_cast<std::size_t>(p)])),
        lag);
    return r > 1 ? 1 : r < -1 ? -1 : r;
}

// The tie-corrected Spearman rho of vrank(1, 1..n) and vrank(2, 1..n) with stx(1) and stx(2).
double spearmanFromRanks() {
    const Integer count = boundedLength(n);
    return statistics::spearmanFromRanks(values(vrank[1], count), stx[1], values(vrank[2], count),
                                         stx[2]);
}

}  // namespace Module1
