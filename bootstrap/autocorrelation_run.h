#pragma once
// The bootstrapped autocorrelation as the dialog's OK starts it: reloads the series, applies the
// chosen series option, refuses too little data, runs under the progress window and appends the
// report unless the user cancelled.

#include "bootstrap/autocorrelation.h"

namespace Module1 {

void autocorrelation(const bootstrap::AutocorrelationOptions& options);

// The run the dialog starts: autocorrelation. Tests of the dialog put a recorder in its place.
using AutocorrelationRun = void (*)(const bootstrap::AutocorrelationOptions&);
AutocorrelationRun& autocorrelationRun();

}  // namespace Module1
