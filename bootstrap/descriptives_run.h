#pragma once
// The descriptives analysis as its dialog starts it: reloads the series, refuses too little data,
// shows the progress window, and appends the report unless the user cancelled.

#include "bootstrap/descriptives.h"

namespace Module1 {

void descriptives(const bootstrap::DescriptivesOptions& options);

// The run the dialog starts: descriptives. Tests of the dialog put a recorder in its place.
using DescriptivesRun = void (*)(const bootstrap::DescriptivesOptions&);
DescriptivesRun& descriptivesRun();

}  // namespace Module1
