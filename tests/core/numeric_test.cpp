// Pearson r, ranks with ties, the tie-corrected Spearman rho and the lag autocorrelation against
// hand-computed values, a literal form of the ranking rule and the NIST reference sets.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/module1.h"
#include "core/random.h"
#include "engine_fixture.h"
#include "nist_strd_univariate.h"

namespace {

using Module1::Integer;

template <class Array>
void setSeries(Array& target, const std::vector<double>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        target[i + 1] = values[i];
    }
}

// ---- getranks ----------------------------------------------------------------------------------

struct RankCase {
    std::string name;
    std::vector<double> values;
    std::vector<double> ranks;
    double stx;
};

void PrintTo(const RankCase& c, std::ostream* os) {
    *os << c.name;
}

RankCase equalValues(int count) {
    RankCase c{std::to_string(count) + "EqualValues", std::vector<double>(count, 4.25),
               std::vector<double>(count, (count + 1) / 2.0), std::pow(double(count), 3) - count};
    return c;
}

// 200 equal values below 5 distinct larger ones: a group beyond any small tally.
RankCase largeGroupBelowDistinctValues() {
    RankCase c{"TwoHundredEqualBelowFiveDistinct", {}, {}, std::pow(200.0, 3) - 200};
    for (int i = 0; i < 5; ++i) {
        c.values.push_back(10 - i);
        c.ranks.push_back(205 - i);
    }
    for (int i = 0; i < 200; ++i) {
        c.values.push_back(-1);
        c.ranks.push_back(100.5);
    }
    return c;
}

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

const std::vector<RankCase> rankCases = {
    {"Empty", {}, {}, 0},
    {"OneValue", {7}, {1}, 0},
    {"NoTies", {0.5, -2, 9, 3}, {2, 1, 4, 3}, 0},
    {"OnePair", {3, 1, 4, 1, 5}, {3, 1.5, 4, 1.5, 5}, 6},
    {"GroupOfFour", {2, 2, 2, 7, 2}, {2.5, 2.5, 2.5, 5, 2.5}, 60},
    {"TwoPairs", {1, 1, 2, 2}, {1.5, 1.5, 3.5, 3.5}, 12},
    {"ThreeGroupsInterleaved",
     {9, 5, 1, 9, 5, 9, 1, 5, 9},
     {7.5, 4, 1.5, 7.5, 4, 7.5, 1.5, 4, 7.5},
     6 + 24 + 60},
    {"NegativeZeroTiesWithZero", {0.0, -1, -0.0}, {2.5, 1, 2.5}, 6},
    {"Infinities", {inf, 1, -inf, inf}, {3.5, 2, 1, 3.5}, 6},
    // NaN is smaller than nothing and nothing is smaller than it: its low rank is 1, so it joins
    // the group of the smallest value, and the value above ranks 1 + (number of smaller values).
    {"NaNTiesWithTheSmallest", {nan, 5, 3}, {1.5, 2, 1.5}, 6},
    equalValues(2),
    equalValues(200),
    equalValues(205),
    largeGroupBelowDistinctValues(),
};

