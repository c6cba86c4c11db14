#pragma once
// Test helpers for the windows: modal questions answered from a script instead of a user.

#include "shell/seams.h"

// While alive, alerts, message boxes and file choosers answer from seams::script().
struct ScriptedUi {
    ScriptedUi() {
        seams::resetScript();
        seams::script().active = true;
    }
    ~ScriptedUi() {
        seams::resetScript();
        seams::setControlKeyOverride({});
    }
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;
};
