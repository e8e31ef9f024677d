#pragma once
// A new process per test, a 375 x 667 screen and one white key window that fills it; pixels are
// read at scale 1 (one pixel per point).

#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Scheduler.h"
#include "platform/testkit/render/ScreenPixels.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

class RenderFixture : public ::testing::Test {
protected:
    using Pixels = platform::testkit::ScreenPixels;

    void SetUp() override {
        platform::ProcessScope::reset();
        ui.setScreenSize({375, 667});
        game = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        game->setBackgroundColor(platform::Color::white());
        game->makeKeyAndVisible();
        ui.settle();
    }
    void TearDown() override { platform::ProcessScope::reset(); }

    static Pixels pixels() { return Pixels::ofScreen(); }
    static bool near(const platform::Color& a, const platform::Color& b, double tolerance = 0.03) {
        return Pixels::near(a, b, tolerance);
    }

    // A PNG file of one colour, w x h pixels, in the test's temporary folder.
    static std::string writePng(const std::string& name, int w, int h, const platform::Color& c) {
        const std::string path = ::testing::TempDir() + name;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
        return path;
    }

    platform::testkit::UiDriver ui;
    std::shared_ptr<platform::Window> game;
};
