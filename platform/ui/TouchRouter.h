#pragma once
// Delivers touches: a touch goes down on the view that hit-testing finds in the front-most visible
// window that takes it (a cover, overlay or alert window in front catches it), belongs to that
// view until it ends, and is offered first to the gesture recognisers of that view and its
// ancestors. Tap recognisers above a control leave the control's touches alone, so a button inside
// a tappable view still works. Points are in screen coordinates.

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
};

} // namespace platform
