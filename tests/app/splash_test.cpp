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

// Start-up shows the splash; an alert opened at once is still up when it closes by itself.
TEST_F(Splash, ClosesItselfAfterThreeSecondsAlsoUnderAModalAlert) {
    QElapsedTimer clock;
    clock.start();
    startFrame();
    QPointer<splashwin> splash = splashwin::existing();
    ASSERT_FALSE(splash.isNull());

    seams::script().active = false;  // a real modal show, answered below

    bool goneWhileAlertUp = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        warning* alert = warning::instance();
        if (splash.isNull() || clock.elapsed() > 8000) {
            goneWhileAlertUp = splash.isNull() && alert->isVisible();
            alert->PushButton2->click();
        }
    });
    poll.start();
    Module1::message = "Wait";
    Module1::button = "OK";
    warning::ask();

    EXPECT_TRUE(goneWhileAlertUp);
    EXPECT_GE(clock.elapsed(), 3000);
}

}  // namespace
