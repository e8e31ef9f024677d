#include "platform/testkit/render/ScreenPixels.h"

#include "platform/render/Snapshot.h"
#include "platform/ui/View.h"

#include <cmath>

namespace platform::testkit {

ScreenPixels ScreenPixels::ofScreen(double scale) {
    return ScreenPixels(Snapshot::ofScreen(scale));
}

Color ScreenPixels::at(const View& view, Point local) const {
    return at(view.toScreen(local));
}

bool ScreenPixels::near(const Color& a, const Color& b, double tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

template <class Match> int ScreenPixels::countWhere(const Rect& rect, Match match) const {
    const double step = 1 / bitmap_.scale();
    int n = 0;
    for (double y = rect.minY() + step / 2; y < rect.maxY(); y += step)
        for (double x = rect.minX() + step / 2; x < rect.maxX(); x += step)
            if (match(bitmap_.pixel({x, y})))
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
