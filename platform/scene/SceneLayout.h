#pragma once
// The layout step that scene files attach to a container view. In each layout pass of the
// container, in this order:
//   1. anchoring: when the container's size changed since the last pass, each anchored child moves
//      or stretches by the change, per axis: pinned to both edges stretches, pinned to the far edge
//      (right / bottom) moves by the whole change, pinned to neither moves by half of it, pinned to
//      the near edge (the default) stays;
//   2. constraints of the children: sizes first, then positions;
//   3. a vertical stack places its shown children top to bottom in subview order: `top` above the
//      first, then each child's spacing (its spacing constraint, else the stack's spacing) and its
//      height. A child of height 0 takes no room, and nothing inside it can be touched.

#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace platform {

class LayoutConstraint;

class SceneLayout : public LayoutExtension {
public:
    struct Anchor {
        bool left = true;
        bool right = false;
        bool top = true;
        bool bottom = false;
    };

    explicit SceneLayout(Size designSize) : lastSize_(designSize) {}

    void addAnchored(const std::shared_ptr<View>& child, Anchor anchor);
    void addConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    void setStack(double spacing, double top);
    bool isStack() const { return stack_; }
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }

    void layout(View& container) override;

private:
    struct Anchored {
        std::weak_ptr<View> view;
        Anchor anchor;
    };
    void applyAnchoring(const View& container);
    void applyStack(View& container);

    Size lastSize_;
    std::vector<Anchored> anchored_;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    bool stack_ = false;
    double spacing_ = 0;
    double top_ = 0;
};

} // namespace platform
