/*
 * Stores the current and previous points in screen coordinates and converts them on each request,
 * so a reading follows the view's position at that moment.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/Window.h"

namespace platform {

void Touch::moveTo(Point screenPoint, double timestamp) {
    previousScreen_ = screen_;
    screen_ = screenPoint;
    timestamp_ = timestamp;
}

Point Touch::fromScreen(Point screenPoint, const View* view) const {
    if (!view) {
        auto w = window_.lock();
        // Once the window is gone, the screen point is returned unconverted.
        return w ? w->fromScreen(screenPoint) : screenPoint;
    }
    return view->fromScreen(screenPoint);
}

Point Touch::locationInView(const View* view) const {
    return fromScreen(screen_, view);
}
Point Touch::previousLocationInView(const View* view) const {
    return fromScreen(previousScreen_, view);
}

} // namespace platform
