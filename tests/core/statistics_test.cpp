// The statistics kernels on spans: hand-computed tables, the no-spread rule, the shortest spans,
// the NIST reference sets, and the agreement of every prepared form with its plain form.

#include "core/statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "nist_strd_univariate.h"

namespace {

using statistics::Values;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Expects value to equal expected, both NaN counting as equal.
void expectSame(double value, double expected, double tolerance, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(value)) << what << ": " << value;
    } else {
        EXPECT_NEAR(value, expected, tolerance) << what;
    }
}

struct MomentCase {
    const char* name;
    std::vector<double> x;
    double mean;
    double squares;
    bool spread;
};

// 0.1 three times sums to 0.30000000000000004, yet equal values have their own value as mean, so
// their deviations are 0.
const std::vector<MomentCase> momentCases = {
    {"NoValues", {}, nan, 0, false},
    {"OneValue", {3.5}, 3.5, 0, false},
    {"TwoEqualValues", {-2, -2}, -2, 0, false},
    {"TwoValues", {1, 4}, 2.5, 4.5, true},
    {"HandComputed", {1, 2, 3, 4}, 2.5, 5, true},
    {"EqualValuesWhoseSumIsInexact", {0.1, 0.1, 0.1}, 0.1, 0, false},
    {"EqualValuesWhoseSumOverflows", {1e308, 1e308}, 1e308, 0, false},
    {"NegativeZeroEqualsZero", {0.0, -0.0}, 0, 0, false},
    {"LargeOffset", {1e9 + 1, 1e9 + 2, 1e9 + 3}, 1e9 + 2, 2, true},
};

TEST(StatisticsKernels, CentredMoments) {
    for (const MomentCase& c : momentCases) {
        const double mean = statistics::mean(c.x);
        expectSame(mean, c.mean, 0, c.name);
        EXPECT_EQ(statistics::hasSpread(c.x), c.spread) << c.name;
        if (!c.x.empty() && c.spread) {
            EXPECT_EQ(statistics::centredSquares(c.x, mean), c.squares) << c.name;
        }
        if (!c.x.empty() && !c.spread) {
            EXPECT_EQ(statistics::centredSquares(c.x, mean), 0) << c.name;
            EXPECT_EQ(statistics::standardDeviation(c.x, 1), 0) << c.name;
        }
    }
}

struct PearsonCase {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    double r;
};

const std::vector<PearsonCase> pearsonCases = {
    {"NoValues", {}, {}, nan},
    {"OneValue", {1}, {2}, nan},
    {"TwoValues", {1, 2}, {5, 3}, -1},
    {"HandComputed", {1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}, 0.8},
    {"TiesInBoth", {1, 1, 2, 2}, {3, 4, 3, 4}, 0},
    {"NoSpreadInX", {0.1, 0.1, 0.1}, {1, 2, 3}, nan},
    {"NoSpreadInY", {1, 2, 3}, {-7.3, -7.3, -7.3}, nan},
    {"HugeValues", {1e300, 2e300, 3e300}, {1, 2, 4}, 0.9819805060619657},
    {"InfiniteValue", {1, inf, 3}, {1, 2, 3}, nan},
};

TEST(StatisticsKernels, PearsonOfTwoSpansAndOfTheirCentredForms) {
    for (const PearsonCase& c : pearsonCases) {
        expectSame(statistics::pearson(c.x, c.y), c.r, 1e-15, c.name);
        std::vector<double> dx(c.x.size());
        std::vector<double> dy(c.y.size());
        const statistics::Centred x = statistics::centre(c.x, dx);
        const statistics::Centred y = statistics::centre(c.y, dy);
        expectSame(statistics::pearson(x, y), c.r, 1e-15, c.name);
    }
}

// Rounded draws give plenty of ties.
std::vector<double> drawWithTies(std::mt19937_64& engine, std::size_t length) {
    std::uniform_int_distribution<int> draw(-4, 4);
    std::vector<double> values(length);
    for (double& value : values) {
        value = draw(engine) * 0.5;
    }
    return values;
}

double sumOf(const std::vector<double>& x) {
    double sum = 0;
    for (const double value : x) {
        sum += value;
    }
    return sum;
}

