#pragma once
// The cross-lag analysis as its dialog starts it: shows the progress window, runs the engine with
// the dialog's choices, and appends the report unless the user cancelled.

#include "crosslag/crosslag_analysis.h"

namespace Module1 {

void crosscorr(const crosslag::CrossLagOptions& options);

// The run the dialog's OK starts: crosscorr. Tests of the dialog put a recorder in its place.
using CrossLagRun = void (*)(const crosslag::CrossLagOptions&);
CrossLagRun& crossLagRun();

}  // namespace Module1
