#include "shell/splashwin.h"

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

// Start-up shows the splash; an alert opened at once is still up when the splash's timer fires,
// driven here instead of waited for, and the splash closes under it. Its 3000 ms are the precise
// timer's interval: a coarse one may fire up to 5 per cent early.
TEST_F(Splash, ClosesItselfWhenItsTimerFiresAlsoUnderAModalAlert) {
    startFrame();
    QPointer<splashwin> splash = splashwin::existing();
    ASSERT_FALSE(splash.isNull());
    QTimer* timer = splash->Timer1;
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    EXPECT_EQ(timer->interval(), 3000);
    EXPECT_TRUE(timer->isSingleShot());
    ASSERT_TRUE(timer->isActive());

    seams::script().active = false;  // a real modal show, answered below
    bool visibleBeforeTimer = false;
    bool closedUnderAlert = false;
    // Connected after the splash's own handler, so this runs once the splash has closed.
    QObject::connect(timer, &QTimer::timeout, [&] {
        warning* alert = warning::instance();
        closedUnderAlert = (splash.isNull() || !splash->isVisible()) && alert->isVisible();
        alert->PushButton2->click();
    });
    // Runs inside the alert's modal loop.
    QTimer::singleShot(0, [&] {
        visibleBeforeTimer = !splash.isNull() && splash->isVisible();
        fireTimer(timer);
    });
    Module1::message = "Wait";
    Module1::button = "OK";
    warning::ask();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(visibleBeforeTimer);
    EXPECT_TRUE(closedUnderAlert);
    EXPECT_TRUE(splash.isNull());
}

}  // namespace
