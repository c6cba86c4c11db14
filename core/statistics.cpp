#include "core/statistics.h"

#include <algorithm>

namespace statistics {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// x read in units of 2^exponent: a series of its own for the kernels below, which take either
// this or the plain span, so both paths run the same arithmetic in the same order.
struct InUnits {
    Values x;
    Unit unit;

    std::size_t size() const { return x.size(); }
    double operator[](std::size_t i) const { return std::ldexp(x[i], -unit.exponent); }
};

// The binary exponent of the largest magnitude in z, so that z * 2^-exponent lies within (-1, 1);
// 0 when a value is not finite.
int largestExponent(Values z) {
    double largest = 0;
    for (const double value : z) {
        largest = std::max(largest, std::fabs(value));
    }
    int exponent = 0;
    if (std::isfinite(largest)) {
        std::frexp(largest, &exponent);
    }
    return exponent;
}

InUnits inOwnUnits(Values x) {
    return {x, {largestExponent(x)}};
}

// Whether a sum of squares is one whose products with another such sum stay normal. In units of
// 2^largestExponent the squares of a series with spread always are: its largest deviation is at
// least 2^-55, its values below 1 in magnitude.
bool squaresInRange(double squares) {
    return squares >= 0x1p-511 && squares <= 0x1p511;
}

template <class Series>
double sumOf(const Series& x) {
    double sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sum += x[i];
    }
    return sum;
}

template <class Series>
double squaresAbout(const Series& x, double centre) {
    double squares = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        squares += (x[i] - centre) * (x[i] - centre);
    }
    return squares;
}

// Sums of products of deviations from the means.
struct CentredSums {
    double xy;
    double xx;
    double yy;
};

template <class Series>
CentredSums centredSums(const Series& x, const Series& y) {
    const std::size_t count = x.size();
    double sumX = 0;
    double sumY = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sumX += x[i];
        sumY += y[i];
    }
    const double meanX = sumX / static_cast<double>(count);
    const double meanY = sumY / static_cast<double>(count);
    CentredSums sums{0, 0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        const double dx = x[i] - meanX;
        const double dy = y[i] - meanY;
        sums.xy += dx * dy;
        sums.xx += dx * dx;
        sums.yy += dy * dy;
    }
    return sums;
}

// Deviations of x from its mean into storage; returns their sum of squares.
template <class Series>
double deviationsOf(const Series& x, std::span<double> storage) {
    const double m = sumOf(x) / static_cast<double>(x.size());
    double squares = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double deviation = x[i] - m;
        storage[i] = deviation;
        squares += deviation * deviation;
    }
    return squares;
}

// The autocorrelation with the sum of squares it divides by.
struct LagRatio {
    double r;
    double squares;
};

template <class Series>
LagRatio lagRatio(const Series& x, std::int64_t lag) {
    const auto count = static_cast<std::int64_t>(x.size());
    const double m = sumOf(x) / static_cast<double>(count);
    const std::int64_t products = count - lag;
    double lagSum = 0;
    for (std::int64_t j = 0; j < products; ++j) {
        lagSum += (x[static_cast<std::size_t>(j + lag)] - m) * (x[static_cast<std::size_t>(j)] - m);
    }
    const double squares = squaresAbout(x, m);
    return {((1.0 / static_cast<double>(products)) * lagSum) /
                ((1.0 / static_cast<double>(count)) * squares),
            squares};
}

// The line with the sum of squared deviations of the values from their mean.
struct LineFit {
    Line line;
    double valueSquares;
};

template <class Series>
LineFit lineFit(const Series& y, double meanValue) {
    const std::size_t count = y.size();
    double positionSum = 0;
    for (std::size_t k = 1; k <= count; ++k) {
        positionSum += static_cast<double>(k);
    }
    const double meanPosition = positionSum / static_cast<double>(count);
    double products = 0;
    double squares = 0;
    double valueSquares = 0;
    for (std::size_t k = 1; k <= count; ++k) {
        const double dk = static_cast<double>(k) - meanPosition;
        const double dy = y[k - 1] - meanValue;
        products += dk * dy;
        squares += dk * dk;
        valueSquares += dy * dy;
    }
    const double slope = products / squares;
    return {{slope, meanValue - slope * meanPosition}, valueSquares};
}