// The prepared forms run in the replicate loops: they must give the plain form's value exactly,
// the same sums in the same order.
TEST(StatisticsKernels, PreparedPearsonFormsEqualThePlainForm) {
    std::mt19937_64 engine(11);
    for (const std::size_t length : {0, 1, 2, 3, 8, 20, 199, 205}) {
        for (int round = 0; round < 20; ++round) {
            const std::vector<double> series = drawWithTies(engine, length);
            std::vector<std::vector<double>> predictors;
            statistics::PredictorSet<205> set;
            std::vector<double> deviations(length);
            for (int k = 0; k < statistics::PredictorSet<205>::capacity; ++k) {
                predictors.push_back(drawWithTies(engine, length));
                if (round == 0 && k == 1) {
                    predictors.back().assign(length, 0.1);  // no spread: NaN
                }
                ASSERT_EQ(set.add(statistics::centre(predictors.back(), deviations)), k);
            }
            EXPECT_EQ(set.add(statistics::centre(predictors.back(), deviations)), -1);

            std::vector<double> seriesDeviations(length);
            const statistics::Centred centred = statistics::centre(series, seriesDeviations);
            double r[statistics::PredictorSet<205>::capacity];
            set.correlations(centred, r);
            for (int k = 0; k < set.size(); ++k) {
                const double expected = statistics::pearson(series, predictors[k]);
                std::vector<double> predictorDeviations(length);
                const statistics::Centred predictor =
                    statistics::centre(predictors[k], predictorDeviations);
                const double pairwise = statistics::pearson(centred, predictor);
                const double fused =
                    statistics::pearsonFromSum(series, sumOf(series), predictor, seriesDeviations);
                if (std::isnan(expected)) {
                    EXPECT_TRUE(std::isnan(r[k]) && std::isnan(pairwise) && std::isnan(fused))
                        << length;
                } else {
                    EXPECT_EQ(r[k], expected) << length;
                    EXPECT_EQ(pairwise, expected) << length;
                    EXPECT_EQ(fused, expected) << length;
                }
            }
        }
    }
}

// Values whose sums round, so that another order of summation shows: the form from a sum against
// the centred one, which gives the plain form's value.
TEST(StatisticsKernels, PearsonFromASumEqualsTheCentredForm) {
    std::mt19937_64 engine(5);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (const std::size_t length : {2, 3, 20, 199}) {
        std::vector<double> x(length);
        std::vector<double> y(length);
        for (std::size_t i = 0; i < length; ++i) {
            x[i] = 1e3 + unit(engine) * std::pow(10.0, static_cast<double>(i % 4));
            y[i] = unit(engine);
        }
        std::vector<double> dx(length);
        std::vector<double> dy(length);
        const statistics::Centred cy = statistics::centre(y, dy);
        const double centred = statistics::pearson(statistics::centre(x, dx), cy);
        EXPECT_EQ(statistics::pearsonFromSum(x, sumOf(x), cy, dx), centred) << length;
    }
}

struct RankCase {
    const char* name;
    std::vector<double> x;
    std::vector<double> ranks;
    double stx;
};

const std::vector<RankCase> rankCases = {
    {"NoValues", {}, {}, 0},
    {"OneValue", {7}, {1}, 0},
    {"TwoValues", {2, 1}, {2, 1}, 0},
    {"TwoEqualValues", {0.1, 0.1}, {1.5, 1.5}, 6},
    {"TwoGroups", {9, 5, 9, 5, 9, 1}, {5, 2.5, 5, 2.5, 5, 1}, 6 + 24},
    {"NaNTiesWithTheSmallest", {nan, 5, 3}, {1.5, 2, 1.5}, 6},
    {"NaNWithTwoGroups", {4, nan, 4, 2, 2}, {3.5, 2, 3.5, 2, 2}, 6 + 24},
};

TEST(StatisticsKernels, MidRanksWithTheTieTerm) {
    for (const RankCase& c : rankCases) {
        std::vector<double> ranks(c.x.size(), -1);
        std::vector<statistics::RankItem> scratch(c.x.size());
        EXPECT_EQ(statistics::midRanks(c.x, ranks, scratch), c.stx) << c.name;
        EXPECT_EQ(ranks, c.ranks) << c.name;
    }
}

struct SpearmanCase {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    double rho;
};

const std::vector<SpearmanCase> spearmanCases = {
    {"TwoValues", {1, 2}, {4, 3}, -1},
    {"Monotone", {1, 2, 3, 4}, {1, 10, 100, 1000}, 1},
    // Ranks 1, 2, 3 against 1.5, 1.5, 3: D = 0.5, Sx = 2, Sy = 1.5, rho = 3 / (2 sqrt 3).
    {"TieCorrected", {1, 2, 3}, {5, 5, 8}, std::sqrt(3.0) / 2},
    {"NoSpread", {1, 2, 3}, {5, 5, 5}, nan},
    {"OneValue", {1}, {2}, nan},
    {"NoValues", {}, {}, nan},
};

TEST(StatisticsKernels, SpearmanFromRanksIsPearsonOfTheRanks) {
    for (const SpearmanCase& c : spearmanCases) {
        std::vector<double> rx(c.x.size());
        std::vector<double> ry(c.y.size());
        std::vector<statistics::RankItem> scratch(c.x.size());
        const double stxX = statistics::midRanks(c.x, rx, scratch);
        const double stxY = statistics::midRanks(c.y, ry, scratch);
        const double rho = statistics::spearmanFromRanks(rx, stxX, ry, stxY);
        expectSame(rho, c.rho, 1e-15, c.name);
        if (c.x.size() >= 2) {
            expectSame(rho, statistics::pearson(rx, ry), 1e-15, c.name);
        }
    }
}

struct AutocorrelationCase {
    const char* name;
    std::vector<double> x;
    std::int64_t lag;
    double r;
};

