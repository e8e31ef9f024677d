#pragma once
// Delivers touches: a touch goes down on the view that hit-testing finds in the front-most visible
// window that takes it (a cover, overlay or alert window in front catches it), belongs to that
// view until it ends, and is offered first to the gesture recognisers of that view and its
// ancestors. Tap recognisers above a control leave the control's touches alone, so a button inside
// a tappable view still works. Points are in screen coordinates.
//
// Scrolling: when a touch first moves more than ScrollView::kDragSlop points from where it went
// down, the innermost scroll view around its view that can scroll along the main direction of
// that movement takes it over, as on the mobile platform: the view (a control too) and the
// recognisers get touchesCancelled and hear nothing more of it, and every later move drags the
// scroll view. A touch that nothing can scroll goes on as before. A wheel scrolls the innermost
// scroll view under the pointer that can scroll that way.

#include "platform/gfx/Geometry.h"

#include <memory>

namespace platform {

class Touch;
class View;
class Window;

class TouchRouter {
public:
    // The view a touch at this point would go to, and its window.
    static std::shared_ptr<View> hitTest(Point screenPoint, std::shared_ptr<Window>* window = nullptr);

    // A touch that hits nothing is still returned; it reaches no view.
    static std::shared_ptr<Touch> begin(Point screenPoint);
    static void move(const std::shared_ptr<Touch>& touch, Point screenPoint);
    static void end(const std::shared_ptr<Touch>& touch, Point screenPoint);
    static void cancel(const std::shared_ptr<Touch>& touch);
    // A wheel turned at a point by `delta` points (positive y: towards the end of the content);
    // answers whether a scroll view moved.
    static bool wheel(Point screenPoint, Point delta);
};

} // namespace platform