class RankTable : public EngineTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(RankTable, GivesMidRanksAndTheTieSum) {
    using namespace Module1;
    const RankCase& c = GetParam();
    for (const Integer k : {1, 2}) {
        // Leftovers of a longer series ranked earlier must not survive.
        n = vectorbound;
        vr1.fill(3);
        vr2.fill(3);
        getranks(k);

        n = static_cast<Integer>(c.values.size());
        setSeries(k == 1 ? vr1 : vr2, c.values);
        getranks(k);
        EXPECT_EQ(stx[k], c.stx) << "k = " << k;
        for (Integer i = 1; i <= vectorbound; ++i) {
            const double want = i <= n ? c.ranks[i - 1] : 0.0;
            ASSERT_EQ(vrank[k][i], want) << "k = " << k << ", item " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Series, RankTable, ::testing::ValuesIn(rankCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(EngineTest, GetranksWritesOnlyItsOwnRow) {
    using namespace Module1;
    n = 3;
    setSeries(vr1, {1, 2, 3});
    setSeries(vr2, {3, 3, 1});
    getranks(2);
    EXPECT_EQ(vrank[2][1], 2.5);
    EXPECT_EQ(vrank[2][3], 1);
    EXPECT_EQ(stx[2], 6);
    EXPECT_EQ(vrank[1][1], 0);
    EXPECT_EQ(stx[1], 0);
    getranks(1);
    EXPECT_EQ(vrank[1][3], 3);
    EXPECT_EQ(vrank[2][1], 2.5);
}

// The ranking rule taken literally: low rank = 1 + the number of strictly smaller items, tie
// group = the items with equal low rank, rank = the group's rank sum over its size, and
// stx = the sum of t^3 - t over the groups counted through a tally by group size.
void literalRanks(const std::vector<double>& x, std::vector<double>& rank, double& stx) {
    const std::size_t n = x.size();
    std::vector<long> low(n, 1);
    std::vector<long> tie(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            low[i] += x[j] < x[i] ? 1 : 0;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            tie[i] += low[j] == low[i] ? 1 : 0;
        }
    }
    rank.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (tie[i] == 1) {
            rank[i] = double(low[i]);
        } else if (rank[i] == 0) {
            double sum = double(low[i]);
            long members = 1;
            std::vector<std::size_t> group{i};
            for (std::size_t j = i + 1; j < n; ++j) {
                if (low[j] == low[i]) {
                    ++members;
                    sum += double(low[i] + members - 1);
                    group.push_back(j);
                }
            }
            for (const std::size_t j : group) {
                rank[j] = sum / double(tie[i]);
            }
        }
    }
    std::vector<long> tally(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        ++tally[tie[i]];
    }
    stx = 0;
    for (std::size_t t = 2; t <= n; ++t) {
        for (long g = 0; g < tally[t] / long(t); ++g) {
            stx = (stx + std::pow(double(t), 3)) - double(t);
        }
    }
}

TEST_F(EngineTest, GetranksMatchesTheLiteralRuleOnSeriesWithManyTies) {
    using namespace Module1;
    seedRandom(20240611);
    for (Integer length = 0; length <= vectorbound; ++length) {
        // Few distinct values (some not finite) so that groups of every size occur.
        const Integer distinct = 1 + length % 14;
        std::vector<double> x;
        for (Integer i = 0; i < length; ++i) {
            const Integer pick = resampleIndex(distinct);
            x.push_back(pick == 14 ? nan : pick == 13 ? -inf : pick == 12 ? inf : pick * 0.25 - 1);
        }
        std::vector<double> want;
        double wantStx = 0;
        literalRanks(x, want, wantStx);
        n = length;
        setSeries(vr1, x);
        getranks(1);
        ASSERT_EQ(stx[1], wantStx) << "length " << length;
        for (Integer i = 1; i <= length; ++i) {
            ASSERT_EQ(vrank[1][i], want[i - 1]) << "length " << length << ", item " << i;
        }
    }
}

TEST_F(EngineTest, GetranksStaysWithinTheVectorsForAnyLength) {
    using namespace Module1;
    vr1.fill(1);
    for (const Integer length : {Integer{-5}, Integer{206}, Integer{1} << 40}) {
        n = length;
        getranks(1);
        EXPECT_EQ(stx[1], length < 0 ? 0 : std::pow(205.0, 3) - 205);
    }
}

// ---- pearsonr ----------------------------------------------------------------------------------

struct PearsonCase {
    std::string name;
    std::vector<double> x;
    std::vector<double> y;
    double r;  // NaN: not a number expected
};

void PrintTo(const PearsonCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<double> scaled(std::vector<double> values, double factor) {
    for (double& value : values) {
        value *= factor;
    }
    return values;
}

// x = 1..5 against y = 2, 1, 4, 3, 5: deviations (-2, -1, 0, 1, 2) and (-1, -2, 1, 0, 2),
// S(xy) = 8, S(xx) = S(yy) = 10, r = 0.8.
const std::vector<double> handX = {1, 2, 3, 4, 5};
const std::vector<double> handY = {2, 1, 4, 3, 5};

const std::vector<PearsonCase> pearsonCases = {
    {"PerfectlyRising", {1, 2, 3}, {2, 4, 6}, 1},
    {"PerfectlyFalling", {1, 2, 3}, {6, 4, 2}, -1},
    {"HandComputed", handX, handY, 0.8},
    {"HandComputedNegated", handX, scaled(handY, -1), -0.8},
    // Shifting by a large constant cancels badly in the one-pass sums, not in centred ones.
    {"LargeOffset", {1e9 + 1, 1e9 + 2, 1e9 + 3, 1e9 + 4, 1e9 + 5}, handY, 0.8},
    {"Uncorrelated", {1, 2, 3, 4}, {1, -1, -1, 1}, 0},
    // Scaled far up or down, the sums would overflow or underflow without rescaling.
    {"HugeValues", scaled(handX, 1e300), handY, 0.8},
    {"TinyValues", scaled(handX, 1e-300), scaled(handY, 1e-300), 0.8},
    {"SubnormalValues", scaled(handX, 1e-320), handY, 0.8},
    {"OneValue", {3}, {4}, nan},
    {"NoValues", {}, {}, nan},
    {"ConstantX", {2, 2, 2}, {1, 2, 3}, nan},
    // 0.1 + 0.1 + 0.1 over 3 is not 0.1: only an exact test of equality sees no spread.
    {"ConstantYWhoseMeanIsInexact", {1, 2, 3}, {0.1, 0.1, 0.1}, nan},
    {"InfiniteValue", {1, inf, 3}, {1, 2, 3}, nan},
};

class PearsonTable : public EngineTest, public ::testing::WithParamInterface<PearsonCase> {};

TEST_P(PearsonTable, GivesTheCorrelationOfVqAndVvq) {
    using namespace Module1;
    const PearsonCase& c = GetParam();
    vq.fill(99);  // items past n must not count
    vvq.fill(-99);
    setSeries(vq, c.x);
    setSeries(vvq, c.y);
    n = static_cast<Integer>(c.x.size());
    const double r = pearsonr();
    if (std::isnan(c.r)) {
        EXPECT_TRUE(std::isnan(r)) << r;
    } else {
        EXPECT_NEAR(r, c.r, 1e-15);
    }
}

INSTANTIATE_TEST_SUITE_P(Series, PearsonTable, ::testing::ValuesIn(pearsonCases),
                         [](const auto& info) { return info.param.name; });

TEST_F(EngineTest, PearsonrAgreesWithTheOnePassFormOnOrdinaryData) {
    using namespace Module1;
    seedRandom(7);
    for (const Integer length : {2, 3, 20, 199, 205}) {
        double sx = 0, sy = 0, sxy = 0, sxx = 0, syy = 0;
        for (Integer i = 1; i <= length; ++i) {
            vq[i] = std::round(uniformRandom() * 1000) / 10;
            vvq[i] = vq[i] * 0.5 + uniformRandom() * 20;
            sx += vq[i];
            sy += vvq[i];
            sxy += vq[i] * vvq[i];
            sxx += vq[i] * vq[i];
            syy += vvq[i] * vvq[i];
        }
        const double count = double(length);
        const double onePass =
            (sxy - sx * sy / count) / std::sqrt((sxx - sx * sx / count) * (syy - sy * sy / count));
        n = length;
        EXPECT_NEAR(pearsonr(), onePass, 1e-12) << "length " << length;
    }
}

// ---- spearmanFromRanks -------------------------------------------------------------------------

double rankAndCorrelate(const std::vector<double>& x, const std::vector<double>& y) {
    using namespace Module1;
    n = static_cast<Integer>(x.size());
    setSeries(vr1, x);
    setSeries(vr2, y);
    getranks(1);
    getranks(2);
    return spearmanFromRanks();
}

TEST_F(EngineTest, SpearmanFromRanksOnHandComputedSeries) {
    EXPECT_EQ(rankAndCorrelate({1, 2, 3}, {1, 2, 3}), 1);
    EXPECT_EQ(rankAndCorrelate({1, 2, 3}, {3, 2, 1}), -1);
    // No ties: 1 - 6 D / (n^3 - n); ranks (1 2 3 4 5) against (2 1 4 3 5): D = 4, rho = 0.8.
    EXPECT_NEAR(rankAndCorrelate(handX, handY), 0.8, 1e-15);
    // Ranks (1, 2.5, 2.5, 4) with stx 6 against (1, 2, 3, 4): D = 0.5, Sx = 4.5, Sy = 5,
    // rho = (9.5 - 0.5) / (2 sqrt(22.5)) = 9 / sqrt(90).
    EXPECT_NEAR(rankAndCorrelate({1, 2, 2, 3}, {1, 2, 3, 4}), 9 / std::sqrt(90.0), 1e-15);
    // Ties on both sides: (1.5 1.5 3.5 3.5) against (1 2.5 2.5 4), Sx = 4, Sy = 4.5, D = 2.5,
    // rho = (8.5 - 2.5) / (2 sqrt(18)).
    EXPECT_NEAR(rankAndCorrelate({1, 1, 2, 2}, {1, 2, 2, 3}), 3 / std::sqrt(18.0), 1e-15);
}

TEST_F(EngineTest, SpearmanFromRanksIsNotFiniteWithoutSpread) {
    EXPECT_FALSE(std::isfinite(rankAndCorrelate({4, 4, 4}, {1, 2, 3})));
    EXPECT_FALSE(std::isfinite(rankAndCorrelate({4}, {1})));
    EXPECT_FALSE(std::isfinite(rankAndCorrelate({}, {})));
}

// With ties, the tie-corrected rho is the Pearson r of the mid-ranks.
TEST_F(EngineTest, SpearmanFromRanksEqualsPearsonrOfTheMidRanks) {
    using namespace Module1;
    seedRandom(99);
    for (const Integer length : {3, 10, 20, 57, 199, 205}) {
        std::vector<double> x, y;
        for (Integer i = 0; i < length; ++i) {
            x.push_back(double(resampleIndex(6)));
            y.push_back(x.back() + double(resampleIndex(4)));
        }
        const double rho = rankAndCorrelate(x, y);
        for (Integer i = 1; i <= length; ++i) {
            vq[i] = vrank[1][i];
            vvq[i] = vrank[2][i];
        }
        EXPECT_NEAR(rho, pearsonr(), 1e-12) << "length " << length;
    }
}

TEST_F(EngineTest, SpearmanFromRanksReadsOnlyTheFirstNRanks) {
    using namespace Module1;
    rankAndCorrelate({5, 1, 4, 2, 3, 0, 9}, {1, 2, 3, 4, 5, 6, 7});
    // A shorter series ranked again on one side only, as the bootstrap re-ranks one column:
    // vrank(2, 1..3) still holds 1, 2, 3. Ranks (3 1 2) against (1 2 3): D = 6, rho = -0.5.
    n = 3;
    setSeries(vr1, {3, 1, 2});
    getranks(1);
    EXPECT_EQ(spearmanFromRanks(), -0.5);
}

// ---- quickautocorr -----------------------------------------------------------------------------

double autocorrelation(const std::vector<double>& x, Integer lag, Integer row = 0) {
    using namespace Module1;
    v[row].fill(42);  // items past N must not count
    setSeries(v[row], x);
    phasen[row] = static_cast<Integer>(x.size());
    return quickautocorr(row, lag);
}

TEST_F(EngineTest, QuickautocorrOnHandComputedSeries) {
    // 1, 2, 3, 4: m = 2.5, C(1) = 1.25 over 3 products, C(0) = 5 over 4 values: (5/12) / (5/4).
    EXPECT_NEAR(autocorrelation({1, 2, 3, 4}, 1), 1.0 / 3, 1e-15);
    // 1, 3, 2, 5, 4: m = 3, deviations -2, 0, -1, 2, 1; C(2) = (-1)(-2) + (2)(0) + (1)(-1) = 1
    // over 3 products, C(0) = 10 over 5: (1/3) / 2.
    EXPECT_NEAR(autocorrelation({1, 3, 2, 5, 4}, 2, 1), 1.0 / 6, 1e-15);
    EXPECT_EQ(autocorrelation({1, 3, 2, 5, 4}, 0), 1);
    EXPECT_EQ(autocorrelation({-7, 0.5, 1e6}, 0, 201), 1);
}

TEST_F(EngineTest, QuickautocorrIsClampedToPlusMinusOne) {
    // 0, 1, 2 at lag 2: m = 1, (1)(-1) over 1 product, C(0) = 2 over 3: -1.5 before the clamp.
    EXPECT_EQ(autocorrelation({0, 1, 2}, 2), -1);
    // 10, 0, 0, 0, 10 at lag 4: m = 4, (6)(6) over 1 product, C(0) = 120 over 5: 1.5.
    EXPECT_EQ(autocorrelation({10, 0, 0, 0, 10}, 4), 1);
    // 9, 0, 9 at lag 2: m = 6, (3)(3) over 1 product, C(0) = 54 over 3: 0.5, left alone.
    EXPECT_NEAR(autocorrelation({9, 0, 9}, 2), 0.5, 1e-15);
}

TEST_F(EngineTest, QuickautocorrAtTheEdgesOfItsDomain) {
    EXPECT_TRUE(std::isnan(autocorrelation({1, 2, 3}, 3)));  // lag = N: 0 products
    const double beyond = autocorrelation({1, 2, 3}, 4);     // lag > N: empty sum, 1/M < 0
    EXPECT_EQ(beyond, 0);
    EXPECT_TRUE(std::signbit(beyond));
    EXPECT_TRUE(std::isnan(autocorrelation({}, 1)));
    EXPECT_TRUE(std::isnan(autocorrelation({5, 5, 5, 5}, 1)));  // exact zero deviations
    EXPECT_TRUE(std::isnan(autocorrelation({1, 2, 3}, -1)));    // no meaning for a negative lag
    EXPECT_TRUE(std::isnan(autocorrelation({1, 2, 3}, std::numeric_limits<Integer>::min())));
    EXPECT_EQ(autocorrelation({1, 2, 3}, std::numeric_limits<Integer>::max()), 0);
    EXPECT_TRUE(std::isnan(Module1::quickautocorr(-1, 1)));
    EXPECT_TRUE(std::isnan(Module1::quickautocorr(202, 1)));
}

// Equal values have no spread even where their two-pass mean differs from them: NaN at every lag,
// never a clamped 1.
TEST_F(EngineTest, QuickautocorrOfAFlatSeriesIsNaN) {
    for (const Integer lag : {0, 1, 2, 3, 4}) {
        EXPECT_TRUE(std::isnan(autocorrelation({0.1, 0.1, 0.1}, lag))) << "lag " << lag;
    }
    EXPECT_TRUE(std::isnan(autocorrelation(std::vector<double>(50, -7.3), 1)));
    EXPECT_TRUE(std::isnan(autocorrelation(std::vector<double>(50, -7.3), 50)));
}

TEST_F(EngineTest, QuickautocorrReadsAtMostTheWholeRow) {
    using namespace Module1;
    for (Integer i = 1; i <= vectorbound; ++i) {
        v[3][i] = double(i % 2);
    }
    phasen[3] = 10000;  // longer than any row: read as the whole row
    const double whole = quickautocorr(3, 1);
    phasen[3] = vectorbound;
    EXPECT_EQ(quickautocorr(3, 1), whole);
    phasen[3] = -4;
    EXPECT_TRUE(std::isnan(quickautocorr(3, 1)));
}

// ---- the NIST reference sets, read from text through the import and the loader --------------

class ReferenceSetTable : public EngineTest, public ::testing::WithParamInterface<ReferenceSet> {};

TEST_P(ReferenceSetTable, ImportedSeriesGivesTheCertifiedMeanAndAutocorrelation) {
    using namespace Module1;
    const ReferenceSet& set = GetParam();
    std::string text;
    for (const char c : set.values) {
        text += c == ' ' || c == '\n' ? "\r\n" : std::string(1, c);
    }
    readtextdata(text);
    loadinfo();
    const Integer count = nvalid;
    ASSERT_EQ(phasen[0], count);

    double sum = 0;
    for (Integer i = 1; i <= count; ++i) {
        sum += v[0][i];
    }
    const double mean = sum / double(count);
    EXPECT_NEAR(mean, set.certifiedMean, 1e-9 * std::fabs(set.certifiedMean));

    // quickautocorr divides the lag sum by N - 1 and the sum of squares by N.
    const double expected = set.certifiedLag1Autocorrelation * double(count) / double(count - 1);
    EXPECT_NEAR(quickautocorr(0, 1), expected, 1e-9 * std::fabs(expected));
}

INSTANTIATE_TEST_SUITE_P(Nist, ReferenceSetTable, ::testing::ValuesIn(referenceSets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
