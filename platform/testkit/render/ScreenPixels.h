#pragma once
// Pixel facts for tests: draws the screen (or one window) as it looks now and answers the colour
// at a point, in screen coordinates or in a view's own. Meant for a few facts per test ("red
// inside the view, white just outside"), not for comparing whole pictures.

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/render/Bitmap.h"

#include <string>

namespace platform {
class View;
class Window;
} // namespace platform

namespace platform::testkit {

class ScreenPixels {
public:
    // Every visible window, back to front, at the scheduler's current time.
    static ScreenPixels ofScreen(double scale = 1);

    Color at(Point screenPoint) const { return bitmap_.pixel(screenPoint); }
    // A point in the view's coordinates.
    Color at(const View& view, Point local) const;
    // Counts the pixels in a screen rectangle whose colour is near `color`.
    int count(const Rect& screenRect, const Color& color, double tolerance = 0.1) const;
    // Counts the pixels in a screen rectangle that differ from `background` by more than tolerance.
    int countDifferent(const Rect& screenRect, const Color& background, double tolerance = 0.1) const;

    // Writes the picture as a PNG (for looking at a failure); false when it cannot.
    bool save(const std::string& path) const { return bitmap_.writePng(path); }
    const Bitmap& bitmap() const { return bitmap_; }

    // Each channel (alpha included) within tolerance.
    static bool near(const Color& a, const Color& b, double tolerance = 0.03);

private:
    explicit ScreenPixels(Bitmap bitmap) : bitmap_(std::move(bitmap)) {}
    template <class Match> int countWhere(const Rect& rect, Match match) const;

    Bitmap bitmap_;
};

} // namespace platform::testkit
