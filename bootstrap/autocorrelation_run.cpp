/*
 * Runs the analysis with the dialog's options. The store is reloaded, the chosen series option is
 * applied to v, the data size is checked, and the engine runs under a RunHelper. Its report is
 * appended only when the run completes. fitOLSmodel and RemoveLevel must rewrite v before
 * runAutocorrelation reads it.
 */
#include "bootstrap/autocorrelation_run.h"

#include "bootstrap/autocorrelation_series.h"
#include "core/module1.h"
#include "shell/run_helper.h"
#include "shell/seams.h"
#include "shell/stats.h"
#include "shell/warning.h"

namespace Module1 {

namespace {

const QString notTwoPhasesMessage =
    "There are more or less than 2 phases in this data set. Therefore, the program did NOT remove "
    "the phase effects before calculating the autocorrelation coefficients.";
const QString emptyPhaseMessage = "The phase effect cannot be removed: a phase has no values.";

}  // namespace

void autocorrelation(const bootstrap::AutocorrelationOptions& options) {
    using bootstrap::AutocorrelationSeries;
    loadinfo();
    loadphases();
    if (options.series == AutocorrelationSeries::olsResiduals) {
        appendReport(fitOLSmodel());
    }
    // A failed removal only shows a message. The run goes on over the unchanged series.
    if (options.series == AutocorrelationSeries::phaseEffectRemoved) {
        // Parented to no window: the dialog that started the run is disabled meanwhile.
        switch (RemoveLevel()) {
            case LevelRemoval::notTwoPhases:
                seams::plainMessage(nullptr, notTwoPhasesMessage);
                break;
            case LevelRemoval::emptyPhase:
                seams::plainMessage(nullptr, emptyPhaseMessage);
                break;
            case LevelRemoval::removed:
                break;
        }
    }
    // phasen[0] is the all-data size. With fewer than 3 values nothing runs, but an OLS listing
    // already appended stays.
    if (phasen[0] < 3) {
        warning::notice("Not enough data to run these analyses.");
        return;
    }
    RunHelper progress("Running Bootstrapped Autocorrelations",
                       (numphases + 1) * options.bootstraps, UpdateRule::EveryTenth);
    const bootstrap::AutocorrelationResult result =
        bootstrap::runAutocorrelation(options, progress);
    // A cancelled run appends nothing and leaves phaseromved as RemoveLevel set it.
    if (!result.completed) {
        return;
    }
    appendReport(bootstrap::autocorrelationReport(result));
    phaseromved = false;
    loadinfo();
    progress.close();
}

AutocorrelationRun& autocorrelationRun() {
    // A replaceable function pointer, set to autocorrelation once. The dialog calls through it.
    static AutocorrelationRun run = autocorrelation;
    return run;
}

}  // namespace Module1
