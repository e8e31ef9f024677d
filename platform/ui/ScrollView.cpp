/*
 * Keeps the scroll position in the origin of the view's bounds, so offset changes pass through
 * setBounds, which reports them to the subclass hook. Drags and wheel steps are limited to a range
 * worked out from content size, insets and view size; setContentOffset applies no limit.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace platform {

ScrollView::ScrollView() {
    setClipsToBounds(true);
}

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
}

void ScrollView::setContentOffset(Point offset) {
    setBounds({offset, bounds().size});
}

void ScrollView::setBounds(const Rect& bounds) {
    const Point before = contentOffset();
    View::setBounds(bounds);
    // A change of size alone does not call the hook.
    if (contentOffset() != before)
        contentOffsetDidChange();
}

Point ScrollView::minimumContentOffset() const {
    return {-contentInset_.left, -contentInset_.top};
}

Point ScrollView::maximumContentOffset() const {
    const Size content = contentSize();
    const Size view = bounds().size;
    const Point least = minimumContentOffset();
    // With no top inset, content 1000 high, a bottom inset of 20 and a view 600 high give 420.
    // Content 300 high would give -280 and is raised to the minimum, which also keeps the range
    // valid for std::clamp.
    return {std::max(least.x, content.width + contentInset_.right - view.width),
            std::max(least.y, content.height + contentInset_.bottom - view.height)};
}

Point ScrollView::clampedContentOffset(Point offset) const {
    const Point least = minimumContentOffset();
    const Point most = maximumContentOffset();
    return {std::clamp(offset.x, least.x, most.x), std::clamp(offset.y, least.y, most.y)};
}

bool ScrollView::canScrollHorizontally() const {
    return scrollEnabled_ && maximumContentOffset().x > minimumContentOffset().x;
}

bool ScrollView::canScrollVertically() const {
    return scrollEnabled_ && maximumContentOffset().y > minimumContentOffset().y;
}

void ScrollView::beginDragging() {
    dragging_ = true;
    // dragBy measures from this point, so its translation is the total so far, not a step: from
    // 100, a translation of -30 gives 130 however often it is sent.
    dragStart_ = contentOffset();
}

void ScrollView::dragBy(Point translation) {
    if (!dragging_)
        return;
    // An axis the content does not fill stays where it is, even when the offset was set beyond
    // the limits by code.
    Point wanted{dragStart_.x - translation.x, dragStart_.y - translation.y};
    wanted = clampedContentOffset(wanted);
    if (!canScrollHorizontally())
        wanted.x = contentOffset().x;
    if (!canScrollVertically())
        wanted.y = contentOffset().y;
    if (wanted != contentOffset())
        setContentOffset(wanted);
}

void ScrollView::endDragging() {
    dragging_ = false;
}

bool ScrollView::scrollBy(Point delta) {
    Point wanted = contentOffset();
    // Here the delta is added to the current offset. With a maximum of 420, a step of 50 from 400
    // stops at 420 and answers true; the next one answers false.
    if (canScrollHorizontally())
        wanted.x = clampedContentOffset({wanted.x + delta.x, wanted.y}).x;
    if (canScrollVertically())
        wanted.y = clampedContentOffset({wanted.x, wanted.y + delta.y}).y;
    if (wanted == contentOffset())
        return false;
    setContentOffset(wanted);
    return true;
}

} // namespace platform
