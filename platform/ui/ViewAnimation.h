#pragma once
// View animations: the final value is set at once, a record of the change is attached to the
// view's layer, and the completion runs exactly once:
//   - with finished = true at delay + duration on the scheduler's clock (also when nothing
//     animatable changed inside the block);
//   - with finished = false, at once, when the view's animations are removed (its layer's
//     removeAllAnimations) or the view leaves its window — then only when every record of the
//     block has ended.
// A later animation of the same property does not cut an earlier one short: each block completes
// at its own end.

#include "platform/gfx/LayerAnimation.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class View;

enum AnimationOption : unsigned {
    AnimationOptionNone = 0,
    AnimationOptionAllowUserInteraction = 1u << 1,
    AnimationOptionBeginFromCurrentState = 1u << 2,
    AnimationOptionCurveEaseInOut = 0u << 16,
    AnimationOptionCurveEaseIn = 1u << 16,
    AnimationOptionCurveEaseOut = 2u << 16,
    AnimationOptionCurveLinear = 3u << 16,
};

class ViewAnimation {
public:
    using Changes = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    static void animate(double duration, const Changes& changes, Completion completion = {});
    static void animate(double duration, double delay, unsigned options, const Changes& changes,
                        Completion completion = {});
    static void animateWithSpring(double duration, double delay, double damping, double velocity,
                                  unsigned options, const Changes& changes, Completion completion = {});

    // Whether a block is being recorded (setters of animatable values ask).
    static bool isRecording();
    static void record(View& view, const char* keyPath, const AnimationValue& from, const AnimationValue& to);

    struct InFlight {
        std::shared_ptr<View> view;
        std::shared_ptr<LayerAnimation> record;
        unsigned options = 0;
    };
    // Records of view animations that have not ended, oldest first.
    static std::vector<InFlight> inFlight();
};

} // namespace platform
