#pragma once
// An animation record on a layer: what changes, from what to what, and when. Nothing is drawn;
// the record is what tests inspect. View animations (platform/ui) add records of this kind too and
// learn through onStop when a record ends (finished) or is removed early (not finished).

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Transform3D.h"

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <variant>

namespace platform {

using AnimationValue =
    std::variant<std::monostate, double, Point, Size, Rect, Color, AffineTransform, Transform3D>;

enum class TimingFunction { Default, Linear, EaseIn, EaseOut, EaseInEaseOut };

struct LayerAnimation {
    static constexpr double kRepeatForever = std::numeric_limits<double>::infinity();

    std::string keyPath; // "transform.scale", "opacity", "position", ...
    AnimationValue from;
    AnimationValue to;
    double duration = 0.25;
    double delay = 0; // the begin time, relative to when the record was added
    double repeatCount = 0;
    bool autoreverses = false;
    TimingFunction timing = TimingFunction::Default;
    std::optional<double> springDamping; // spring animations only
    double springVelocity = 0;
    double addedAt = 0; // clock time when added to a layer

    // Called once, when the record leaves its layer: finished = true when it ran to its end.
    std::function<void(bool finished)> onStop;

    bool isEndless() const { return repeatCount == kRepeatForever; }
    double endsAt() const { return addedAt + delay + duration * (repeatCount > 0 ? repeatCount : 1); }
};

} // namespace platform
