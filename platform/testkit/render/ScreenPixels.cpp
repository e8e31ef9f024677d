/*
 * Answers colour questions from one picture of the screen, taken when the object is made, so later
 * changes to the views do not show in it. Points and rectangles come in screen units and are
 * turned into pixels with the bitmap's scale. Both counts share one loop and differ only in the
 * test they hand to it.
 */
#include "platform/testkit/render/ScreenPixels.h"

#include "platform/render/Snapshot.h"
#include "platform/ui/View.h"

#include <cmath>

namespace platform::testkit {

ScreenPixels ScreenPixels::ofScreen(double scale) {
    return ScreenPixels(Snapshot::ofScreen(scale));
}

// The view is converted where it stands now, so it must not have moved since the picture was
// taken.
Color ScreenPixels::at(const View& view, Point local) const {
    return at(view.toScreen(local));
}

bool ScreenPixels::near(const Color& a, const Color& b, double tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

template <class Match> int ScreenPixels::countWhere(const Rect& rect, Match match) const {
    // Every pixel whose centre lies in the rectangle.
    const double scale = bitmap_.scale();
    // Rounding up after taking off half keeps a centre on the left or top edge and drops one on
    // the right or bottom, so adjoining rectangles share no pixel. At scale 2, x from 1 to 2.5
    // gives 1.5 -> 2 and 4.5 -> 5: pixels 2, 3 and 4, with centres 1.25, 1.75 and 2.25.
    const int x0 = static_cast<int>(std::ceil(rect.minX() * scale - 0.5));
    const int x1 = static_cast<int>(std::ceil(rect.maxX() * scale - 0.5));
    const int y0 = static_cast<int>(std::ceil(rect.minY() * scale - 0.5));
    const int y1 = static_cast<int>(std::ceil(rect.maxY() * scale - 0.5));
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (match(bitmap_.pixel({(x + 0.5) / scale, (y + 0.5) / scale})))
                ++n;
    return n;
}

int ScreenPixels::count(const Rect& screenRect, const Color& color, double tolerance) const {
    return countWhere(screenRect, [&](const Color& c) { return near(c, color, tolerance); });
}

int ScreenPixels::countDifferent(const Rect& screenRect, const Color& background, double tolerance) const {
    return countWhere(screenRect, [&](const Color& c) { return !near(c, background, tolerance); });
}

} // namespace platform::testkit