const std::vector<AutocorrelationCase> autocorrelationCases = {
    {"HandComputed", {1, 2, 3, 4}, 1, 1.0 / 3},
    {"LagZero", {1, 3, 2}, 0, 1},
    // Not clamped: the lag term's own divisor takes r past -1 and +1.
    {"BelowMinusOne", {0, 1, 2}, 2, -1.5},
    {"AboveOne", {1, 0, 0, 0, 1}, 4, 1.5},
    {"LagOfN", {1, 2, 3}, 3, nan},
    {"NegativeLag", {1, 2, 3}, -1, nan},
    {"NoValues", {}, 0, nan},
    {"OneValue", {2}, 0, nan},
    {"TwoValues", {1, 2}, 1, -1},
    // A flat series is NaN at every lag, also where its two-pass mean is inexact.
    {"FlatInexactMean", {0.1, 0.1, 0.1}, 1, nan},
    {"FlatLagZero", {0.1, 0.1, 0.1}, 0, nan},
    {"FlatLagAboveN", {0.1, 0.1, 0.1}, 5, nan},
};

TEST(StatisticsKernels, LagAutocorrelation) {
    for (const AutocorrelationCase& c : autocorrelationCases) {
        expectSame(statistics::autocorrelation(c.x, c.lag), c.r, 1e-15, c.name);
    }
    const std::vector<double> flat(50, -7.3);
    EXPECT_TRUE(std::isnan(statistics::autocorrelation(flat, 1)));
    // With spread, a lag above N sums nothing over a negative count: -0.
    const double beyond = statistics::autocorrelation(std::vector<double>{1, 2, 3}, 4);
    EXPECT_EQ(beyond, 0);
    EXPECT_TRUE(std::signbit(beyond));
}

// Every group of lags, of every first lag from below -N to above N and every count, against each
// lag summed alone: the same products in the same order, so exactly equal. Values of mixed
// magnitude make a different order show.
TEST(StatisticsKernels, LagGroupsEqualEachLagSummedAlone) {
    std::mt19937_64 engine(7);
    std::uniform_real_distribution<double> unit(-1, 1);
    const auto group = static_cast<std::int64_t>(statistics::lagGroup);
    for (const std::size_t length : {0, 1, 2, 3, 5, 9, 23}) {
        std::vector<double> x(length);
        std::vector<double> y(length);
        for (std::size_t i = 0; i < length; ++i) {
            x[i] = unit(engine) * std::pow(10.0, static_cast<double>(i % 5));
            y[i] = unit(engine) * std::pow(10.0, static_cast<double>((i * 3) % 7));
        }
        const auto n = static_cast<std::int64_t>(length);
        for (std::int64_t first = -n - group; first <= n + 1; ++first) {
            for (std::size_t count = 1; count <= statistics::lagGroup; ++count) {
                std::vector<double> sums(count, nan);
                statistics::laggedProducts(x, y, first, count, sums.data());
                for (std::size_t g = 0; g < count; ++g) {
                    const std::int64_t lag = first + static_cast<std::int64_t>(g);
                    double alone = 0;
                    for (std::int64_t s = 0; s < n; ++s) {
                        if (s + lag >= 0 && s + lag < n) {
                            alone += x[static_cast<std::size_t>(s)] *
                                     y[static_cast<std::size_t>(s + lag)];
                        }
                    }
                    EXPECT_EQ(sums[g], alone) << "N " << length << ", lag " << lag;
                }
            }
        }
    }
}

struct LineCase {
    const char* name;
    std::vector<double> y;
    double slope;
    double intercept;
};

const std::vector<LineCase> lineCases = {
    {"Rising", {1, 2, 3, 4}, 1, 0},
    {"Doubling", {2, 4, 6}, 2, 0},
    // Positions 1, 2, 3 (mean 2) against 3, 1, 5 (mean 3): S(ky) = 2, S(kk) = 2.
    {"HandComputed", {3, 1, 5}, 1, 1},
    {"TwoValues", {5, 3}, -2, 7},
    {"Flat", {0.1, 0.1, 0.1}, 0, 0.1},
    {"LargeOffset", {1e9 + 1, 1e9 + 3, 1e9 + 5}, 2, 1e9 - 1},
    {"OneValue", {4}, nan, nan},
    {"NoValues", {}, nan, nan},
};

TEST(StatisticsKernels, LeastSquaresLineOverPositions) {
    for (const LineCase& c : lineCases) {
        const statistics::Line line = statistics::leastSquaresLine(c.y);
        expectSame(line.slope, c.slope, 1e-15, c.name);
        expectSame(line.intercept, c.intercept, 1e-15 * std::fabs(c.intercept) + 1e-15, c.name);
    }
}

std::vector<double> residualsOf(const std::vector<double>& y) {
    std::vector<double> residuals(y.size());
    statistics::leastSquaresResiduals(y, residuals);
    return residuals;
}

// Values as the grid reads them from their text.
std::vector<double> typed(const std::vector<std::string>& texts) {
    std::vector<double> y;
    for (const std::string& text : texts) {
        y.push_back(std::strtod(text.c_str(), nullptr));
    }
    return y;
}

// The least-squares residuals of the doubles in long double, whose range holds every sum here
// and whose 64 bits take the doubles' values exactly.
static_assert(std::numeric_limits<long double>::max_exponent > 1024 &&
              std::numeric_limits<long double>::digits > 53);
