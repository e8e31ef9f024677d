/*
 * Stores one portrait size and derives the bounds from the interface orientation, so turning means
 * changing orientation_ and then resizing whatever filled the old bounds. rotateDevice records the
 * device's orientation and asks the front window's root; turnInterface does the work without
 * asking.
 */
#include "platform/ui/Screen.h"

#include "platform/foundation/ProcessScope.h"
#include "platform/ui/Application.h"
#include "platform/ui/LayoutPass.h"
#include "platform/ui/Window.h"

#include <functional>

namespace platform {

namespace {

Screen*& instance() {
    static Screen* screen = nullptr;
    return screen;
}

void resizeFullScreenViews(View& view, const Rect& from, const Rect& to) {
    // Iterates over a copy, so a setFrame that alters the subview list cannot invalidate the loop.
    // Views that do not match are still searched for matching descendants.
    for (const auto& sub : std::vector<std::shared_ptr<View>>(view.subviews())) {
        if (sub->frame() == from)
            sub->setFrame(to);
        resizeFullScreenViews(*sub, from, to);
    }
}

} // namespace

Screen& Screen::main() {
    // Created on first use and again after a process reset, so do not keep the reference across a
    // reset.
    if (!instance()) {
        instance() = new Screen();
        ProcessScope::onReset([] {
            delete instance();
            instance() = nullptr;
        });
    }
    return *instance();
}

Rect Screen::bounds() const {
    if (isLandscape(orientation_))
        return {0, 0, portrait_.height, portrait_.width};
    return {0, 0, portrait_.width, portrait_.height};
}

void Screen::setPortraitSize(Size size) {
    portrait_ = size;
}

bool Screen::rotateDevice(Orientation orientation) {
    device_ = orientation;
    std::shared_ptr<Window> front;
    // The last match wins, so the list is read as running from back to front.
    for (const auto& window : Application::shared()->windows())
        if (window->isVisible() && window->frame() == bounds())
            front = window;
    if (!front || !front->root())
        return false;
    const auto& root = front->root();
    if (!root->shouldAutorotate() || (root->supportedOrientations() & maskOf(orientation)) == 0)
        return false;
    turnInterface(orientation);
    return orientation_ == orientation;
}

void Screen::turnInterface(Orientation orientation) {
    if (orientation == orientation_ || orientation == Orientation::Unknown)
        return;
    // Must be read before orientation_ changes: 375 x 667 becomes 667 x 375.
    const Rect from = bounds();
    orientation_ = orientation;
    const Rect to = bounds();
    // A half turn, such as Portrait to PortraitUpsideDown, ends here with no resizing, callback or
    // layout.
    if (from == to)
        return;
    auto windows = Application::shared()->windows();
    std::shared_ptr<Window> front;
    // Found before the resizing below, after which its frame no longer equals the old bounds.
    for (const auto& window : windows)
        if (window->isVisible() && window->frame() == from)
            front = window;
    for (const auto& window : windows) {
        if (window->frame() != from)
            continue;
        window->setFrame(to);
        resizeFullScreenViews(*window, from, to);
    }
    if (front && front->root())
        front->root()->sizeWillChange(to.size);
    LayoutPass::run();
}

} // namespace platform
