#include "crosslag/crosslag_run.h"

#include "shell/run_helper.h"
#include "shell/stats.h"

namespace Module1 {

// prog shows from the start of the run until the report is appended; a cancel closes it at once
// and leaves the output window as it was.
void crosscorr(const crosslag::CrossLagOptions& options) {
    RunHelper progress(QStringLiteral("Running Simulation Models"), options.numSimulations,
                       UpdateRule::EveryHundredth);
    const crosslag::CrossLagResult result = crosslag::runCrossLag(options, progress);
    if (!result.completed) {
        return;
    }
    appendReport(crosslag::crossLagReport(options, result));
    progress.close();
}

CrossLagRun& crossLagRun() {
    static CrossLagRun run = crosscorr;
    return run;
}

}  // namespace Module1
