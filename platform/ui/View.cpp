/*
 * Keeps a tree of views in step with a parallel tree of layers and routes layout, coordinates,
 * hit-testing and focus through it. Geometry setters write the layer first, so getters give the
 * new value at once, and then report old and new values to the innermost open animation block.
 * Insertion and removal share one order: "will" hooks, window exit work, relinking of the lists
 * and layers, then "did" hooks. The window is found by walking up the superviews, so it must be
 * read before the parent link changes. Resizing and tree changes only mark views; layoutSubtree
 * later does the work.
 */
#include "platform/ui/View.h"

#include "platform/foundation/Log.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutPass.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace platform {

View::View() : layer_(std::make_shared<Layer>()) {}

View::View(const Rect& frame) : View() {
    layer_->setFrame(frame);
}

// Recognisers can be held elsewhere and outlive the view, so their link back to it is cleared
// here.
View::~View() {
    for (const auto& sub : subviews_)
        sub->superview_.reset();
    for (const auto& r : recognizers_)
        r->setView(nullptr);
}

// ---- geometry -------------------------------------------------------------------------------

void View::setFrame(const Rect& frame) {
    // The old values must be read before the layer changes. Position and bounds are recorded
    // apart, so a pure move animates only the position, and only a change of size asks for layout.
    const Rect oldBounds = bounds();
    const Point oldCenter = center();
    layer_->setFrame(frame);
    if (ViewAnimation::isRecording()) {
        if (oldCenter != center())
            ViewAnimation::record(*this, "position", oldCenter, center());
        if (oldBounds != bounds())
            ViewAnimation::record(*this, "bounds", oldBounds, bounds());
    }
    if (oldBounds.size != bounds().size)
        setNeedsLayout();
}

void View::setBounds(const Rect& bounds) {
    const Rect old = layer_->bounds();
    layer_->setBounds(bounds);
    recordChange("bounds", old, bounds);
    // A change of origin alone shifts the content without resizing it, so no layout is requested.
    if (old.size != bounds.size)
        setNeedsLayout();
}

void View::setCenter(Point center) {
    const Point old = layer_->position();
    layer_->setPosition(center);
    recordChange("position", old, center);
}

void View::setTransform(const AffineTransform& transform) {
    const AffineTransform old = transform_;
    transform_ = transform;
    layer_->setTransform(Transform3D::fromAffine(transform));
    recordChange("transform", old, transform);
}

void View::setAlpha(double alpha) {
    const double old = layer_->opacity();
    layer_->setOpacity(alpha);
    recordChange("opacity", old, alpha);
}

// Not reported to an animation block: hiding takes effect at once, even inside one.
void View::setHidden(bool hidden) {
    layer_->setHidden(hidden);
}

void View::setBackgroundColor(std::optional<Color> color) {
    // An animation needs a colour at both ends, so no colour counts as clear. Going from none to
    // clear therefore records nothing.
    const Color old = layer_->backgroundColor().value_or(Color::clear());
    layer_->setBackgroundColor(color);
    recordChange("backgroundColor", old, color.value_or(Color::clear()));
}

// Does nothing outside an animation block or when the value stays the same, so setters can call it
// unconditionally after writing the layer.
void View::recordChange(const char* keyPath, const AnimationValue& from, const AnimationValue& to) {
    if (ViewAnimation::isRecording() && from != to)
        ViewAnimation::record(*this, keyPath, from, to);
}

// ---- tree -----------------------------------------------------------------------------------

Window* View::windowPointer() const {
    auto parent = superview_.lock();
    return parent ? parent->windowPointer() : nullptr;
}

// The raw pointer from the walk is turned into an owning one through the window's own weak
// reference, which gives null rather than throwing if no shared pointer owns the window.
std::shared_ptr<Window> View::window() const {
    Window* w = windowPointer();
    return w ? std::static_pointer_cast<Window>(w->weak_from_this().lock()) : nullptr;
}

