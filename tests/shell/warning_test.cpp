/*
 * Tests the modal alert: warning::ask shows the texts its caller put in Module1::message and
 * Module1::button. It sets Module1::confirmed to true for the action button or Return (even with
 * Cancel focused) and to false for Cancel or the close box, while Escape does nothing. Most tests
 * show the real alert and answer it from a zero-delay timer that fires once ask's modal loop runs,
 * then check the flag after ask returns. Other tests check the fixed layout, how the alert grows
 * for a long unbreakable message without exceeding the screen, and the scripted answers a
 * ScriptedUi gives in order, falling back to Cancel.
 */
#include "shell/warning.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "core/module1.h"
#include "gui_support.h"

namespace {

// Shows the alert for real and, once it is up, runs `answer` on it.
void askAndAnswer(const std::function<void(warning*)>& answer) {
    // The timer fires inside ask's modal loop, so `answer` sees the alert on screen; ask returns
    // once the answer closes it.
    QTimer::singleShot(0, [answer] { answer(warning::instance()); });
    warning::ask();
}

void setAlert(const char* message, const char* button) {
    Module1::message = message;
    Module1::button = button;
}

struct AnswerCase {
    const char* what;
    std::function<void(warning*)> answer;
    bool confirmedBefore;
    bool confirmedAfter;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.what;
}

class AlertAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AlertAnswers, SetConfirmedAndCloseTheAlert) {
    const AnswerCase& c = GetParam();
    setAlert("Are you sure?", "Delete");
    // Preset to the opposite of the expected result, so the test shows that the answer is what
    // sets it.
    Module1::confirmed = c.confirmedBefore;
    QPointer<warning> shown;
    askAndAnswer([&](warning* w) {
        shown = w;
        c.answer(w);
    });
    EXPECT_EQ(Module1::confirmed, c.confirmedAfter);
    EXPECT_TRUE(shown.isNull()) << "the alert is gone once answered";
}

INSTANTIATE_TEST_SUITE_P(
    Warning, AlertAnswers,
    ::testing::Values(
        AnswerCase{"the action button", [](warning* w) { w->pb1->click(); }, false, true},
        AnswerCase{"Cancel", [](warning* w) { w->PushButton2->click(); }, true, false},
        AnswerCase{"the close box", [](warning* w) { w->close(); }, true, false},
        AnswerCase{"Return", [](warning* w) { QTest::keyClick(w, Qt::Key_Return); }, false, true},
        AnswerCase{"Return with Cancel focused",
                   [](warning* w) {
                       w->PushButton2->setFocus();
                       // Return confirms even with Cancel focused, since the action button is the
                       // default.
                       QTest::keyClick(w->PushButton2, Qt::Key_Return);
                   },
                   false, true},
        AnswerCase{"Escape, then Cancel",
                   [](warning* w) {
                       QTest::keyClick(w, Qt::Key_Escape);
                       // Escape must leave the alert up, so the Cancel click after it is what
                       // answers.
                       EXPECT_TRUE(w->isVisible()) << "Escape presses neither button";
                       w->PushButton2->click();
                   },
                   true, false}));

TEST(Warning, IsLaidOutWithTheActionButtonOnTheRight) {
    setAlert("Are you sure you want to Quit without saving your output?", "Quit");
    askAndAnswer([](warning* w) {
        EXPECT_EQ(w->windowTitle(), "Alert");
        EXPECT_TRUE(w->isModal());
        // The design size; the action button sits right of Cancel, both 69 by 20.
        EXPECT_EQ(w->size(), QSize(295, 78));
        EXPECT_EQ(w->st1->geometry(), QRect(4, 6, 287, 38));
        EXPECT_TRUE(w->st1->font().bold());
        EXPECT_TRUE(w->st1->wordWrap());
        EXPECT_EQ(w->pb1->geometry(), QRect(186, 47, 69, 20));
        EXPECT_EQ(w->PushButton2->geometry(), QRect(47, 47, 69, 20));
        EXPECT_EQ(w->PushButton2->text(), "Cancel");
        EXPECT_TRUE(w->pb1->isDefault());
        EXPECT_EQ(w->pb1->font().family(), "Times");
        EXPECT_EQ(w->pb1->font().pixelSize(), 12);
        EXPECT_EQ(w->st1->font().pixelSize(), 12);
        // Tab goes from the action button to Cancel.
        EXPECT_EQ(w->pb1->nextInFocusChain(), w->PushButton2);
        EXPECT_NE(w->minimumSize(), w->maximumSize()) << "the alert is resizable";
        w->PushButton2->click();
    });
}

