#pragma once
// What a layer looks like at a moment: its model values with the running animation records laid
// over them. The model already holds each animation's final value; drawing shows the value
// between from and to at the given time.
//
// Records on the whole properties ("opacity", "position", "bounds", "transform",
// "backgroundColor") are additive, as view animations are: the value shown is
//   model + sum over records of (from - to) x (1 - progress),
// so a later animation of one property never cuts an earlier one short. Records on a part of the
// transform ("transform.scale", "transform.scale.x", "transform.scale.y", "transform.rotation",
// "transform.rotation.z") replace the transform with from + (to - from) x progress.
//
// Progress follows the record's timing curve (the usual cubic curves, or a damped spring when the
// record has a spring damping). Before its begin time a single-run record shows its from value;
// a repeating record shows the model. After its end a record takes no part.

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/LayerAnimation.h"
#include "platform/gfx/Transform3D.h"

#include <optional>

namespace platform {

class Layer;

struct LayerState {
    Rect bounds;
    Point position;
    Point anchorPoint;
    Transform3D transform;
    double opacity = 1;
    std::optional<Color> backgroundColor;
};

class Presentation {
public:
    static LayerState of(const Layer& layer, double time);

    // The eased progress (0 at the start, 1 at the end; a spring may overshoot) of a record at a
    // time, or nothing when the record takes no part then.
    static std::optional<double> progress(const LayerAnimation& record, double time);
    // The timing curve at linear progress t in 0..1.
    static double ease(TimingFunction timing, double t);
    // A damped spring that settles at 1 by t = 1.
    static double spring(double damping, double t);
};

} // namespace platform