// The line in the unit its sums stay in range: values far from 1 are fitted in their own unit.
struct LineInUnit {
    Line line;
    Unit unit;
};

LineInUnit lineInUnit(Values y) {
    const LineFit plain = lineFit(y, mean(y));
    if (squaresInRange(plain.valueSquares) || !hasSpread(y)) {
        return {plain.line, {}};
    }
    const InUnits scaled = inOwnUnits(y);
    return {lineFit(scaled, sumOf(scaled) / static_cast<double>(y.size())).line, scaled.unit};
}

// A number carried as the unevaluated sum hi + lo of two doubles, about 106 bits: enough that a
// least-squares residual comes out within a unit or two of its last place, however far the values
// lie from 0 against their distances from their line.
struct Wide {
    double hi = 0;
    double lo = 0;
};

// a + b = hi + lo exactly.
Wide exactSum(double a, double b) {
    const double sum = a + b;
    const double bPart = sum - a;
    const double aPart = sum - bPart;
    return {sum, (a - aPart) + (b - bPart)};
}

// a * b = hi + lo exactly, unless lo falls below the normal range.
Wide exactProduct(double a, double b) {
    const double product = a * b;
    return {product, std::fma(a, b, -product)};
}

// x + y within a few units of 2^-106 of the result.
Wide plus(Wide x, Wide y) {
    const Wide high = exactSum(x.hi, y.hi);
    const Wide low = exactSum(x.lo, y.lo);
    Wide sum = exactSum(high.hi, high.lo + low.hi);
    sum = exactSum(sum.hi, sum.lo + low.lo);
    return sum;
}

Wide minus(Wide x) {
    return {-x.hi, -x.lo};
}

// x times a whole number of at most 53 bits.
Wide times(Wide x, double whole) {
    const Wide product = exactProduct(x.hi, whole);
    return exactSum(product.hi, product.lo + x.lo * whole);
}

// x over a whole number of at most 53 bits: the quotient's first part, then the remainder's.
Wide over(Wide x, double whole) {
    const double first = x.hi / whole;
    const Wide back = exactProduct(first, whole);
    const double remainder = ((x.hi - back.hi) - back.lo) + x.lo;
    return exactSum(first, remainder / whole);
}

// The least-squares line of z(1..N) against the positions 1..N, as the terms of its residuals.
// The fit takes the deviations d(j) = z(j) - z(1), exact in 106 bits, so that its error scales with
// the values' spread, not with their distance from 0. With the positions as c(k) = 2k - N - 1,
// which sum to 0, the residual at k is d(k) - S / N - c(k) P / Q, where S = sum d(j),
// P = sum c(j) d(j) and Q = sum c(j)^2 = N (N^2 - 1) / 3: the slope is 2 P / Q and the line
// passes through the means. c(k) and Q are whole numbers, exact in a double for any N here.
struct LineTerms {
    double origin;           // z(1)
    double count;            // N
    Wide mean;               // S / N
    Wide perPosition;        // P / Q
    double positionSquares;  // Q
    double spread;           // the largest |d(j)|

    static double centred(double count, std::size_t k) {
        return 2 * static_cast<double>(k) - count - 1;
    }
    Wide deviation(const InUnits& z, std::size_t k) const { return exactSum(z[k - 1], -origin); }
    // z(k) less the line at k, rounded once.
    double residual(const InUnits& z, std::size_t k) const {
        const Wide fitted = plus(mean, times(perPosition, centred(count, k)));
        const Wide difference = plus(deviation(z, k), minus(fitted));
        return difference.hi + difference.lo;
    }
};

LineTerms lineTerms(const InUnits& z) {
    LineTerms line{};
    line.origin = z[0];
    line.count = static_cast<double>(z.size());
    line.positionSquares = line.count * (line.count * line.count - 1) / 3;
    Wide s;
    Wide p;
    for (std::size_t k = 1; k <= z.size(); ++k) {
        const Wide d = line.deviation(z, k);
        s = plus(s, d);
        p = plus(p, times(d, LineTerms::centred(line.count, k)));
        line.spread = std::max(line.spread, std::fabs(d.hi));
    }
    line.mean = over(s, line.count);
    line.perPosition = over(p, line.positionSquares);
    return line;
}

