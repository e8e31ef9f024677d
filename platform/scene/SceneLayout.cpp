/*
 * Adjusts the frames of a container's children in each layout pass. The add and set methods only
 * record what to do; nothing moves until layout runs. Its steps work on the same frames in turn,
 * so a stack has the last word on the vertical origin of a shown child.
 */
#include "platform/scene/SceneLayout.h"

#include "platform/scene/LayoutConstraint.h"

namespace platform {

void SceneLayout::addAnchored(const std::shared_ptr<View>& child, Anchor anchor) {
    anchored_.push_back({child, anchor});
}

void SceneLayout::addConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    constraints_.push_back(constraint);
}

void SceneLayout::setStack(double spacing, double top) {
    stack_ = true;
    spacing_ = spacing;
    top_ = top;
}

namespace {

// One axis: the new origin and length after the container grew by `delta`.
void resize(double& origin, double& length, bool nearPinned, bool farPinned, double delta) {
    // For a growth of 20, both pins add 20 to the length, the far pin alone shifts the origin by
    // 20, and no pin shifts it by 10. The near pin alone matches no branch.
    if (nearPinned && farPinned)
        length += delta;
    else if (farPinned)
        origin += delta;
    else if (!nearPinned)
        origin += delta / 2;
}

bool isSize(LayoutConstraint::Attribute a) {
    return a == LayoutConstraint::Attribute::Width || a == LayoutConstraint::Attribute::Height;
}

} // namespace

void SceneLayout::applyAnchoring(const View& container) {
    const Size now = container.bounds().size;
    if (now == lastSize_)
        return;
    const double dw = now.width - lastSize_.width;
    const double dh = now.height - lastSize_.height;
    // Stored so that each change is applied once; the next pass measures from here, on top of the
    // current frames.
    lastSize_ = now;
    for (const auto& a : anchored_) {
        auto v = a.view.lock();
        if (!v || v->superview().get() != &container)
            continue;
        Rect f = v->frame();
        resize(f.origin.x, f.size.width, a.anchor.left, a.anchor.right, dw);
        resize(f.origin.y, f.size.height, a.anchor.top, a.anchor.bottom, dh);
        v->setFrame(f);
    }
}

void SceneLayout::applyStack(View& container) {
    double y = top_;
    bool first = true;
    for (const auto& child : std::vector<std::shared_ptr<View>>(container.subviews())) {
        if (child->isHidden())
            continue;
        // A spacing constraint counts for the first child too, added to top. With top 10, spacing
        // 8 and heights 20 and 30, the children land at 10 and 38.
        double spacing = first ? 0 : spacing_;
        for (const auto& c : constraints_)
            if (c->isActive() && c->attribute() == LayoutConstraint::Attribute::Spacing && c->view() == child)
                spacing = c->constant();
        y += spacing;
        Rect f = child->frame();
        f.origin.y = y;
        if (f != child->frame())
            child->setFrame(f);
        y += f.height();
        first = false;
    }
}

void SceneLayout::layout(View& container) {
    applyAnchoring(container);
    // Sizes go first because trailing, bottom and centre positions depend on the view's final
    // size.
    for (const bool sizes : {true, false})
        for (const auto& c : std::vector<std::shared_ptr<LayoutConstraint>>(constraints_))
            if (isSize(c->attribute()) == sizes)
                c->apply();
    if (stack_)
        applyStack(container);
}

} // namespace platform
