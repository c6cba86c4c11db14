/*
 * Turns the dialog's texts into run options, runs the analysis and writes its report.
 * optionsFromTexts converts without checking, and the window calls it only after
 * optionTextsRefusal returns empty. runCrossLag correlates Module1's v1 and v2 over n pairs, then
 * uses blockrun::runReplicates to count how often simulated series reach each observed
 * correlation. lagP turns those counts into p values, which crossLagReport compares against alpha.
 * Module1::simmodelmethod draws one replicate into rr on its own.
 */
#include "crosslag/crosslag_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "core/block_runner.h"
#include "core/module1.h"
#include "core/number_text.h"
#include "core/precondition.h"
#include "core/report_frame.h"
#include "crosslag/correlation_bar.h"

namespace crosslag {

namespace {

constexpr std::string_view openingRule = "_______________________________________";       // 39
constexpr std::string_view headingClosingRule = "_____________________________________";  // 37

// These are runCrossLag's own checks: unlike correlateLags, it refuses a negative K and a negative
// length, and it caps the simulations at maxSimulations.
void requireRunnable(const CrossLagOptions& options) {
    requirePrecondition(options.model.length >= 0 && options.model.length <= maxLength,
                        "a simulated series longer than the series store");
    requirePrecondition(options.model.lags >= 0 && options.model.lags <= maxLags,
                        "a number of lags from 0 to what the run holds");
    requirePrecondition(options.numSimulations <= maxSimulations,
                        "more simulations than a run takes");
}

}  // namespace

std::string optionTextsRefusal(const OptionTexts& texts) {
    const auto finite = [](const std::string& text) { return readsBackAsShown(text); };
    // Each entry pairs whether a field fits with the message refusing it, in the dialog's order,
    // so the loop below reports only the first failing field.
    const std::pair<bool, const char*> checks[] = {
        {wholeNumberIn(texts.length, 0, static_cast<double>(maxLength)),
         "The DV1 N-Size must be a whole number from 0 to 205."},
        {finite(texts.intercept1), "The DV1 Intercept must be a finite number."},
        {finite(texts.slope1), "The DV1 Slope must be a finite number."},
        {finite(texts.autocorr1), "The DV1 Autocorr must be a finite number."},
        {finite(texts.mean1), "The DV1 Mean must be a finite number."},
        {finite(texts.sd1), "The DV1 StDev must be a finite number."},
        {finite(texts.intercept2), "The DV2 Intercept must be a finite number."},
        {finite(texts.slope2), "The DV2 Slope must be a finite number."},
        {finite(texts.autocorr2), "The DV2 Autocorr must be a finite number."},
        {finite(texts.mean2), "The DV2 Mean must be a finite number."},
        {finite(texts.sd2), "The DV2 StDev must be a finite number."},
        // No simulations is a run all the same: every p reads NaN.
        {wholeNumberIn(texts.numSimulations, 0, static_cast<double>(maxSimulations)),
         "The Number of Simulations must be a whole number from 0 to 1,000,000."},
        {finite(texts.lags), "The Number of Lags must be a finite number."},
        // Truncated, as the run reads it, so 149.9 is K = 149.
        {val(texts.lags) < static_cast<double>(maxLags + 1),
         "The Number of Lags must be a number below 150."},
        // A negative K computes no lag at all: the run would report its heading alone as if it had
        // found something.
        {val(texts.lags) >= 0, "The Number of Lags must be a number of 0 or more."},
        {finite(texts.alpha), "The Nominal Alpha must be a finite number."},
    };
    for (const auto& [fits, message] : checks) {
        if (!fits) {
            return message;
        }
    }
    return "";
}

CrossLagOptions optionsFromTexts(const OptionTexts& texts, bool bonferroni, bool spearman) {
    CrossLagOptions options;
    NullModel& model = options.model;
    model.length = toInteger(val(texts.length));
    model.first = {val(texts.mean1), val(texts.sd1), val(texts.autocorr1), val(texts.intercept1),
                   val(texts.slope1)};
    model.second = {val(texts.mean2), val(texts.sd2), val(texts.autocorr2), val(texts.intercept2),
                    val(texts.slope2)};
    model.lags = toInteger(val(texts.lags));
    model.method = spearman ? CorrelationMethod::Spearman : CorrelationMethod::Pearson;
    options.numSimulations = toInteger(val(texts.numSimulations));
    options.alpha = val(texts.alpha);
    // The lags text is kept as typed, so the report shows "5.7" even though K is 5.
    options.lagsText = texts.lags;
    options.bonferroni = bonferroni;
    return options;
}

// For example, 12 exceeding replicates among 4000 with a finite correlation give p = 0.003.
double lagP(const CrossLagResult& result, std::size_t j) {
    const Integer finite = result.tally.finite[j];
    if (!std::isfinite(result.observed.crossr[j]) || finite == 0) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return static_cast<double>(result.tally.exceed[j]) / static_cast<double>(finite);
}

CrossLagResult runCrossLag(const CrossLagOptions& options, RunProgress& progress) {
    requireRunnable(options);
    // n is clamped to 0..maxrows for reading the columns, while validN reports n itself.
    const Integer pairs = std::clamp<Integer>(Module1::n, 0, Module1::maxrows);
    CrossLagResult result;
    result.validN = Module1::n;
    result.observed = laggedCrossCorrelation(Module1::values(Module1::v1, pairs),
                                             Module1::values(Module1::v2, pairs),
                                             options.model.lags, options.model.method);
    // There is one tally slot per lag index, the same 2K + 1 as the observed correlations.
    result.tally = ExceedTally(result.observed.crossr.size());
    // Every replicate block gets the null model and the observed correlations.
    const ReplicateBlock block{options.model, result.observed.crossr};
    // Replicates are numbered from 1 to numSimulations; completed is false when progress asked the
    // run to stop.
    result.completed =
        blockrun::runReplicates(1, options.numSimulations, result.tally, block, progress);
    const std::vector<double>& last = result.tally.lastReplicate;
    // The last replicate fills rr from index 1 onward, and nothing is copied when no replicate
    // ran.
    if (result.tally.replicates > 0) {
        std::copy(last.begin(), last.end(), Module1::rr.begin() + 1);
    }
    return result;
}

std::string crossLagReport(const CrossLagOptions& options, const CrossLagResult& result) {
    ReportBlock block;
    block.titles = {"Cross Correlations", "Simulation Modeling for Significance Testing"};
    if (options.bonferroni) {
        block.titles.emplace_back("Bonferroni Corrected for Multiple Comparisons");
    }
    if (options.model.method == CorrelationMethod::Spearman) {
        block.titles.emplace_back("Non-parametric (Spearman Rho)");
    }
    const Integer lags = options.model.lags;
    // With K = 5 there are 11 lags tested, so a nominal alpha of 0.05 becomes about 0.00455 under
    // Bonferroni.
    const double tested = 2 * static_cast<double>(lags) + 1;
    const double criterion = options.bonferroni ? options.alpha / tested : options.alpha;
    block.body = {
        "Number of simulation models = " + str(options.numSimulations),
        "Number of lags to display = " + options.lagsText,
        "Valid pairwise N = " + str(result.validN),
        "Alpha = " + str(criterion),
        "Var1 leading Var2",
        "",
    };
    const std::vector<double>& crossr = result.observed.crossr;
    for (std::size_t j = 0; j < crossr.size(); ++j) {
        const double r = crossr[j];
        // The range test is written negated so that NaN, for which both comparisons are false, is
        // skipped too.
        if (!(r > -1.0001 && r < 1.0001)) {
            continue;
        }
        const Integer lag = result.observed.lagof[j];
        const double p = lagP(result, j);
        const std::string bar =
            criterion > p ? Module1::corrtograph2(r, lag) : Module1::corrtograph(r, lag);
        block.body.push_back(
            "LAG:" + (lag == 0 ? std::string("0  ") : format(static_cast<double>(lag), "+00")) +
            " r=" + format(r, "+0.00") + "  p= " + format(p, "0.000") + bar);
    }
    return reportFrame({block}, {openingRule, headingClosingRule, std::nullopt});
}

}  // namespace crosslag

namespace Module1 {

void simmodelmethod(const crosslag::NullModel& model) {
    // These checks repeat runCrossLag's bounds on length and K, since this entry does not pass
    // through requireRunnable; a negative K gives an empty span.
    requirePrecondition(model.length >= 0 && model.length <= crosslag::maxLength,
                        "a simulated series longer than the series store");
    requirePrecondition(model.lags <= crosslag::maxLags, "more lags than rr holds");
    const auto work = std::make_unique<crosslag::ReplicateWork>();
    GlobalUniform uniform;
    // rr is written from index 1, leaving rr(0) as it was.
    crosslag::replicate(model, uniform, *work,
                        std::span(rr).subspan(1, crosslag::lagCount(model.lags)));
}

}  // namespace Module1