// How far from 0 the residual at k (computed as residual) may lie when the values, as typed, lie
// exactly on a line. Typing rounds value j by at most h(j) = u |z(j)| (u = 2^-53), or by half the
// least subnormal, and the fit carries that into the residual at k as sum_j |I(k, j) - H(k, j)|
// h(j), where H(k, j) = 1/N + c(k) c(j) / Q is the fit's hat matrix. On top come the residual's own
// rounding (u of it) and the error of the fit in 106 bits, a few N^2 units of 2^-106 of the spread,
// which only counts where the typing's share is 0 (two values always lie on their line). The bound
// is computed with a margin for its own rounding.
double roundingBound(const InUnits& z, const LineTerms& line, std::size_t k, double residual) {
    constexpr double u = std::numeric_limits<double>::epsilon() / 2;
    // Half the least subnormal, in the unit, plus what scaling into the unit may have rounded.
    const double leastInUnit = std::ldexp(1.0, -1074 - std::min(z.unit.exponent, 0));
    const double ck = LineTerms::centred(line.count, k);
    double typing = 0;
    for (std::size_t j = 1; j <= z.size(); ++j) {
        const double hat =
            1 / line.count + ck * LineTerms::centred(line.count, j) / line.positionSquares;
        const double weight = std::fabs((j == k ? 1 : 0) - hat);
        typing += weight * (u * std::fabs(z[j - 1]) + leastInUnit);
    }
    const double own = 2 * u * std::fabs(residual);
    const double fit =
        0x1p-90 * line.count * line.count * line.spread + 64 * line.count * leastInUnit;
    return (typing + own + fit) * (1 + 0x1p-40);
}

// Adds a tie group of t values to stx.
double withTieGroup(double stx, double t) {
    return t >= 2 ? (stx + std::pow(t, 3)) - t : stx;
}

// The ranking by counting, for values that hold NaN: scratch[i].value is i's low rank.
double rankByComparison(Values x, std::span<double> ranks, std::span<RankItem> scratch) {
    const std::size_t count = x.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::int64_t low = 1;
        for (std::size_t j = 0; j < count; ++j) {
            low += x[j] < x[i] ? 1 : 0;
        }
        scratch[i] = {static_cast<double>(low), static_cast<std::int64_t>(i)};
    }
    double stx = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::int64_t ties = 0;
        bool firstOfGroup = true;
        for (std::size_t j = 0; j < count; ++j) {
            if (scratch[j].value == scratch[i].value) {
                ++ties;
                firstOfGroup = firstOfGroup && j >= i;
            }
        }
        const double t = static_cast<double>(ties);
        ranks[i] = scratch[i].value + (t - 1) / 2;
        if (firstOfGroup) {
            stx = withTieGroup(stx, t);
        }
    }
    return stx;
}

}  // namespace

Unit unitOf(Values x) {
    double largest = 0;
    for (const double value : x) {
        if (std::isfinite(value)) {
            largest = std::max(largest, std::fabs(value));
        }
    }
    Unit unit;
    if (largest != 0 && (largest < 0x1p-255 || largest > 0x1p255)) {
        std::frexp(largest, &unit.exponent);
    }
    return unit;
}

double sumOver(Values x, double divisor) {
    const double sum = sumOf(x);
    if (std::isfinite(sum)) {
        return sum / divisor;
    }
    const InUnits scaled = inOwnUnits(x);
    return scaled.unit.fromUnit(sumOf(scaled) / divisor);
}

double mean(Values x) {
    if (!x.empty() && !hasSpread(x)) {
        return x[0];
    }
    return sumOver(x, static_cast<double>(x.size()));
}

double centredSquares(Values x, double centre) {
    return squaresAbout(x, centre);
}

double standardDeviation(Values x, double divisor) {
    const double squares = centredSquares(x, mean(x));
    if (squaresInRange(squares) || !hasSpread(x)) {
        return std::sqrt(squares / divisor);
    }
    const InUnits scaled = inOwnUnits(x);
    const double scaledMean = sumOf(scaled) / static_cast<double>(x.size());
    return scaled.unit.fromUnit(std::sqrt(squaresAbout(scaled, scaledMean) / divisor));
}

