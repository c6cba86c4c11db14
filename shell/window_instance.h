#pragma once
// Window helpers. One shared instance per window class: naming the class gives the open window, or
// builds and shows a new one when none is open. A closed window (deleted on close) comes back
// fresh.

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

template <class Window, class Build>
Window* shownInstance(QPointer<Window>& current, Build build) {
    if (!current) {
        current = build();
        current->show();
    }
    return current;
}

// Places a window in the middle of the main screen.
inline void centreOnMainScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        window->move(screen->availableGeometry().center() - window->rect().center());
    }
}