std::vector<long double> referenceResiduals(const std::vector<double>& y) {
    const auto count = static_cast<long double>(y.size());
    long double mean = 0;
    for (const double value : y) {
        mean += value;
    }
    mean /= count;
    const long double meanPosition = (count + 1) / 2;
    long double products = 0;
    long double squares = 0;
    for (std::size_t k = 1; k <= y.size(); ++k) {
        const long double dk = static_cast<long double>(k) - meanPosition;
        products += dk * (y[k - 1] - mean);
        squares += dk * dk;
    }
    std::vector<long double> residuals;
    for (std::size_t k = 1; k <= y.size(); ++k) {
        const long double dk = static_cast<long double>(k) - meanPosition;
        residuals.push_back((y[k - 1] - mean) - products / squares * dk);
    }
    return residuals;
}

double largestMagnitude(const std::vector<double>& y) {
    double largest = 0;
    for (const double value : y) {
        largest = std::max(largest, std::fabs(value));
    }
    return largest;
}

struct TypedCase {
    const char* name;
    std::vector<std::string> texts;
};

// Values on a line as typed differ from it only by the rounding of their binary forms, which the
// fit's own rounding then stirs: none of that is a residual.
TEST(StatisticsKernels, ValuesOnALineLeaveNoResiduals) {
    std::vector<std::string> longLine;
    for (int k = 1; k <= 199; ++k) {
        longLine.push_back(std::to_string(3 * k - 2) + "e-1");  // 0.1, 0.4, ..., 59.5
    }
    const TypedCase cases[] = {
        {"TwoValues", {"0.1", "2.1"}},
        {"TwoValuesAcrossTheRange", {"-1.7e308", "1.7e308"}},
        {"TwoTinyValues", {"5e-324", "3e-310"}},
        {"Decimals", {"0.1", "0.4", "0.7", "1.0"}},
        {"DecimalsNearZero", {"1e-301", "4e-301", "7e-301", "1e-300"}},
        {"DecimalsNearTheTop", {"1e299", "4e299", "7e299", "1e300"}},
        {"Falling", {"2.5", "1.7", "0.9", "0.1", "-0.7"}},
        {"FarFromZero", {"1000000.1", "1000000.2", "1000000.3"}},
        {"LongLine", longLine},
    };
    for (const TypedCase& c : cases) {
        EXPECT_EQ(residualsOf(typed(c.texts)), std::vector<double>(c.texts.size(), 0)) << c.name;
    }
    // Lines of every length, slope and size that the grid can hold, typed as decimals.
    std::mt19937_64 random(26);
    std::uniform_int_distribution<int> length(2, 199);
    std::uniform_int_distribution<long long> coefficient(-10'000'000, 10'000'000);
    std::uniform_int_distribution<int> exponent(-300, 290);
    for (int line = 0; line < 1000; ++line) {
        const long long intercept = coefficient(random);
        const long long slope = coefficient(random);
        const int scale = exponent(random);
        std::vector<std::string> texts;
        for (long long k = length(random); k > 0; --k) {
            texts.push_back(std::to_string(intercept + slope * k) + "e" + std::to_string(scale));
        }
        const std::vector<double> residuals = residualsOf(typed(texts));
        ASSERT_EQ(residuals, std::vector<double>(texts.size(), 0))
            << intercept << " + " << slope << " k, times 1e" << scale << ", N " << texts.size();
    }
}

// Residuals far below the values but far above their rounding are kept, at every size.
TEST(StatisticsKernels, SmallRealResidualsKeepTheirNumbers) {
    std::vector<std::string> alternating;
    for (int k = 1; k <= 199; ++k) {
        // 0.1 + 0.3 (k - 1), moved off the line up and down by 1e-12 of the largest value.
        const double onLine = (3 * k - 2) / 10.0;
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", onLine + (k % 2 == 0 ? 6e-11 : -6e-11));
        alternating.emplace_back(text);
    }
    const TypedCase cases[] = {
        {"OneMillionth", {"1", "2", "3.000001"}},
        {"TrillionthsOfTheValues", {"10.00000000003", "19.99999999994", "30.00000000003"}},
        {"TrillionthsNearZero",
         {"1.000000000003e-299", "1.999999999994e-299", "3.000000000003e-299"}},
        {"TrillionthsNearTheTop",
         {"1.000000000003e301", "1.999999999994e301", "3.000000000003e301"}},
        {"TrillionthsOfALongLine", alternating},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> y = typed(c.texts);
        const std::vector<double> residuals = residualsOf(y);
        const std::vector<long double> reference = referenceResiduals(y);
        // A few units in the last place of the largest value per value.
        const double tolerance = 4e-16 * static_cast<double>(y.size() + 4) * largestMagnitude(y);
        for (std::size_t k = 0; k < y.size(); ++k) {
            EXPECT_NE(residuals[k], 0) << "value " << k + 1;
            EXPECT_NEAR(residuals[k], static_cast<double>(reference[k]), tolerance)
                << "value " << k + 1;
        }
    }
}

