#pragma once
// The screen: its size (read afresh at every use), the interface orientation, the safe-area
// insets, and rotation.
//
// Rotation: a device orientation change is offered to the root of the front full-screen window
// (the front visible window whose frame equals the screen's bounds). When the root allows
// rotation and supports the orientation, the interface turns: the bounds swap between portrait
// and landscape, windows and views whose frame equals the old bounds take the new bounds (other
// views keep their frames), the root hears sizeWillChange and a layout pass follows.

#include "platform/gfx/Geometry.h"
#include "platform/ui/Orientation.h"

namespace platform {

class Screen {
public:
    static Screen& main();

    // The size in portrait; the default is 375 x 667.
    static constexpr Size kDefaultPortraitSize{375, 667};

    Rect bounds() const;
    double scale() const { return 2; }
    Orientation orientation() const { return orientation_; }
    EdgeInsets safeAreaInsets() const { return safeArea_; }

    // ---- device (tests, the product's start-up) ----
    // Sets the portrait size; the current orientation is kept.
    void setPortraitSize(Size size);
    void setSafeAreaInsets(const EdgeInsets& insets) { safeArea_ = insets; }
    // Offers a device orientation change; returns whether the interface turned.
    bool rotateDevice(Orientation orientation);
    Orientation deviceOrientation() const { return device_; }
    // Turns the interface without asking (a presented screen's preferred orientation).
    void turnInterface(Orientation orientation);

private:
    Size portrait_ = kDefaultPortraitSize;
    Orientation orientation_ = Orientation::Portrait;
    Orientation device_ = Orientation::Portrait;
    EdgeInsets safeArea_;
};

} // namespace platform
