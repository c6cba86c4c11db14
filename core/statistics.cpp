#include "core/statistics.h"

#include <algorithm>
#include <bit>

#include "core/precondition.h"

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

// A whole number of units of 2^-1074, the least subnormal, in two's complement digits of 32 bits:
// every double is one exactly, and so is every sum of doubles times whole numbers that the line fit
// below forms (at most 2^45 times the largest double).
class ExactNumber {
  public:
    ExactNumber() = default;

    explicit ExactNumber(double value) {
        if (value == 0) {
            return;
        }
        int exponent = 0;
        std::frexp(value, &exponent);
        // The value is a whole number of 53 bits or fewer times 2^lowest.
        const int lowest = std::max(exponent - 53, -1074);
        const auto whole = static_cast<std::int64_t>(std::ldexp(value, -lowest));
        const int position = lowest + 1074;
        const auto shift = static_cast<unsigned>(position % digitBits);
        const auto first = static_cast<std::size_t>(position / digitBits);
        const std::uint64_t magnitude = whole < 0 ? -static_cast<std::uint64_t>(whole) : whole;
        const std::uint64_t low = (magnitude & digitMask) << shift;    // below 2^63
        const std::uint64_t high = (magnitude >> digitBits) << shift;  // below 2^52
        const std::int64_t sign = whole < 0 ? -1 : 1;
        digits_[first] = sign * static_cast<std::int64_t>(low & digitMask);
        digits_[first + 1] =
            sign * static_cast<std::int64_t>((low >> digitBits) + (high & digitMask));
        digits_[first + 2] = sign * static_cast<std::int64_t>(high >> digitBits);
        carry();
    }

    ExactNumber& operator+=(const ExactNumber& other) {
        for (std::size_t i = 0; i < digitCount; ++i) {
            digits_[i] += other.digits_[i];
        }
        carry();
        return *this;
    }

    // This times whole, |whole| < 2^31: a digit times it, plus the carry, stays below 2^63.
    ExactNumber times(std::int64_t whole) const {
        ExactNumber product;
        std::int64_t carried = 0;
        for (std::size_t i = 0; i + 1 < digitCount; ++i) {
            const std::int64_t digit = digits_[i] * whole + carried;
            product.digits_[i] = digit & digitMask;
            carried = digit >> digitBits;
        }
        product.digits_[digitCount - 1] = digits_[digitCount - 1] * whole + carried;
        return product;
    }

    // This over divisor (a whole number of at most 53 bits) times 2^scale, within a unit or so in
    // the last place: the number rounded once to 53 bits, then divided. Exactly 0 when this is 0.
    double over(double divisor, int scale) const {
        if (digits_[digitCount - 1] < 0) {
            return -times(-1).over(divisor, scale);
        }
        std::size_t top = digitCount;
        while (top > 0 && digits_[top - 1] == 0) {
            --top;
        }
        if (top == 0) {
            return 0;
        }
        // The leading 64 bits, then whether any bit below them is set, kept in the last bit so
        // that the conversion to double rounds as the whole number would.
        const std::size_t leading = top - 1;
        std::uint64_t bits = digitAt(leading) << digitBits | digitAt(leading - 1);
        const auto zeros = static_cast<unsigned>(std::countl_zero(bits));
        std::uint64_t below = digitAt(leading - 2);
        if (zeros > 0) {
            bits = bits << zeros | below >> (digitBits - zeros);
            below &= (std::uint64_t{1} << (digitBits - zeros)) - 1;
        }
        bool sticky = below != 0;
        for (std::size_t i = 3; i <= leading && !sticky; ++i) {
            sticky = digits_[leading - i] != 0;
        }
        const int position =
            static_cast<int>(digitBits * leading) - static_cast<int>(digitBits + zeros) - 1074;
        return std::ldexp(static_cast<double>(bits | (sticky ? 1 : 0)) / divisor, position + scale);
    }

  private:
    static constexpr int digitBits = 32;
    static constexpr std::int64_t digitMask = (std::int64_t{1} << digitBits) - 1;
    // From 2^-1074 to beyond 2^1100, with the top digit's sign.
    static constexpr std::size_t digitCount = 68;

    // The digit at index, 0 below the first; index may have wrapped below 0.
    std::uint64_t digitAt(std::size_t index) const {
        return index < digitCount ? static_cast<std::uint64_t>(digits_[index]) : 0;
    }