// The least-squares residuals of the doubles in exact arithmetic, rounded once at the end. Each
// value is a whole number m times 2^e; on the block's least e they are whole numbers Y(j), and with
// c(k) = 2k - N - 1 and Q = N (N^2 - 1) / 3 the residual at k times N Q is the whole number
// N Q Y(k) - Q S - N c(k) P, S = sum Y(j), P = sum c(j) Y(j). That fits in 128 bits while the
// values span at most 2^80 units of the least one.
std::vector<long double> exactResiduals(const std::vector<double>& y) {
    int least = std::numeric_limits<int>::max();
    for (const double value : y) {
        int exponent = 0;
        std::frexp(value, &exponent);
        if (value != 0) {
            least = std::min(least, exponent - 53);
        }
    }
    std::vector<__int128> whole;
    for (const double value : y) {
        const double units = std::ldexp(value, -least);
        EXPECT_LT(std::fabs(units), 0x1p80) << "values too far apart for the exact reference";
        whole.push_back(static_cast<__int128>(units));
    }
    const auto n = static_cast<__int128>(y.size());
    const __int128 q = n * (n * n - 1) / 3;
    __int128 s = 0;
    __int128 p = 0;
    for (std::size_t k = 1; k <= y.size(); ++k) {
        s += whole[k - 1];
        p += (2 * static_cast<__int128>(k) - n - 1) * whole[k - 1];
    }
    std::vector<long double> residuals;
    for (std::size_t k = 1; k <= y.size(); ++k) {
        const __int128 c = 2 * static_cast<__int128>(k) - n - 1;
        const __int128 scaled = n * q * whole[k - 1] - q * s - n * c * p;
        residuals.push_back(
            std::ldexp(static_cast<long double>(scaled) / static_cast<long double>(n * q), least));
    }
    return residuals;
}

// How far a residual computed in about 106 bits may lie from the exact one: two units in its last
// place, and for residuals far below the values' spread, some N units of 2^-100 of that spread.
double residualTolerance(long double exact, const std::vector<double>& y) {
    const auto [low, high] = std::minmax_element(y.begin(), y.end());
    return 0x1p-52 * std::fabs(static_cast<double>(exact)) +
           0x1p-100 * static_cast<double>(y.size()) * (*high - *low) + 0x1p-1074;
}

// The lag-1 autocorrelation of residuals as the analysis defines it, in long double.
long double referenceLagOne(const std::vector<long double>& x) {
    const auto count = static_cast<long double>(x.size());
    long double mean = 0;
    for (const long double value : x) {
        mean += value;
    }
    mean /= count;
    long double products = 0;
    long double squares = 0;
    for (std::size_t j = 0; j < x.size(); ++j) {
        squares += (x[j] - mean) * (x[j] - mean);
        if (j + 1 < x.size()) {
            products += (x[j + 1] - mean) * (x[j] - mean);
        }
    }
    return (products / (count - 1)) / (squares / count);
}

