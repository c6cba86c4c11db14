#include "shell/splashwin.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include "frame_fixture.h"
#include "shell/warning.h"

namespace {

using Splash = Frame;

TEST_F(Splash, ShowsThePictureAndCannotBeClosedByTheUser) {
    const QImage picture = Velmor_Splash();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(400, 300));

    QPointer<splashwin> splash = splashwin::instance();
    EXPECT_EQ(splashwin::instance(), splash.data());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->windowTitle(), "Velmor");
    EXPECT_EQ(splash->size(), QSize(400, 300));
    EXPECT_EQ(splash->minimumSize(), splash->maximumSize());
    const Qt::WindowFlags flags = splash->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(splash->Timer1->isSingleShot());
    EXPECT_EQ(splash->Timer1->interval(), 3000);
    EXPECT_TRUE(splash->Timer1->isActive());

    EXPECT_FALSE(splash->close());
    EXPECT_TRUE(splash->isVisible());

    const QImage shown = splash->grab().toImage();
    EXPECT_EQ(shown.pixelColor(200, 5), picture.pixelColor(200, 5));
}

// Start-up shows the splash; an alert opened at once is still up when it closes by itself, and its
// precise timer closes it no sooner than 3000 ms after the timer starts.
TEST_F(Splash, ClosesItselfAfterThreeSecondsAlsoUnderAModalAlert) {
    startFrame();
    QPointer<splashwin> splash = splashwin::existing();
    ASSERT_FALSE(splash.isNull());
    QTimer* timer = splash->Timer1;
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(timer->interval(), 3000);
    EXPECT_TRUE(timer->isSingleShot());

    // Restarted just after the clock, so the clock's span covers the timer's whole span.
    QElapsedTimer clock;
    clock.start();
    timer->start();

    seams::script().active = false;  // a real modal show, answered below
    qint64 closedAfter = -1;
    bool closedUnderAlert = false;
    // Connected after the splash's own handler, so this runs once the splash has closed.
    QObject::connect(timer, &QTimer::timeout, [&] {
        closedAfter = clock.elapsed();
        warning* alert = warning::instance();
        closedUnderAlert = (splash.isNull() || !splash->isVisible()) && alert->isVisible();
        alert->PushButton2->click();
    });
    Module1::message = "Wait";
    Module1::button = "OK";
    warning::ask();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(closedUnderAlert);
    EXPECT_TRUE(splash.isNull());
    EXPECT_GE(closedAfter, 3000);
}

}  // namespace
