#pragma once
// Preconditions of the engine that the dialogs guarantee.

// Ends the process with a message when a precondition of the engine fails. Every dialog refuses
// such input before a run, so reaching this is a fault in the caller, not a user's mistake.
[[noreturn]] void failPrecondition(const char* what);

inline void requirePrecondition(bool holds, const char* what) {
    if (!holds) {
        failPrecondition(what);
    }
}