TEST(Warning, ShowsOnlyTheCurrentCallersTexts) {
    setAlert("This does not appear to be a Velmor file.", "OK");
    askAndAnswer([](warning* w) { w->pb1->click(); });

    setAlert("Are you sure you want to delete this row?", "Delete");
    QString shownText, shownButton;
    askAndAnswer([&](warning* w) {
        shownText = w->st1->text();
        shownButton = w->pb1->text();
        // The close box on the second alert must turn the first alert's true back to false.
        w->close();
    });
    EXPECT_EQ(shownText, "Are you sure you want to delete this row?");
    EXPECT_EQ(shownButton, "Delete");
    EXPECT_FALSE(Module1::confirmed) << "the close box after an earlier confirmation";
}

// A file message: a path with no space to wrap at, and the reason.
QString fileMessage(int pathLength) {
    // Adds space-free 26-character folder names until the path reaches pathLength; for example,
    // 300 takes 12 of them, 10 + 12 × 26 = 322 characters.
    QString path = "/home/user";
    while (path.size() < pathLength) {
        path += "/a-rather-long-folder-name";
    }
    return "The data could not be saved to " + path + "/Untitled.zvr: Permission denied.";
}

// Lines of at most the label's width that a text needs at least, however it wraps.
int linesAtLeast(const QLabel* label, const QString& text) {
    const int advance = label->fontMetrics().horizontalAdvance(text);
    // Ceiling division; for example, an advance of 1000 in a 287-wide label gives (1000 + 286) /
    // 287 = 4 lines.
    return (advance + label->width() - 1) / label->width();
}

TEST(Warning, GrowsInHeightToShowALongFileMessageWhole) {
    const QString message = fileMessage(300);
    setAlert(message.toStdString().c_str(), "OK");
    askAndAnswer([&](warning* w) {
        // How far the alert grew beyond its design height of 78.
        const int grown = w->height() - 78;
        const int lines = linesAtLeast(w->st1, message);
        // The message must need more lines than the design box holds, or there would be no growth
        // to test.
        ASSERT_GT(lines, 4);
        EXPECT_EQ(w->width(), 295);
        EXPECT_GE(w->st1->height(), lines * w->st1->fontMetrics().lineSpacing());
        // The label grows by the same amount the alert grew, and the buttons move down by it,
        // while the width stays fixed.
        EXPECT_EQ(w->st1->geometry(), QRect(4, 6, 287, 38 + grown));
        EXPECT_EQ(w->pb1->geometry(), QRect(186, 47 + grown, 69, 20));
        EXPECT_EQ(w->PushButton2->geometry(), QRect(47, 47 + grown, 69, 20));
        // The text goes on below the label's design box, wrapped within the path.
        const QImage shown = w->st1->grab().toImage();
        int inkBelow = 0;
        // Counts dark pixels (gray below 128) from the label's design height down, proving the
        // text is drawn past the design box.
        for (int y = 38; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                inkBelow += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        EXPECT_GT(inkBelow, 0);
        w->pb1->click();
    });
}

TEST(Warning, GrowsNoTallerThanTheScreen) {
    // A path of about 20000 characters would need more height than any screen gives.
    setAlert(fileMessage(20000).toStdString().c_str(), "OK");
    askAndAnswer([](warning* w) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_GT(w->height(), 78);
        EXPECT_LT(w->height(), screen.height());
        // The alert must stay wholly within the available screen area, with its buttons inside the
        // window.
        EXPECT_TRUE(screen.contains(w->geometry())) << "centred on the screen";
        EXPECT_LT(w->pb1->geometry().bottom(), w->height()) << "the buttons show";
        w->pb1->click();
    });
}

// The scripted answers that other tests rely on follow the same protocol.
TEST(Warning, ScriptedAnswersFollowTheProtocol) {
    // With the ScriptedUi alive, ask shows no window and takes its answers from seams::script() in
    // order.
    ScriptedUi ui;
    seams::script().alertAnswers = {seams::AlertAnswer::Action, seams::AlertAnswer::CloseBox,
                                    seams::AlertAnswer::Action};
    setAlert("First", "Erase");
    warning::ask();
    EXPECT_TRUE(Module1::confirmed);
    setAlert("Second", "Quit");
    warning::ask();
    EXPECT_FALSE(Module1::confirmed);
    setAlert("Third", "Clear");
    warning::ask();
    EXPECT_TRUE(Module1::confirmed);
    // Each ask is still recorded with the current texts, which is why "Third" and "Clear" appear
    // twice.
    warning::ask();  // nothing queued: Cancel
    EXPECT_FALSE(Module1::confirmed);
    EXPECT_EQ(seams::script().alertsShown, (QStringList{"First", "Second", "Third", "Third"}));
    EXPECT_EQ(seams::script().buttonsShown, (QStringList{"Erase", "Quit", "Clear", "Clear"}));
}

}  // namespace
