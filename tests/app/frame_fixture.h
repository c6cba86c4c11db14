#pragma once
// The application frame as start-up leaves it, torn down after each test.

#include <gtest/gtest.h>

#include <QTest>

#include "app/app.h"
#include "core/module1.h"
#include "gui_support.h"
#include "shell/window1.h"

class Frame : public ::testing::Test {
  protected:
    // A test that needs its own application object creates it before calling this.
    void startFrame() {
        Module1::reset();
        startUp();
        window = Window1::existing();
        ASSERT_NE(window, nullptr);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    void TearDown() override { shutDown(); }

    ScriptedUi ui;
    Window1* window = nullptr;
};