void View::addSubview(const std::shared_ptr<View>& view) {
    // A view that is already a child is only reordered: no tree hooks run and no layout is
    // requested. A null view falls through to attach, which refuses it.
    if (view && view->superview_.lock().get() == this) {
        bringSubviewToFront(view);
        return;
    }
    attach(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    attach(view, index);
}

// Finds where a new subview's layer goes by looking for the layer of the subview now at that
// index. With sublayers [plain, A, B], index 1 means before B and gives 2, not 1. Call it before
// the new view enters subviews_, or the index would name the wrong neighbour.
std::size_t View::layerIndexForSubview(std::size_t index) const {
    // Subview layers keep the subviews' order; plain sublayers added by hand stay where they are.
    const auto& sublayers = layer_->sublayers();
    if (index >= subviews_.size())
        return sublayers.size();
    const auto& next = subviews_[index]->layer_;
    for (std::size_t i = 0; i < sublayers.size(); ++i)
        if (sublayers[i] == next)
            return i;
    return sublayers.size();
}

void View::attach(const std::shared_ptr<View>& view, std::size_t index) {
    // Letting a view in below itself would make a cycle: the upward walks, such as isDescendantOf,
    // would never end, and the views would keep each other alive.
    if (!view || view.get() == this || isDescendantOf(*view)) {
        log::write("view: refused to add a view to itself or to its own subtree");
        return;
    }
    // The old superview may hold the only reference.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::shared_ptr<View> keep = view;
    Window* oldWindow = keep->windowPointer();
    Window* newWindow = windowPointer();
    if (auto old = keep->superview_.lock()) {
        if (old.get() == this) {
            auto it = std::find(subviews_.begin(), subviews_.end(), keep);
            const auto at = static_cast<std::size_t>(it - subviews_.begin());
            subviews_.erase(it);
            // Taking the view out shifts later siblings down by one. Moving A to index 2 in [A, B,
            // C] leaves [B, C] and index 1, giving [B, A, C]: A still lands before C, as asked.
            if (index > at)
                --index;
            keep->layer_->removeFromSuperlayer();
        } else {
            old->willRemoveSubview(*keep);
            auto& list = old->subviews_;
            list.erase(std::remove(list.begin(), list.end(), keep), list.end());
            keep->layer_->removeFromSuperlayer();
            old->setNeedsLayout();
        }
    }
    keep->willMoveToSuperview(this);
    // Skipped when the window stays the same, so moving a view within one window keeps its
    // animations and first responder.
    if (oldWindow != newWindow)
        keep->moveToWindow(oldWindow, newWindow);
    // An index past the end means on top. The clamp comes after the removal above, which may have
    // shortened the list.
    index = std::min(index, subviews_.size());
    layer_->insertSublayer(keep->layer_, layerIndexForSubview(index));
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superview_ = std::static_pointer_cast<View>(shared_from_this());
    keep->layer_->setOwner(keep);
    keep->didMoveToSuperview();
    // A new window marks the whole subtree, since descendants may have been laid out before and be
    // unmarked. Otherwise only the moved view is marked.
    if (oldWindow != newWindow)
        keep->markSubtreeNeedsLayout();
    keep->setNeedsLayout();
    if (oldWindow != newWindow) {
        // Tells parents before children, once the links are in place, so a hook that asks for its
        // window gets the new one. Each subview list is copied because a hook may add or remove
        // views.
        std::function<void(View&)> notify = [&](View& v) {
            v.didMoveToWindow();
            for (const auto& sub : std::vector<std::shared_ptr<View>>(v.subviews_))
                notify(*sub);
        };
        notify(*keep);
    }
    didAddSubview(*keep);
    setNeedsLayout();
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end())
        return;
    subviews_.erase(it);
    subviews_.push_back(view);
    view->layer_->removeFromSuperlayer();
    layer_->addSublayer(view->layer_);
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end())
        return;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), view);
    view->layer_->removeFromSuperlayer();
    layer_->insertSublayer(view->layer_, 0);
}

