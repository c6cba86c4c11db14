#include "bootstrap/bootstrap_correlation.h"

#include <algorithm>
#include <numeric>

#include "core/number_text.h"
#include "core/precondition.h"
#include "core/report_frame.h"

namespace bootstrap {

std::string iterationsRefusal(std::string_view text) {
    if (wholeNumberIn(text, 0, static_cast<double>(maxIterations))) {
        return "";
    }
    return "The Number of Iterations must be a whole number from 0 to 10,000,000.";
}

Integer iterationsFromText(std::string_view text) {
    return std::max(toInteger(val(text)), minIterations);
}

CorrelationResampler::CorrelationResampler(CorrelationKind kind, statistics::Values var1,
                                           statistics::Values var2)
    : kind_(kind), size_(var1.size()), terms_(size_) {
    requirePrecondition(var1.size() == var2.size() && size_ >= 2 && size_ <= maxPairs,
                        "a resampled correlation needs 2 to 199 pairs");
    std::copy(var1.begin(), var1.end(), var1_.begin());
    if (kind_ == CorrelationKind::Pearson) {
        var2Centred_ = statistics::centre(var2, var2Deviations_);
    } else {
        std::array<statistics::RankItem, maxPairs> scratch;
        var2Spread_ =
            terms_.spread(statistics::midRanks(var2, std::span(var2Ranks_).first(size_), scratch));
        // Var1's positions in ascending order of value give each value its group; equal values
        // share one.
        std::array<std::int32_t, maxPairs> order;
        std::iota(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(size_), 0);
        std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(size_),
                  [&](std::int32_t a, std::int32_t b) { return var1_[a] < var1_[b]; });
        std::int32_t group = 0;
        for (std::size_t p = 0; p < size_; ++p) {
            if (p > 0 && var1_[order[p]] != var1_[order[p - 1]]) {
                ++group;
            }
            var1Group_[order[p]] = group;
        }
        groups_ = static_cast<std::size_t>(group) + 1;
    }
    // The observed statistic is the resample that draws every pair once, in place: computed by the
    // same kernel in the same order, so a resample equal to the data ties with it exactly.
    std::array<std::int32_t, maxPairs> inPlace;
    std::iota(inPlace.begin(), inPlace.begin() + static_cast<std::ptrdiff_t>(size_), 0);
    observed_ = statistic(std::span(inPlace).first(size_));
}

double CorrelationResampler::pearsonOf(statistics::Values resample, double sum) const {
    std::array<double, maxPairs> deviations;
    return statistics::pearsonFromSum(resample, sum, var2Centred_, deviations);
}

double CorrelationResampler::spearmanOf(const std::array<std::int32_t, maxPairs>& groupOf,
                                        const std::array<std::int32_t, maxPairs>& counts) const {
    // A value drawn c times after `below` smaller draws holds the sorted places below + 1 to
    // below + c, whose mean is its mid-rank; the groups in ascending order add their tie terms as
    // a sorting ranker does. stx is a sum of whole numbers below 2^53, exact in any type: summed
    // as integers it leaves no chain of floating-point additions to wait on.
    std::array<double, maxPairs> groupRank;
    std::int64_t stx = 0;
    std::int32_t below = 0;
    for (std::size_t g = 0; g < groups_; ++g) {
        const std::int64_t count = counts[g];
        groupRank[g] = static_cast<double>(below + 1) + (static_cast<double>(count) - 1) / 2;
        stx += count * count * count - count;
        below += counts[g];
    }
    // D over the resample's ranks as they are read, in index order.
    double d = 0;
    for (std::size_t k = 0; k < size_; ++k) {
        const double difference = groupRank[static_cast<std::size_t>(groupOf[k])] - var2Ranks_[k];
        d += difference * difference;
    }
    return statistics::SpearmanTerms::rho(d, terms_.spread(static_cast<double>(stx)), var2Spread_);
}

void requireCorrelationRun(Integer iterations, Integer pairs) {
    requirePrecondition(iterations >= minIterations && iterations <= maxIterations,
                        "a resampled correlation runs 100 to 10,000,000 resamples");
    requirePrecondition(pairs >= 2 && pairs <= Module1::maxrows,
                        "a resampled correlation needs 2 to 199 pairs");
}

std::string correlationReport(CorrelationKind kind, const CorrelationResult& result) {
    const bool pearson = kind == CorrelationKind::Pearson;
    const std::string title = pearson ? "Bootstrapped Pearson r" : "Bootstrapped Spearman Rho";
    const std::string label = pearson ? "Pearson r = " : "Rho = ";
    return reportFrame(
        {{{title},
          {"Valid N-Size = " + str(result.validN), "Missing Pairwise = " + str(result.missing),
           "Number of iterations = " + str(result.iterations), "",
           label + str(result.tally.observed) + ", p = " + format(result.tally.p(), ".00##"),
           ""}}});
}

}  // namespace bootstrap
