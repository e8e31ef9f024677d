#pragma once
// A layer that stands for `instanceCount` copies of its sublayers, each further transformed and
// delayed. A record only: the copies are not made.

#include "platform/gfx/Layer.h"

namespace platform {

class ReplicatorLayer : public Layer {
public:
    std::string_view className() const override { return "ReplicatorLayer"; }

    int instanceCount() const { return instanceCount_; }
    void setInstanceCount(int count) { instanceCount_ = count; }
    const Transform3D& instanceTransform() const { return instanceTransform_; }
    void setInstanceTransform(const Transform3D& transform) { instanceTransform_ = transform; }
    double instanceDelay() const { return instanceDelay_; }
    void setInstanceDelay(double delay) { instanceDelay_ = delay; }

private:
    int instanceCount_ = 1;
    Transform3D instanceTransform_;
    double instanceDelay_ = 0;
};

} // namespace platform
