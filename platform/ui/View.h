#pragma once
// A view: one rectangle of the tree. Views own their subviews (in order, the last on top) and
// know their superview and window weakly. Geometry lives in the view's layer: centre is the
// layer's position, bounds the layer's bounds, and the transform applies about the anchor point.
//
// Layout: a view marked as needing layout (added to a window, bounds size changed, asked with
// setNeedsLayout) is laid out in the layout pass at the end of the turn, top-down; layoutSubviews
// runs on every pass that covers the view (see LayoutPass.h).

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Layer.h"
#include "platform/ui/Responder.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Window;
class GestureRecognizer;
class View;

// A step of the layout pass that is not the view's own layoutSubviews: constraints and layout
// containers of scene files attach here. Runs before layoutSubviews.
class LayoutExtension {
public:
    virtual ~LayoutExtension() = default;
    virtual void layout(View& view) = 0;
};

class View : public Responder {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;
    std::string_view className() const override { return "View"; }

    // ---- geometry ----
    Rect frame() const { return layer_->frame(); }
    // Sets bounds size and centre for the untransformed frame (the Parts never set a frame on a
    // transformed view).
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return layer_->bounds(); }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return layer_->position(); }
    void setCenter(Point center);
    AffineTransform transform() const { return transform_; }
    void setTransform(const AffineTransform& transform);

    // ---- look and behaviour ----
    double alpha() const { return layer_->opacity(); }
    void setAlpha(double alpha);
    bool isHidden() const { return layer_->isHidden(); }
    virtual void setHidden(bool hidden);
    std::optional<Color> backgroundColor() const { return layer_->backgroundColor(); }
    virtual void setBackgroundColor(std::optional<Color> color);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return interactionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { interactionEnabled_ = enabled; }
    bool clipsToBounds() const { return layer_->masksToBounds(); }
    void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
    const std::shared_ptr<Layer>& layer() const { return layer_; }

    // ---- tree ----
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    virtual std::shared_ptr<Window> window() const;
    // Adds on top; a view that has a superview moves. Adding a view to itself or to one of its
    // descendants is refused (logged).
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void removeFromSuperview();
    bool isDescendantOf(const View& other) const;
    // Self first, then descendants depth-first in subview order.
    std::shared_ptr<View> viewWithTag(int tag);

    // Tree hooks for subclasses (the window is what the view will have, or nullptr).
    virtual void willMoveToSuperview(View* /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* /*newWindow*/) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View& /*subview*/) {}
    virtual void willRemoveSubview(View& /*subview*/) {}

    // ---- layout ----
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this view and its subtree now, where marked.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // The update-constraints request only marks the view as needing layout.
    void setNeedsUpdateConstraints() { setNeedsLayout(); }
    void addLayoutExtension(const std::shared_ptr<LayoutExtension>& extension);
    virtual Size sizeThatFits(Size size) const { return bounds().size.isEmpty() ? Size{} : size; }
    // Keeps the origin of the frame, takes the size sizeThatFits gives for the current size.
    virtual void sizeToFit();
    virtual Size intrinsicContentSize() const { return {-1, -1}; }

    // ---- coordinates ----
    // nullptr means this view's window (or its root when it has none).
    Point convertPointTo(Point point, const View* to) const;
    Point convertPointFrom(Point point, const View* from) const;
    Rect convertRectTo(const Rect& rect, const View* to) const;
    // The view's coordinates <-> its superview's (or, for a root, the screen's).
    Point toSuperview(Point point) const;
    Point fromSuperview(Point point) const;
    Point toScreen(Point point) const;
    Point fromScreen(Point point) const;

    // ---- touches ----
    // Hidden views, views with alpha below 0.01 and views with interaction off take no touches;
    // the point must lie inside this view (and so, through the recursion, inside every ancestor).
    virtual std::shared_ptr<View> hitTest(Point point, const Event* event);
    virtual bool pointInside(Point point, const Event* event) const;
    std::shared_ptr<Responder> nextResponder() const override;
    // The controller whose root view this is; it becomes the view's next responder.
    void setOwningController(const std::shared_ptr<Responder>& controller) { controller_ = controller; }
    std::shared_ptr<Responder> owningController() const { return controller_.lock(); }
    // Resigns any first responder in this view's subtree; returns whether one was resigned.
    bool endEditing(bool force);

    // ---- first responder (per window) ----
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool isFirstResponder() const override;

    // ---- gesture recognisers ----
    // Overridable: a subclass may react to (or redirect) the attachment. A recogniser belongs to
    // one view at a time; adding it to another view moves it.
    virtual void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

    // ---- for the layout pass ----
    // Runs the extensions and layoutSubviews when marked, then the subviews'.
    void layoutSubtree();
    // Windows answer themselves; other views their superview's.
    virtual Window* windowPointer() const;

protected:
    // Called by subclasses' setters of animatable values so that an enclosing animation block
    // records the change.
    void recordChange(const char* keyPath, const AnimationValue& from, const AnimationValue& to);
    void markSubtreeNeedsLayout();

private:
    void attach(const std::shared_ptr<View>& view, std::size_t index);
    void moveToWindow(Window* from, Window* to);
    std::size_t layerIndexForSubview(std::size_t index) const;

    std::shared_ptr<Layer> layer_;
    AffineTransform transform_;
    int tag_ = 0;
    bool interactionEnabled_ = true;
    bool needsLayout_ = true;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::weak_ptr<Responder> controller_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::vector<std::shared_ptr<LayoutExtension>> extensions_;
};

} // namespace platform