    // Brings every digit but the top one into [0, 2^32), carrying up.
    void carry() {
        for (std::size_t i = 0; i + 1 < digitCount; ++i) {
            const std::int64_t carried = digits_[i] >> digitBits;
            digits_[i] &= digitMask;
            digits_[i + 1] += carried;
        }
    }

    std::array<std::int64_t, digitCount> digits_{};
};

// The least-squares residuals of y(1..N) against the positions 1..N, each formed exactly before
// one division. With the positions as c(k) = 2k - N - 1, which sum to 0, and Q = sum c(j)^2 =
// N (N^2 - 1) / 3, the residual at k is y(k) - S / N - c(k) P / Q, S = sum y(j),
// P = sum c(j) y(j): N Q times it is the whole combination N Q y(k) - Q S - N c(k) P of the
// values, exact here for blocks of up to maxResidualCount values.
constexpr std::size_t maxResidualCount = 1024;

class ExactResiduals {
  public:
    explicit ExactResiduals(Values y)
        : count_(static_cast<std::int64_t>(y.size())),
          positionSquares_(count_ * (count_ * count_ - 1) / 3) {
        ExactNumber sum;
        ExactNumber products;
        for (std::size_t k = 1; k <= y.size(); ++k) {
            const ExactNumber value(y[k - 1]);
            sum += value;
            products += value.times(centred(k));
        }
        lessSum_ = sum.times(-positionSquares_);
        lessProducts_ = products.times(-count_);
    }

    std::int64_t count() const { return count_; }
    double positionSquares() const { return static_cast<double>(positionSquares_); }

    std::int64_t centred(std::size_t k) const {
        return 2 * static_cast<std::int64_t>(k) - count_ - 1;
    }

    // The residual at k, whose value is y(k), times 2^scale.
    double residual(std::size_t k, double value, int scale) const {
        ExactNumber numerator = ExactNumber(value).times(count_).times(positionSquares_);
        numerator += lessSum_;
        numerator += lessProducts_.times(centred(k));
        return numerator.over(static_cast<double>(count_ * positionSquares_), scale);
    }

  private:
    std::int64_t count_;
    std::int64_t positionSquares_;  // Q
    ExactNumber lessSum_;           // -Q S
    ExactNumber lessProducts_;      // -N P
};

// How far from 0 the residual at k (in the unit of z) may lie when the values, as typed, lie
// exactly on a line. Typing rounds value j by at most h(j) = u |z(j)| (u = 2^-53), or by half the
// least subnormal, and the fit carries that into the residual at k as sum_j |I(k, j) - H(k, j)|
// h(j), where H(k, j) = 1/N + c(k) c(j) / Q is the fit's hat matrix. On top comes the residual's
// own rounding. The bound is computed with a margin for its own rounding.
double roundingBound(const InUnits& z, const ExactResiduals& line, std::size_t k, double residual) {
    constexpr double u = std::numeric_limits<double>::epsilon() / 2;
    // Half the least subnormal, in the unit, plus what scaling into the unit may have rounded.
    const double leastInUnit = std::ldexp(1.0, -1074 - std::min(z.unit.exponent, 0));
    const auto count = static_cast<double>(line.count());
    const auto ck = static_cast<double>(line.centred(k));
    double typing = 0;
    for (std::size_t j = 1; j <= z.size(); ++j) {
        const double hat =
            1 / count + ck * static_cast<double>(line.centred(j)) / line.positionSquares();
        const double weight = std::fabs((j == k ? 1 : 0) - hat);
        typing += weight * (u * std::fabs(z[j - 1]) + leastInUnit);
    }
    const double own = 2 * u * std::fabs(residual);
    return (typing + own) * (1 + 0x1p-40);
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
    requirePrecondition(count <= maxResidualCount, "an OLS block of at most 1024 values");
    const ExactResiduals line(y);
    // The decision is taken in the values' own unit, where they lie within (-1, 1) and no sum
    // of the bound overflows. It comes before any residual is written, since residuals may be
    // y's own storage; residual k reads only y(k).
    const InUnits z = inOwnUnits(y);
    bool exactFit = true;
    for (std::size_t k = 1; k <= count && exactFit; ++k) {
        const double residual = line.residual(k, y[k - 1], -z.unit.exponent);
        exactFit = std::fabs(residual) <= roundingBound(z, line, k, residual);
    }
    for (std::size_t k = 1; k <= count; ++k) {
        residuals[k - 1] = exactFit ? 0 : line.residual(k, y[k - 1], 0);
    }
}

}  // namespace statistics
