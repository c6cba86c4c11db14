#include "shell/warning.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/module1.h"

namespace {

// Shows the alert for real and answers it with `answer` once it is up.
void askAndAnswer(const std::function<void(warning*)>& answer) {
    QTimer::singleShot(0, [answer] { answer(warning::instance()); });
    warning::ask();
}

}  // namespace

TEST(Warning, ShowsTheCallersTextsAndAnswers) {
    Module1::message = "Are you sure?";
    Module1::button = "Delete";
    QString shownText, shownButton;
    askAndAnswer([&](warning* w) {
        shownText = w->st1->text();
        shownButton = w->pb1->text();
        EXPECT_EQ(w->windowTitle(), "Alert");
        w->pb1->click();
    });
    EXPECT_EQ(shownText, "Are you sure?");
    EXPECT_EQ(shownButton, "Delete");
    EXPECT_TRUE(Module1::confirmed);

    askAndAnswer([](warning* w) { w->PushButton2->click(); });
    EXPECT_FALSE(Module1::confirmed);

    Module1::confirmed = true;
    askAndAnswer([](warning* w) { w->close(); });
    EXPECT_FALSE(Module1::confirmed);
}

TEST(Warning, ReturnConfirmsAndEscapeDoesNothing) {
    Module1::message = "Quit?";
    Module1::button = "Quit";
    Module1::confirmed = false;
    bool stillOpenAfterEscape = false;
    askAndAnswer([&](warning* w) {
        QTest::keyClick(w, Qt::Key_Escape);
        stillOpenAfterEscape = w->isVisible();
        QTest::keyClick(w, Qt::Key_Return);
    });
    EXPECT_TRUE(stillOpenAfterEscape);
    EXPECT_TRUE(Module1::confirmed);
}
