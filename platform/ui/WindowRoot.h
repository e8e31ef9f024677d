#pragma once
// What a window asks of its root controller. The controllers built on this layer implement it;
// the window only loads the root's view, tells it when it appears and asks the rotation questions.

#include "platform/gfx/Geometry.h"
#include "platform/ui/Orientation.h"

#include <memory>

namespace platform {

class View;
class Window;

class WindowRoot {
public:
    virtual ~WindowRoot() = default;

    // The root's view, loaded on first use.
    virtual std::shared_ptr<View> rootView() = 0;

    // A window shown with this root: will-appear at once, did-appear after the turn's layout pass.
    virtual void rootWillAppear() {}
    virtual void rootDidAppear() {}

    // Rotation questions, asked of the root of the front full-screen window. A root that presents
    // or navigates answers for its top controller.
    virtual bool shouldAutorotate() { return true; }
    virtual unsigned supportedOrientations() { return OrientationMaskAllButUpsideDown; }
    virtual Orientation preferredOrientation() { return Orientation::Portrait; }
    // The interface turned: the window's new size.
    virtual void sizeWillChange(Size /*size*/) {}
    virtual bool prefersStatusBarHidden() { return false; }
};

} // namespace platform
