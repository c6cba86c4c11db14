/*
 * Shares one path between the bootstrapped Pearson r and Spearman rho. runCorrelation loads the
 * pairs, refuses fewer than two, runs the engine under a RunHelper, and appends the report only
 * for a completed run. The RunHelper's title and update rule depend on the kind. correlationRun
 * hands out a per-kind function pointer, set once, which callers may replace.
 */
#include "bootstrap/bootstrap_correlation_runs.h"

#include "shell/run_helper.h"
#include "shell/stats.h"
#include "shell/warning.h"

namespace Module1 {

namespace {

using bootstrap::CorrelationKind;

void runCorrelation(CorrelationKind kind, Integer iterations) {
    loadvectors();
    // n is the number of complete pairs loadvectors left. The engine's precondition needs at least
    // 2.
    if (n < 2) {
        warning::notice("Not enough data to run these analyses.");
        return;
    }
    const bool pearson = kind == CorrelationKind::Pearson;
    RunHelper progress(pearson ? QStringLiteral("Running Bootstrapped Pearson-r")
                               : QStringLiteral("Running Bootstrapped Spearman Rho"),
                       iterations,
                       pearson ? UpdateRule::EveryIteration : UpdateRule::EveryTenthAndLast);
    const bootstrap::CorrelationResult result =
        bootstrap::runBootstrapCorrelation(kind, iterations, progress);
    // A cancelled run appends nothing and skips close.
    if (!result.completed) {
        return;
    }
    appendReport(bootstrap::correlationReport(kind, result));
    progress.close();
}

}  // namespace

void runpearson(Integer iterations) {
    runCorrelation(CorrelationKind::Pearson, iterations);
}

void spearmanrho(Integer iterations) {
    runCorrelation(CorrelationKind::Spearman, iterations);
}

CorrelationRun& correlationRun(CorrelationKind kind) {
    static CorrelationRun pearson = runpearson;
    static CorrelationRun spearman = spearmanrho;
    return kind == CorrelationKind::Pearson ? pearson : spearman;
}

}  // namespace Module1
