#pragma once
// One shared instance per window class: naming the class gives the open window, or builds and
// shows a new one when none is open. A closed window (deleted on close) comes back fresh.

#include <QPointer>

template <class Window, class Build>
Window* shownInstance(QPointer<Window>& current, Build build) {
    if (!current) {
        current = build();
        current->show();
    }
    return current;
}
