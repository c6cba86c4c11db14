#include "shell/splashwin.h"
#include "shell/window_instance.h"

#include <QCloseEvent>
#include <QPainter>
#include <QTimer>

QPointer<splashwin> splashwin::current_;

QImage Velmor_Splash() {
    static QImage cache;
    if (cache.isNull()) {
        cache.load(":/Velmor_Splash.pct");
    }
    return cache;
}

splashwin::splashwin() {
    setObjectName("splashwin");
    setAttribute(Qt::WA_DeleteOnClose);
    // A title and nothing else on the frame: no close, minimize or maximize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setWindowTitle(programName);
    setFixedSize(400, 300);
    centreOnMainScreen(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    // A coarse timer may fire up to 5 per cent early; the splash stays its full 3000 ms.
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &splashwin::Timer1_Action);
    Timer1->start();
}

splashwin* splashwin::instance() {
    return shownInstance(current_, [] { return new splashwin(); });
}

splashwin* splashwin::existing() {
    return current_;
}

void splashwin::Timer1_Action() {
    splashwin* window = instance();
    window->closingByTimer_ = true;
    window->close();
}

void splashwin::closeEvent(QCloseEvent* event) {
    // Only the timer closes the splash window.
    if (!closingByTimer_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void splashwin::paintEvent(QPaintEvent*) {
    const QImage picture = Velmor_Splash();
    if (!picture.isNull()) {
        QPainter(this).drawImage(0, 0, picture);
    }
}