// Residuals of values far from 0 against their distances from their line: the fit's error scales
// with the distances, and a block keeps all its residuals as long as one lies beyond rounding.
TEST(StatisticsKernels, ResidualsOfValuesFarFromZeroAreThoseOfExactArithmetic) {
    const double e15 = 1e15;
    const struct {
        const char* name;
        std::vector<double> y;
        std::vector<double> exact;  // as fractions where they have short ones
    } cases[] = {
        {"IntegersNear1e15", {e15, e15 + 2, e15 + 1}, {-0.5, 1, -0.5}},
        {"SixIntegersNear1e15",
         {e15, e15 + 3, e15 - 2, e15 + 2, e15 - 1, e15 + 4},
         {-1.0 / 7, 88.0 / 35, -99.0 / 35, 29.0 / 35, -88.0 / 35, 15.0 / 7}},
        // One residual is no larger than the others' rounding was once taken to be.
        {"TenthsOfATrillionth",
         {41.00000000000062, 16.69899999999967, -7.602000000000427, -31.90299999999893},
         {5.737633e-13, -4.991563e-13, -7.229772e-13, 6.483702e-13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> residuals = residualsOf(c.y);
        const std::vector<long double> exact = exactResiduals(c.y);
        for (std::size_t k = 0; k < c.y.size(); ++k) {
            EXPECT_NEAR(residuals[k], static_cast<double>(exact[k]),
                        residualTolerance(exact[k], c.y))
                << "value " << k + 1;
            EXPECT_NEAR(residuals[k], c.exact[k], 5e-7 * std::fabs(c.exact[k]));
        }
    }
}

// Near-linear blocks of every length, at noise of 1e-10 to 1e-14 of the values, on lines whose
// values lie far from 0 against their spread or not: a block whose residuals reach beyond what
// its values' rounding could leave keeps every one, exact to the last bit or nearly, and its lag-1
// autocorrelation is the exact residuals' one.
TEST(StatisticsKernels, NearLinearBlocksKeepTheirExactResiduals) {
    constexpr double u = 0x1p-53;
    std::mt19937_64 random(29);
    std::uniform_int_distribution<int> length(3, 199);
    std::uniform_real_distribution<double> decades(0, 1);
    std::normal_distribution<double> normal;
    std::bernoulli_distribution negative(0.5);
    int kept = 0;
    int blocks = 0;
    for (const double noise : {1e-10, 1e-11, 1e-12, 1e-13, 1e-14}) {
        for (int draw = 0; draw < 400; ++draw) {
            // Intercept and slope of one sign, so the values never pass close to 0 and the exact
            // reference holds them; the intercept from 1e-3 to 1e9, the slope from 1e-6 to 1e3.
            const double sign = negative(random) ? -1 : 1;
            const double intercept = sign * std::pow(10.0, -3 + 12 * decades(random));
            const double slope = sign * std::pow(10.0, -6 + 9 * decades(random));
            std::vector<double> y;
            for (int k = length(random); k > 0; --k) {
                const double onLine = intercept + slope * static_cast<double>(y.size() + 1);
                y.push_back(onLine * (1 + noise * normal(random)));
            }
            ++blocks;
            const std::vector<long double> exact = exactResiduals(y);
            long double farthest = 0;
            for (const long double r : exact) {
                farthest = std::max(farthest, std::fabs(r));
            }
            // Rounding leaves at most 3.5 u of the largest value: well beyond it, a real residual.
            if (farthest <= 8 * u * largestMagnitude(y)) {
                continue;
            }
            ++kept;
            SCOPED_TRACE(testing::Message() << "noise " << noise << ", " << intercept << " + "
                                            << slope << " k, N " << y.size());
            const std::vector<double> residuals = residualsOf(y);
            for (std::size_t k = 0; k < y.size(); ++k) {
                ASSERT_NEAR(residuals[k], static_cast<double>(exact[k]),
                            residualTolerance(exact[k], y))
                    << "value " << k + 1;
            }
            ASSERT_NEAR(statistics::autocorrelation(residuals, 1),
                        static_cast<double>(referenceLagOne(exact)), 1e-12);
        }
    }
    // Nearly all blocks have residuals beyond rounding at these noises.
    EXPECT_GT(kept, blocks * 9 / 10);
}

// Two units in the last place of a residual's exact value.
double twoUnitsOf(long double exact) {
    return std::ldexp(1.0, std::ilogb(static_cast<double>(exact)) - 51);
}

// Blocks of small whole numbers and of one-decimal values, as they are typed: a residual whose
// exact value is 0 lists 0, never the fit's own rounding, and every other one its exact value to
// two units in its last place; a block that lies on a line within its values' rounding lists 0
// throughout.
TEST(StatisticsKernels, ExactZeroResidualsListZeroAndTheOthersTheirExactValues) {
    EXPECT_EQ(residualsOf({5, 4, 2, 4, 3}), (std::vector<double>{0.6, 0, -1.6, 0.8, 0.2}));
    // A residual of 1/10 of a tiny value beside others near 1 is real: it lists its number.
    const double tiny = 1e-30;
    const std::vector<double> beside = residualsOf({1, 0, -2, tiny, -1});
    EXPECT_EQ(beside[0], 0.6);
    EXPECT_NEAR(beside[1], -tiny / 10, 0x1p-51 * tiny / 10);

    const struct {
        const char* name;
        int low;
        int high;
        double step;
    } families[] = {
        {"ZeroToTen", 0, 10, 1},           {"OneToSeven", 1, 7, 1},
        {"MinusToPlusTwenty", -20, 20, 1}, {"ZeroToAHundred", 0, 100, 1},
        {"TenthsToTen", 0, 100, 0.1},
    };
    std::mt19937_64 random(32);
    std::uniform_int_distribution<int> length(3, 30);
    int exactZeros = 0;
    for (const auto& family : families) {
        SCOPED_TRACE(family.name);
        std::uniform_int_distribution<int> draw(family.low, family.high);
        for (int block = 0; block < 2000; ++block) {
            std::vector<std::string> texts;
            for (int k = length(random); k > 0; --k) {
                const int whole = draw(random);
                texts.push_back(family.step == 1 ? std::to_string(whole)
                                                 : std::to_string(whole / 10) + "." +
                                                       std::to_string(whole % 10));
            }
            const std::vector<double> y = typed(texts);
            const std::vector<double> residuals = residualsOf(y);
            const std::vector<long double> exact = exactResiduals(y);
            SCOPED_TRACE(testing::PrintToString(texts));
            if (residuals == std::vector<double>(y.size(), 0)) {
                for (const long double r : exact) {
                    ASSERT_LE(std::fabs(r), 8 * 0x1p-53 * largestMagnitude(y));
                }
                continue;
            }
            for (std::size_t k = 0; k < y.size(); ++k) {
                if (exact[k] == 0) {
                    ++exactZeros;
                    ASSERT_EQ(residuals[k], 0) << "value " << k + 1;
                } else {
                    ASSERT_NEAR(residuals[k], static_cast<double>(exact[k]), twoUnitsOf(exact[k]))
                        << "value " << k + 1;
                }
            }
        }
    }
    // The table holds many exact zeros among kept residuals.
    EXPECT_GT(exactZeros, 50);
}

// Near the largest double the line's intercept and the products k * slope may lie out of range
// while the residuals do not: they are formed where they are finite.
TEST(StatisticsKernels, ResidualsNearTheLargestDoubleAreThoseOfExactArithmetic) {
    const double top = std::numeric_limits<double>::max();
    const std::vector<double> cases[] = {
        {-1.6752524820812143e308, 1.472011520023878e308, 8.812709291217467e307},
        {1.79e308, 1.1e308, 0.3e308, -0.5e308, -1.3e308 + 1e300},
        {-1.7e308, 1.7e308, -1.7e308, 1.7e308},
        {top, -top, top, -0.5 * top, 0},
        // The middle residual, -4/3 of the largest double, has no double: it is -Inf.
        {top, -top, top},
    };
    for (const std::vector<double>& y : cases) {
        SCOPED_TRACE(y[0]);
        const std::vector<double> residuals = residualsOf(y);
        const std::vector<long double> reference = referenceResiduals(y);
        for (std::size_t k = 0; k < y.size(); ++k) {
            const auto expected = static_cast<double>(reference[k]);
            if (std::isinf(expected)) {
                EXPECT_EQ(residuals[k], expected) << "value " << k + 1;
            } else {
                EXPECT_NEAR(residuals[k], expected, 1e-15 * top) << "value " << k + 1;
            }
        }
    }
    // -6.230008e+307, 1.246002e+308, -6.230008e+307, from an intercept below the range.
    const std::vector<double> first = cases[0];
    const std::vector<double> residuals = residualsOf(first);
    EXPECT_NEAR(residuals[0], -6.230008e307, 1e301);
    EXPECT_NEAR(residuals[1], 1.246002e308, 1e302);
    EXPECT_NEAR(residuals[2], -6.230008e307, 1e301);
    EXPECT_EQ(statistics::leastSquaresLine(first).intercept, -inf);
    // With fewer than two values there is no line.
    EXPECT_TRUE(std::isnan(residualsOf({top})[0]));
}

class ReferenceSetKernels : public ::testing::TestWithParam<ReferenceSet> {};

TEST_P(ReferenceSetKernels, GiveTheCertifiedMeanAndAutocorrelation) {
    const ReferenceSet& set = GetParam();
    std::istringstream text{std::string(set.values)};
    std::vector<double> x;
    for (double value; text >> value;) {
        x.push_back(value);
    }
    const double count = static_cast<double>(x.size());
    EXPECT_NEAR(statistics::mean(x), set.certifiedMean, 1e-14 * std::fabs(set.certifiedMean));
    // The kernel divides the lag sum by N - 1 and the sum of squares by N.
    const double expected = set.certifiedLag1Autocorrelation * count / (count - 1);
    EXPECT_NEAR(statistics::autocorrelation(x, 1), expected, 1e-9 * std::fabs(expected));
    // A series is perfectly correlated with itself shifted and scaled.
    std::vector<double> shifted = x;
    for (double& value : shifted) {
        value = value * 3 - 1000;
    }
    EXPECT_NEAR(statistics::pearson(x, shifted), 1, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Nist, ReferenceSetKernels, ::testing::ValuesIn(referenceSets),
                         [](const auto& info) { return std::string(info.param.name); });

// Every statistic of the same data at scales far from 1, where the plain sums overflow or their
// squares fall below the normal range: the scale-free ones (correlations, z-like ratios) equal
// the statistics of the data at scale 1, the others scale with the data.
struct KernelResults {
    double mean;
    double sd;
    double pearson;
    double centredPearson;
    double predictorPearson;
    double autocorrelation;
    double slope;
    double intercept;
};

KernelResults kernelResults(const std::vector<double>& x, const std::vector<double>& y) {
    std::vector<double> dx(x.size());
    std::vector<double> dy(y.size());
    const statistics::Centred cx = statistics::centre(x, dx);
    const statistics::Centred cy = statistics::centre(y, dy);
    statistics::PredictorSet<205> predictors;
    predictors.add(cy);
    double r[statistics::PredictorSet<205>::capacity];
    predictors.correlations(cx, r);
    const statistics::Line line = statistics::leastSquaresLine(x);
    return {statistics::mean(x),
            statistics::standardDeviation(x, static_cast<double>(x.size() - 1)),
            statistics::pearson(x, y),
            statistics::pearson(cx, cy),
            r[0],
            statistics::autocorrelation(x, 1),
            line.slope,
            line.intercept};
}

std::vector<double> times(const std::vector<double>& x, double scale) {
    std::vector<double> scaled = x;
    for (double& value : scaled) {
        value *= scale;
    }
    return scaled;
}

TEST(StatisticsKernels, DataFarFromOneGiveTheStatisticsOfOrdinaryData) {
    const std::vector<double> x = {1, 2, 3, 5, 4, 7, 6, -2};
    const std::vector<double> y = {1, 2, 3, 4, 6, 5, 8, 1};
    const KernelResults plain = kernelResults(x, y);
    ASSERT_NEAR(plain.pearson, 0.8157272779446573, 1e-15);
    for (const double scale : {1e150, 1e200, 1e-150, 1e-200, 1e300, 1e-300}) {
        SCOPED_TRACE(scale);
        // Only x is scaled: the correlations pair a series far from 1 with an ordinary one.
        const KernelResults far = kernelResults(times(x, scale), y);
        const auto relative = [](double expected) { return 1e-14 * std::fabs(expected); };
        EXPECT_NEAR(far.mean, plain.mean * scale, relative(plain.mean * scale));
        EXPECT_NEAR(far.sd, plain.sd * scale, relative(plain.sd * scale));
        EXPECT_NEAR(far.slope, plain.slope * scale, relative(plain.slope * scale));
        EXPECT_NEAR(far.intercept, plain.intercept * scale, relative(plain.intercept * scale));
        for (const double r : {far.pearson, far.centredPearson, far.predictorPearson}) {
            EXPECT_NEAR(r, plain.pearson, 1e-14);
        }
        EXPECT_NEAR(far.autocorrelation, plain.autocorrelation, 1e-14);
        // Both far from 1, at scales whose products leave the range in opposite directions.
        const KernelResults both = kernelResults(times(x, scale), times(y, 1 / scale));
        EXPECT_NEAR(both.pearson, plain.pearson, 1e-14);
        EXPECT_NEAR(both.centredPearson, plain.pearson, 1e-14);
    }
}

// A power of two scales exactly, so the statistics scale exactly too: bit for bit.
TEST(StatisticsKernels, PowersOfTwoScaleTheStatisticsExactly) {
    const std::vector<double> x = {0.1, 0.7, 0.3, 1.9, 0.4};
    const std::vector<double> y = {2.5, 1.5, 3.25, 0.5, 1};
    const KernelResults plain = kernelResults(x, y);
    for (const int exponent : {600, 1000, -600, -1000}) {
        SCOPED_TRACE(exponent);
        const double scale = std::ldexp(1.0, exponent);
        const KernelResults far = kernelResults(times(x, scale), y);
        EXPECT_EQ(far.mean, std::ldexp(plain.mean, exponent));
        EXPECT_EQ(far.sd, std::ldexp(plain.sd, exponent));
        EXPECT_EQ(far.slope, std::ldexp(plain.slope, exponent));
        EXPECT_EQ(far.intercept, std::ldexp(plain.intercept, exponent));
        EXPECT_EQ(far.pearson, plain.pearson);
        EXPECT_EQ(far.centredPearson, plain.pearson);
        EXPECT_EQ(far.predictorPearson, plain.pearson);
        EXPECT_EQ(far.autocorrelation, plain.autocorrelation);
    }
}

// At the ends of the range: sums that overflow although the answer does not.
TEST(StatisticsKernels, ValuesNearTheLargestDoubleGiveFiniteStatistics) {
    const double top = std::numeric_limits<double>::max();
    const auto near = [](double value, double expected) {
        EXPECT_NEAR(value, expected, 1e-15 * std::fabs(expected));
    };
    EXPECT_EQ(statistics::mean(std::vector<double>{top, top, top}), top);
    EXPECT_EQ(statistics::mean(std::vector<double>{top, -top}), 0);
    near(statistics::mean(std::vector<double>{1.5e308, 1.7e308, 1.6e308}), 1.6e308);
    near(statistics::sumOver(std::vector<double>{1e308, 1e308, 1e308}, 6), 0.5e308);
    EXPECT_EQ(statistics::standardDeviation(std::vector<double>{1e308, -1e308}, 2), 1e308);
    const statistics::Line falling =
        statistics::leastSquaresLine(std::vector<double>{1e308, 0.5e308, 0});
    near(falling.slope, -0.5e308);
    near(falling.intercept, 1.5e308);
    EXPECT_NEAR(
        statistics::pearson(std::vector<double>{top, -top, top}, std::vector<double>{1, 2, 3}), 0,
        1e-15);
    EXPECT_NEAR(statistics::autocorrelation(std::vector<double>{top, -top, top, -top}, 1), -1,
                1e-15);
    // Equal values: their own value as mean and intercept, no slope.
    const statistics::Line flat = statistics::leastSquaresLine(std::vector<double>{top, top});
    EXPECT_EQ(flat.slope, 0);
    EXPECT_EQ(flat.intercept, top);
}

TEST(StatisticsKernels, TheUnitOfValuesFarFromOne) {
    EXPECT_EQ(statistics::unitOf(std::vector<double>{}).exponent, 0);
    EXPECT_EQ(statistics::unitOf(std::vector<double>{0, -0.0}).exponent, 0);
    EXPECT_EQ(statistics::unitOf(std::vector<double>{1e-70, 3, -1e70}).exponent, 0);
    EXPECT_EQ(statistics::unitOf(std::vector<double>{1, -0x1p300}).exponent, 301);
    EXPECT_EQ(statistics::unitOf(std::vector<double>{0x1p-300, 0}).exponent, -299);
    EXPECT_EQ(statistics::unitOf(std::vector<double>{nan, inf, 0x1p-300}).exponent, -299);
    const statistics::Unit unit{-299};
    EXPECT_EQ(unit.toUnit(0x1p-300), 0.5);
    EXPECT_EQ(unit.fromUnit(0.5), 0x1p-300);
}

}  // namespace
