#pragma once
// A scroll view: a window onto content larger than itself. The content offset is the origin of
// the view's bounds, so the offset moves what is drawn and what is hit-tested with no further
// work: a subview at content point (0, 500) shows at the top once the offset is (0, 500).
//
// The user scrolls it by dragging (the touch router hands it a touch that has moved more than
// kDragSlop points, also one that went down on a control inside it, which is cancelled) or with a
// wheel (the desktop shell). A user's scroll keeps the offset between minimumContentOffset() and
// maximumContentOffset(): it neither bounces nor glides on after the finger lifts. Setting the
// offset from code is not limited. Like the platform's, a scroll view clips its content.

#include "platform/ui/View.h"

namespace platform {

enum class ScrollInsetAdjustment { Automatic = 0, ScrollableAxes = 1, Never = 2, Always = 3 };

class ScrollView : public View {
public:
    // A touch that moves farther than this from where it went down scrolls (the tap recogniser's
    // tolerance, so a touch is either a tap or a scroll).
    static constexpr double kDragSlop = 10;

    ScrollView();
    explicit ScrollView(const Rect& frame);
    std::string_view className() const override { return "ScrollView"; }

    virtual Size contentSize() const { return contentSize_; }
    void setContentSize(Size size) { contentSize_ = size; }
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& inset) { contentInset_ = inset; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
    ScrollInsetAdjustment contentInsetAdjustmentBehavior() const { return adjustment_; }
    void setContentInsetAdjustmentBehavior(ScrollInsetAdjustment behavior) { adjustment_ = behavior; }

    void setBounds(const Rect& bounds) override;

    // ---- scrolling by the user ----
    // (-left inset, -top inset), and the offset that shows the end of the content with the
    // bottom and right insets (never less than the minimum).
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;
    Point clampedContentOffset(Point offset) const;
    // Scrolling is enabled and the content (with its insets) is larger than the view that way.
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    bool isDragging() const { return dragging_; }
    // A drag: the offset follows the finger, `translation` being how far it has moved since the
    // drag began (in the superview's coordinates), limited as above.
    void beginDragging();
    void dragBy(Point translation);
    void endDragging();
    // A wheel's scroll by `delta` points, limited as above; answers whether the offset moved.
    bool scrollBy(Point delta);

protected:
    // The offset has changed (by code or by the user).
    virtual void contentOffsetDidChange() {}

private:
    Size contentSize_;
    EdgeInsets contentInset_;
    bool bounces_ = true;
    bool scrollEnabled_ = true;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    ScrollInsetAdjustment adjustment_ = ScrollInsetAdjustment::Automatic;
    bool dragging_ = false;
    Point dragStart_;
};

} // namespace platform
