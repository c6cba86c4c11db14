#pragma once
// The bootstrapped Pearson r and Spearman rho as their dialogs start them: each reloads the pairs,
// refuses fewer than two, shows the progress window, runs the engine and appends its report unless
// the user cancelled.

#include "bootstrap/bootstrap_correlation.h"

namespace Module1 {

// The count is the dialog's "Number of Iterations:", read once when OK was pressed.
void runpearson(Integer iterations);
void spearmanrho(Integer iterations);

// The run a correlation dialog's OK starts; tests of the dialogs put recorders in its place.
using CorrelationRun = void (*)(Integer iterations);
CorrelationRun& correlationRun(bootstrap::CorrelationKind kind);

}  // namespace Module1