bool hasSpread(Values x) {
    for (std::size_t i = 1; i < x.size(); ++i) {
        if (x[i] != x[0]) {
            return true;
        }
    }
    return false;
}

double pearson(Values x, Values y) {
    if (x.size() < 2 || !hasSpread(x) || !hasSpread(y)) {
        return notANumber;
    }
    CentredSums sums = centredSums(x, y);
    if (!squaresInRange(sums.xx) || !squaresInRange(sums.yy)) {
        sums = centredSums(inOwnUnits(x), inOwnUnits(y));
    }
    return correlationFromSums(sums.xy, sums.xx, sums.yy);
}

Centred centre(Values x, std::span<double> storage) {
    Centred centred;
    centred.deviations = storage.first(x.size());
    centred.spread = hasSpread(x);
    if (!centred.spread) {
        return centred;
    }
    centred.squares = deviationsOf(x, storage);
    if (!squaresInRange(centred.squares)) {
        const InUnits scaled = inOwnUnits(x);
        centred.squares = deviationsOf(scaled, storage);
        centred.exponent = scaled.unit.exponent;
    }
    return centred;
}

double pearson(const Centred& x, const Centred& y) {
    if (!x.spread || !y.spread) {
        return notANumber;
    }
    double products = 0;
    for (std::size_t i = 0; i < x.deviations.size(); ++i) {
        products += x.deviations[i] * y.deviations[i];
    }
    return correlationFromSums(products, x.squares, y.squares);
}

void laggedProducts(Values x, Values y, std::int64_t firstLag, std::size_t count, double* sums) {
    constexpr auto group = static_cast<std::int64_t>(lagGroup);
    const auto n = static_cast<std::int64_t>(x.size());
    const std::int64_t lastLag = firstLag + group - 1;
    // Lag L pairs x[s] with y[s + L] for s in [max(0, -L), min(n, n - L)): the group's lags all
    // hold their pairs on [wholeBegin, wholeEnd), and some of them on [begin, end).
    const std::int64_t begin = std::max<std::int64_t>(0, -lastLag);
    const std::int64_t end = std::min(n, n - firstLag);
    const std::int64_t wholeBegin = std::min(std::max<std::int64_t>(0, -firstLag), end);
    const std::int64_t wholeEnd = std::max(wholeBegin, std::min(n, n - lastLag));
    std::array<double, lagGroup> s{};
    const auto some = [&](std::int64_t at) {
        const double d = x[static_cast<std::size_t>(at)];
        for (std::int64_t g = 0; g < group; ++g) {
            const std::int64_t partner = at + firstLag + g;
            if (partner >= 0 && partner < n) {
                s[static_cast<std::size_t>(g)] += d * y[static_cast<std::size_t>(partner)];
            }
        }
    };
    for (std::int64_t at = begin; at < wholeBegin; ++at) {
        some(at);
    }
    for (std::int64_t at = wholeBegin; at < wholeEnd; ++at) {
        const double d = x[static_cast<std::size_t>(at)];
        const double* partner = y.data() + (at + firstLag);
        for (std::size_t g = 0; g < lagGroup; ++g) {
            s[g] += d * partner[g];
        }
    }
    for (std::int64_t at = wholeEnd; at < end; ++at) {
        some(at);
    }
    std::copy_n(s.begin(), count, sums);
}

double pearsonFromSum(Values x, double sum, const Centred& y, std::span<double> storage) {
    const std::size_t count = x.size();
    if (count < 2 || !y.spread) {
        return notANumber;
    }
    const double m = sum / static_cast<double>(count);
    double squares = 0;
    double products = 0;
    bool spread = false;
    for (std::size_t i = 0; i < count; ++i) {
        const double deviation = x[i] - m;
        squares += deviation * deviation;
        products += deviation * y.deviations[i];
        spread = spread | (x[i] != x[0]);
    }
    if (!spread) {
        return notANumber;
    }
    if (!squaresInRange(squares)) {
        return pearson(centre(x, storage), y);
    }
    return correlationFromSums(products, squares, y.squares);
}

double midRanks(Values x, std::span<double> ranks, std::span<RankItem> scratch) {
    if (std::any_of(x.begin(), x.end(), [](double value) { return std::isnan(value); })) {
        return rankByComparison(x, ranks, scratch);
    }
    const std::span<RankItem> order = scratch.first(x.size());
    sortedOrder(x, order);
    return windowMidRanks(order, 0, ranks);
}

