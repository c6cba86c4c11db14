#pragma once
// Window helpers. One shared instance per window class: naming the class gives the open window, or
// builds and shows a new one when none is open. A closed window (deleted on close) comes back
// fresh.

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>

// The program's name: the application's, and the title of the windows that carry no title of
// their own.
inline constexpr char programName[] = "Velmor";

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

// While alive, a window ignores every request to close it (its buttons', the close box's, the
// system's), so it is neither closed nor deleted under the code that holds it.
class CloseHold : public QObject {
  public:
    explicit CloseHold(QWidget* window) : window_(window) {
        if (window) {
            window->installEventFilter(this);
        }
    }
    ~CloseHold() override {
        if (window_) {
            window_->removeEventFilter(this);
        }
    }
    CloseHold(const CloseHold&) = delete;
    CloseHold& operator=(const CloseHold&) = delete;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }

  private:
    QPointer<QWidget> window_;
};
