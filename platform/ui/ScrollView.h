#pragma once
// Scroll-view properties (data only: nothing scrolls by itself).

#include "platform/ui/View.h"

namespace platform {

enum class ScrollInsetAdjustment { Automatic = 0, ScrollableAxes = 1, Never = 2, Always = 3 };

class ScrollView : public View {
public:
    using View::View;
    std::string_view className() const override { return "ScrollView"; }

    virtual Size contentSize() const { return contentSize_; }
    void setContentSize(Size size) { contentSize_ = size; }
    Point contentOffset() const { return contentOffset_; }
    void setContentOffset(Point offset) { contentOffset_ = offset; }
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

private:
    Size contentSize_;
    Point contentOffset_;
    EdgeInsets contentInset_;
    bool bounces_ = true;
    bool scrollEnabled_ = true;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    ScrollInsetAdjustment adjustment_ = ScrollInsetAdjustment::Automatic;
};

} // namespace platform