void View::removeFromSuperview() {
    auto parent = superview_.lock();
    if (!parent)
        return;
    // The parent's list may hold the last reference; without this one the view could be destroyed
    // halfway through the method.
    const std::shared_ptr<View> keep = std::static_pointer_cast<View>(shared_from_this());
    Window* oldWindow = windowPointer();
    parent->willRemoveSubview(*this);
    willMoveToSuperview(nullptr);
    // Must run before the parent link is cleared, while the view can still reach the old window.
    if (oldWindow)
        moveToWindow(oldWindow, nullptr);
    auto& list = parent->subviews_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    layer_->removeFromSuperlayer();
    superview_.reset();
    parent->setNeedsLayout();
    didMoveToSuperview();
    if (oldWindow) {
        std::function<void(View&)> notify = [&](View& v) {
            v.didMoveToWindow();
            for (const auto& sub : std::vector<std::shared_ptr<View>>(v.subviews_))
                notify(*sub);
        };
        notify(*this);
    }
}

// Visits the view and then its descendants. With no old window there is nothing to end, so
// animations started before the view was first added survive.
void View::moveToWindow(Window* from, Window* to) {
    std::function<void(View&)> visit = [&](View& v) {
        v.willMoveToWindow(to);
        if (from) {
            // Leaving a window ends the view's animations (unfinished) and its editing.
            v.layer_->removeAllAnimations();
            from->forgetFirstResponder(v);
        }
        for (const auto& sub : std::vector<std::shared_ptr<View>>(v.subviews_))
            visit(*sub);
    };
    visit(*this);
}

// A view counts as its own descendant; attach and endEditing rely on this.
bool View::isDescendantOf(const View& other) const {
    for (const View* v = this; v; v = v->superview_.lock().get())
        if (v == &other)
            return true;
    return false;
}

// Tags start at 0, so a search for 0 stops at the first view whose tag was never set, often this
// one.
std::shared_ptr<View> View::viewWithTag(int tag) {
    if (tag_ == tag)
        return std::static_pointer_cast<View>(shared_from_this());
    for (const auto& sub : subviews_)
        if (auto found = sub->viewWithTag(tag))
            return found;
    return nullptr;
}

// ---- layout ---------------------------------------------------------------------------------

void View::setNeedsLayout() {
    needsLayout_ = true;
    LayoutPass::request();
}

void View::markSubtreeNeedsLayout() {
    needsLayout_ = true;
    for (const auto& sub : subviews_)
        sub->markSubtreeNeedsLayout();
    LayoutPass::request();
}

void View::layoutIfNeeded() {
    layoutSubtree();
}

// Extensions run in the order they were added. A null one is ignored, though the view is still
// marked.
void View::addLayoutExtension(const std::shared_ptr<LayoutExtension>& extension) {
    if (extension)
        extensions_.push_back(extension);
    setNeedsLayout();
}

void View::layoutSubtree() {
    const std::shared_ptr<View> keep = std::static_pointer_cast<View>(shared_from_this());
    if (needsLayout_) {
        // Cleared before the work, so a setNeedsLayout call made during layout marks the view
        // again instead of being lost.
        needsLayout_ = false;
        for (const auto& e : std::vector<std::shared_ptr<LayoutExtension>>(extensions_))
            e->layout(*this);
        layoutSubviews();
        LayoutPass::noteLaidOut(*this);
    }
    // Goes down even when this view was not marked, since a descendant may be. The copy allows
    // layout code to change the list, and the parent check skips views that were moved away
    // meanwhile.
    for (const auto& sub : std::vector<std::shared_ptr<View>>(subviews_))
        if (sub->superview_.lock().get() == this)
            sub->layoutSubtree();
}

void View::sizeToFit() {
    const Rect f = frame();
    const Size fitted = sizeThatFits(f.size);
    setFrame({f.origin, fitted});
}

// ---- coordinates ----------------------------------------------------------------------------

Point View::toSuperview(Point p) const {
    const Rect b = bounds();
    const Point anchor = layer_->anchorPoint();
    const Point local{p.x - b.x() - anchor.x * b.width(), p.y - b.y() - anchor.y * b.height()};
    const Point moved = transform_.apply(local);
    return {moved.x + center().x, moved.y + center().y};
}

