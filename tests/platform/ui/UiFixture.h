#pragma once
// A new process per test, a 375 x 667 portrait screen and one key game window that fills it.

#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Scheduler.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ProcessScope::reset();
        ui.setScreenSize({375, 667});
        game = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        game->makeKeyAndVisible();
        ui.settle();
    }
    void TearDown() override { platform::ProcessScope::reset(); }

    platform::Scheduler& clock() { return platform::Scheduler::main(); }

    platform::testkit::UiDriver ui;
    std::shared_ptr<platform::Window> game;
};