void sortedOrder(Values x, std::span<RankItem> order) {
    for (std::size_t i = 0; i < x.size(); ++i) {
        order[i] = {x[i], static_cast<std::int64_t>(i)};
    }
    // Index order breaks ties between equal values, so the sort is deterministic.
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(x.size()),
              [](const RankItem& a, const RankItem& b) {
                  return a.value < b.value || (a.value == b.value && a.index < b.index);
              });
}

double windowMidRanks(std::span<const RankItem> order, std::size_t first, std::span<double> ranks) {
    const auto low = static_cast<std::int64_t>(first);
    const auto high = low + static_cast<std::int64_t>(ranks.size());
    const auto inWindow = [&](const RankItem& item) {
        return item.index >= low && item.index < high;
    };
    // A group of t equal values at sorted positions p..p+t-1 (1-based) of the window shares the
    // rank p + (t-1)/2. Equal values stand together in order, whichever of them the window holds.
    double stx = 0;
    std::size_t placed = 0;
    std::size_t start = 0;
    while (start < order.size()) {
        if (!inWindow(order[start])) {
            ++start;
            continue;
        }
        std::size_t end = start + 1;
        std::size_t ties = 1;
        while (end < order.size() && order[end].value == order[start].value) {
            ties += inWindow(order[end]) ? 1 : 0;
            ++end;
        }
        const double t = static_cast<double>(ties);
        const double rank = static_cast<double>(placed + 1) + (t - 1) / 2;
        for (std::size_t p = start; p < end; ++p) {
            if (inWindow(order[p])) {
                ranks[static_cast<std::size_t>(order[p].index - low)] = rank;
            }
        }
        stx = withTieGroup(stx, t);
        placed += ties;
        start = end;
    }
    return stx;
}

double spearmanFromRanks(Values ranksX, double stxX, Values ranksY, double stxY) {
    double d = 0;
    for (std::size_t i = 0; i < ranksX.size(); ++i) {
        const double difference = ranksX[i] - ranksY[i];
        d += difference * difference;
    }
    const SpearmanTerms terms(ranksX.size());
    return SpearmanTerms::rho(d, terms.spread(stxX), terms.spread(stxY));
}

SpearmanTerms::SpearmanTerms(std::size_t n) {
    const double size = static_cast<double>(n);
    cubeLessN_ = std::pow(size, 3) - size;
}

double autocorrelation(Values x, std::int64_t lag) {
    if (lag < 0 || !hasSpread(x)) {
        return notANumber;
    }
    const LagRatio plain = lagRatio(x, lag);
    return squaresInRange(plain.squares) ? plain.r : lagRatio(inOwnUnits(x), lag).r;
}

Line leastSquaresLine(Values y) {
    const LineInUnit fit = lineInUnit(y);
    return {fit.unit.fromUnit(fit.line.slope), fit.unit.fromUnit(fit.line.intercept)};
}

void leastSquaresResiduals(Values y, std::span<double> residuals) {
    const std::size_t count = y.size();
    const bool finite = std::all_of(y.begin(), y.end(), [](double v) { return std::isfinite(v); });
    if (count < 2 || !finite) {
        std::fill_n(residuals.begin(), count, notANumber);
        return;
    }
    if (!hasSpread(y)) {
        std::fill_n(residuals.begin(), count, 0.0);
        return;
    }
    // In the values' own unit, where they lie within (-1, 1): no sum or product below overflows,
    // and scaling back is exact wherever the residual is representable.
    const InUnits z = inOwnUnits(y);
    const LineTerms line = lineTerms(z);
    // Decided before any residual is written, since residuals may be y's own storage.
    bool exactFit = true;
    for (std::size_t k = 1; k <= count && exactFit; ++k) {
        const double residual = line.residual(z, k);
        exactFit = std::fabs(residual) <= roundingBound(z, line, k, residual);
    }
    for (std::size_t k = 1; k <= count; ++k) {
        residuals[k - 1] = exactFit ? 0 : z.unit.fromUnit(line.residual(z, k));
    }
}

}  // namespace statistics
