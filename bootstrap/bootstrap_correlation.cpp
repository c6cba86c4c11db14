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
    : kind_(kind), size_(var1.size()) {
    requirePrecondition(var1.size() == var2.size() && size_ >= 2 && size_ <= maxPairs,
                        "a resampled correlation needs 2 to 199 pairs");
    std::copy(var1.begin(), var1.end(), var1_.begin());
    if (kind_ == CorrelationKind::Pearson) {
        var2Centred_ = statistics::centre(var2, var2Deviations_);
    } else {
        std::array<statistics::RankItem, maxPairs> scratch;
        var2Stx_ = statistics::midRanks(var2, std::span(var2Ranks_).first(size_), scratch);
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

double CorrelationResampler::statistic(std::span<const std::int32_t> draws) const {
    return kind_ == CorrelationKind::Pearson ? pearsonOf(draws) : spearmanOf(draws);
}

double CorrelationResampler::pearsonOf(std::span<const std::int32_t> draws) const {
    std::array<double, maxPairs> resample;
    std::array<double, maxPairs> deviations;
    for (std::size_t k = 0; k < size_; ++k) {
        resample[k] = var1_[static_cast<std::size_t>(draws[k])];
    }
    const statistics::Centred centred =
        statistics::centre(std::span(resample).first(size_), deviations);
    return statistics::pearson(centred, var2Centred_);
}

double CorrelationResampler::resampleRanks(std::span<const std::int32_t> draws,
                                           std::span<double> ranks) const {
    // A value drawn c times after `below` smaller draws holds the sorted places below + 1 to
    // below + c, whose mean is its mid-rank; the groups in ascending order add their tie terms as
    // a sorting ranker does.
    std::array<std::int32_t, maxPairs> counts;
    std::fill(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(groups_), 0);
    for (const std::int32_t draw : draws) {
        ++counts[static_cast<std::size_t>(var1Group_[static_cast<std::size_t>(draw)])];
    }
    std::array<double, maxPairs> groupRank;
    double stx = 0;
    std::int32_t below = 0;
    for (std::size_t g = 0; g < groups_; ++g) {
        const std::int32_t count = counts[g];
        const double ties = count;
        groupRank[g] = static_cast<double>(below + 1) + (ties - 1) / 2;
        if (count >= 2) {
            stx = (stx + ties * ties * ties) - ties;
        }
        below += count;
    }
    for (std::size_t k = 0; k < draws.size(); ++k) {
        ranks[k] =
            groupRank[static_cast<std::size_t>(var1Group_[static_cast<std::size_t>(draws[k])])];
    }
    return stx;
}

double CorrelationResampler::spearmanOf(std::span<const std::int32_t> draws) const {
    std::array<double, maxPairs> ranks;
    const double stx = resampleRanks(draws, ranks);
    return statistics::spearmanFromRanks(std::span(ranks).first(size_), stx,
                                         std::span(var2Ranks_).first(size_), var2Stx_);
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
