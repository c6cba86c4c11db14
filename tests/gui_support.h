#pragma once
// Test helpers for the windows: modal questions answered from a script instead of a user, timers
// driven instead of waited for.

#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>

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

// Fires a running timer now, through its own timeout signal, as if its interval had passed; a
// timer that is not running (a single shot that fired already) is left alone.
inline void fireTimer(QTimer* timer) {
    if (timer->isActive()) {
        QTimerEvent due(timer->timerId());
        QCoreApplication::sendEvent(timer, &due);
    }
}