// Undoes toSuperview in reverse order: (110, 60) in the same example becomes (-40, -10) and then
// (10, 10) again.
Point View::fromSuperview(Point p) const {
    const Rect b = bounds();
    const Point anchor = layer_->anchorPoint();
    const Point local = transform_.inverted().apply(Point{p.x - center().x, p.y - center().y});
    return {local.x + b.x() + anchor.x * b.width(), local.y + b.y() + anchor.y * b.height()};
}

Point View::toScreen(Point p) const {
    for (const View* v = this; v; v = v->superview_.lock().get())
        p = v->toSuperview(p);
    return p;
}

// Conversion down must start at the root, but views only know their parents, so the chain is
// collected upwards and applied backwards.
Point View::fromScreen(Point p) const {
    std::vector<const View*> chain;
    for (const View* v = this; v; v = v->superview_.lock().get())
        chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = (*it)->fromSuperview(p);
    return p;
}

Point View::convertPointTo(Point p, const View* to) const {
    if (!to) {
        const View* root = windowPointer();
        if (!root) {
            root = this;
            while (auto parent = root->superview_.lock())
                root = parent.get();
        }
        to = root;
    }
    // Going through screen coordinates lets the two views sit in different branches or windows.
    return to->fromScreen(toScreen(p));
}

Point View::convertPointFrom(Point p, const View* from) const {
    if (!from)
        return fromScreen(windowPointer() ? static_cast<const View*>(windowPointer())->toScreen(p) : p);
    return fromScreen(from->toScreen(p));
}

Rect View::convertRectTo(const Rect& rect, const View* to) const {
    const Point a = convertPointTo(rect.origin, to);
    const Point b = convertPointTo({rect.maxX(), rect.maxY()}, to);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// ---- touches --------------------------------------------------------------------------------

bool View::pointInside(Point point, const Event*) const {
    return bounds().contains(point);
}

std::shared_ptr<View> View::hitTest(Point point, const Event* event) {
    if (isHidden() || !interactionEnabled_ || alpha() < 0.01 || !pointInside(point, event))
        return nullptr;
    const auto subviews = subviews_;
    // Walks from the last subview because it is on top: where two siblings overlap, the later one
    // gets the touch. This view answers only if no subview does.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (auto hit = (*it)->hitTest((*it)->fromSuperview(point), event))
            return hit;
    return std::static_pointer_cast<View>(shared_from_this());
}

// The controller sits between its root view and that view's superview in the responder chain.
std::shared_ptr<Responder> View::nextResponder() const {
    if (auto controller = controller_.lock())
        return controller;
    return superview_.lock();
}

bool View::endEditing(bool force) {
    Window* w = windowPointer();
    if (!w)
        return false;
    auto first = w->firstResponder();
    auto firstView = std::dynamic_pointer_cast<View>(first);
    if (!firstView || !firstView->isDescendantOf(*this))
        return false;
    if (!firstView->resignFirstResponder() && force)
        w->forgetFirstResponder(*firstView);
    return true;
}

// Fails outside a window, because the window is what keeps the first responder.
bool View::becomeFirstResponder() {
    Window* w = windowPointer();
    if (!w || !canBecomeFirstResponder())
        return false;
    return w->makeFirstResponder(std::static_pointer_cast<Responder>(shared_from_this()));
}

bool View::resignFirstResponder() {
    Window* w = windowPointer();
    if (w && w->firstResponder().get() == this)
        w->forgetFirstResponder(*this);
    return true;
}

bool View::isFirstResponder() const {
    Window* w = windowPointer();
    return w && w->firstResponder().get() == this;
}

// ---- gesture recognisers --------------------------------------------------------------------

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer)
        return;
    // Adding it again to the same view is ignored, so the list holds no duplicates. Leaving the
    // old view clears the recogniser's view, so that must come before the new one is set.
    if (auto old = recognizer->view()) {
        if (old.get() == this)
            return;
        old->removeGestureRecognizer(recognizer);
    }
    recognizers_.push_back(recognizer);
    recognizer->setView(std::static_pointer_cast<View>(shared_from_this()));
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto it = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
    if (it == recognizers_.end())
        return;
    recognizers_.erase(it);
    recognizer->setView(nullptr);
}

} // namespace platform
