#include "bootstrap/descriptives_run.h"

#include "core/module1.h"
#include "shell/run_helper.h"
#include "shell/stats.h"
#include "shell/warning.h"

namespace Module1 {

void descriptives(const bootstrap::DescriptivesOptions& options) {
    loadinfo();
    loadphases();
    // Only the whole series needs two values; a smaller phase is reported like any other.
    if (phasen[0] < 2) {
        warning::notice("Not enough data to analyze.");
        return;
    }
    // The goal counts R for every block, whether or not the means are drawn.
    const Integer resamples = bootstrap::detail::clampedResamples(options.resamples);
    RunHelper progress("Running Bootstrapped Means", (numphases + 1) * resamples,
                       UpdateRule::EveryTenth);
    const bootstrap::DescriptivesResult result = bootstrap::runDescriptives(options, progress);
    if (!result.completed) {
        return;
    }
    appendReport(result.report);
    progress.close();
}

DescriptivesRun& descriptivesRun() {
    static DescriptivesRun run = descriptives;
    return run;
}

}  // namespace Module1
