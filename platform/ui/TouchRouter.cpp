/*
 * Carries a finger from touch-down to lift. begin() picks the view and its recognisers, and move()
 * and end() keep sending to them wherever the finger goes, recognisers before the view. Once the
 * movement becomes a scroll, those receivers are cancelled and only the scroll view is driven.
 * This progress is kept on the touch itself, so callers must pass back the object that begin()
 * returned. Wheel input scrolls directly, without a touch.
 */
#include "platform/ui/TouchRouter.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <utility>

namespace platform {

namespace {

std::shared_ptr<Control> nearestControl(const std::shared_ptr<View>& view) {
    for (auto v = view; v; v = v->superview())
        if (auto control = std::dynamic_pointer_cast<Control>(v))
            return control;
    return nullptr;
}

std::vector<std::shared_ptr<GestureRecognizer>> recognizersFor(const std::shared_ptr<View>& hit) {
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    const auto control = nearestControl(hit);
    for (auto v = hit; v; v = v->superview())
        for (const auto& r : v->gestureRecognizers()) {
            if (!r->isEnabled())
                continue;
            // A tap recogniser on an ancestor of the nearest control is left out, so tapping a
            // button inside a tappable panel does not also fire the panel. Recognisers on the
            // control itself or beneath it stay, as do other kinds above it.
            const bool aboveControl = control && v != control && control->isDescendantOf(*v);
            if (aboveControl && dynamic_cast<TapRecognizer*>(r.get()))
                continue;
            out.push_back(r);
        }
    return out;
}

// The innermost scroll view at or above `view` that can scroll along the main direction of `delta`.
std::shared_ptr<ScrollView> scrollViewFor(const std::shared_ptr<View>& view, Point delta) {
    // A delta of (6, -4) counts as horizontal; a tie such as (5, 5) counts as vertical.
    const bool across = std::abs(delta.x) > std::abs(delta.y);
    for (auto v = view; v; v = v->superview()) {
        auto scroll = std::dynamic_pointer_cast<ScrollView>(v);
        if (!scroll || !scroll->isUserInteractionEnabled())
            continue;
        if (across ? scroll->canScrollHorizontally() : scroll->canScrollVertically())
            return scroll;
    }
    return nullptr;
}

// How far the finger has moved since `from`, in the scroll view's superview (whose coordinates
// the scrolling does not move).
Point translationIn(const ScrollView& scroll, Point from, Point to) {
    if (auto super = scroll.superview()) {
        const Point a = super->fromScreen(from);
        const Point b = super->fromScreen(to);
        return {b.x - a.x, b.y - a.y};
    }
    return {to.x - from.x, to.y - from.y};
}

// Decides, once, whether a moving touch becomes a scroll; when it does, the view and the
// recognisers let go of it.
bool startsScrolling(const std::shared_ptr<Touch>& touch, const std::shared_ptr<View>& view,
                     Point screenPoint) {
    // A touch that already scrolls is handled by the callers before this point, so a decided touch
    // here is one that found no scroll view and stays with its view.
    if (touch->scrollDecided)
        return false;
    const Point start = touch->downScreenLocation;
    const Point moved{screenPoint.x - start.x, screenPoint.y - start.y};
    if (std::hypot(moved.x, moved.y) <= ScrollView::kDragSlop)
        return false;
    // Set before the search so that a failure is final too: if the first move past the slop is
    // sideways and only vertical scrolling is possible, a later downward move does not start a
    // scroll.
    touch->scrollDecided = true;
    auto scroll = scrollViewFor(view, moved);
    if (!scroll)
        return false;
    touch->scrolls = true;
    touch->scrolling = scroll;
    const TouchSet touches{touch};
    const Event event(touches, Scheduler::main().now());
    // Empties the touch's list before calling out, so these recognisers get no further events from
    // this touch and the loop runs over a list no callback can change.
    const auto recognizers = std::exchange(touch->recognizers, {});
    for (const auto& r : recognizers) {
        r->touchesCancelled(touches);
        r->reset();
    }
    view->touchesCancelled(touches, &event);
    scroll->beginDragging();
    // Measured from touch-down, so the distance covered within the slop is included in the first
    // drag.
    scroll->dragBy(translationIn(*scroll, start, screenPoint));
    return true;
}

} // namespace

std::shared_ptr<View> TouchRouter::hitTest(Point screenPoint, std::shared_ptr<Window>* windowOut) {
    const auto windows = Application::shared()->windows();
    // Goes from the back of the list, so where windows overlap the last one is asked first; a
    // window without a hit lets the next one try.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const auto& window = *it;
        if (!window->isVisible())
            continue;
        if (auto hit = window->hitTest(window->fromScreen(screenPoint), nullptr)) {
            if (windowOut)
                *windowOut = window;
            return hit;
        }
    }
    return nullptr;
}

std::shared_ptr<Touch> TouchRouter::begin(Point screenPoint) {
    auto touch = std::make_shared<Touch>();
    touch->moveTo(screenPoint, Scheduler::main().now());
    // The second call copies the point into the previous location as well, which would otherwise
    // still be the default point.
    touch->moveTo(screenPoint, Scheduler::main().now());
    touch->setPhase(Touch::Phase::Began);
    touch->downScreenLocation = screenPoint;
    std::shared_ptr<Window> window;
    auto view = hitTest(screenPoint, &window);
    // The touch is returned even without a target; later calls update its location and phase but
    // reach no view.
    if (!view)
        return touch;
    touch->setView(view);
    touch->setWindow(window);
    touch->recognizers = recognizersFor(view);
    const TouchSet touches{touch};
    const Event event(touches, Scheduler::main().now());
    for (const auto& r : touch->recognizers) {
        // Clears what an earlier touch left behind, since move() and end() pass over recognisers
        // that are not in the Possible state.
        r->reset();
        r->touchesBegan(touches);
    }
    view->touchesBegan(touches, &event);
    return touch;
}

void TouchRouter::move(const std::shared_ptr<Touch>& touch, Point screenPoint) {
    if (!touch)
        return;
    touch->moveTo(screenPoint, Scheduler::main().now());
    touch->setPhase(Touch::Phase::Moved);
    if (touch->scrolls) {
        // Passes the whole distance since touch-down, not the step since the last move: going from
        // y = 100 to 130 and then 150 sends 30 and then 50 when the superview is unscaled.
        if (auto scroll = touch->scrolling.lock())
            scroll->dragBy(translationIn(*scroll, touch->downScreenLocation, screenPoint));
        return;
    }
    auto view = touch->view();
    if (!view)
        return;
    if (startsScrolling(touch, view, screenPoint))
        return;
    const TouchSet touches{touch};
    const Event event(touches, Scheduler::main().now());
    // Loops over a copy, since a callback could change the touch's own list.
    for (const auto& r : std::vector(touch->recognizers))
        if (r->state() == GestureRecognizer::State::Possible)
            r->touchesMoved(touches);
    view->touchesMoved(touches, &event);
}

void TouchRouter::end(const std::shared_ptr<Touch>& touch, Point screenPoint) {
    if (!touch)
        return;
    touch->moveTo(screenPoint, Scheduler::main().now());
    touch->setPhase(Touch::Phase::Ended);
    if (touch->scrolls) {
        if (auto scroll = touch->scrolling.lock()) {
            scroll->dragBy(translationIn(*scroll, touch->downScreenLocation, screenPoint));
            scroll->endDragging();
        }
        touch->scrolling.reset();
        return;
    }
    auto view = touch->view();
    if (!view)
        return;
    if (startsScrolling(touch, view, screenPoint)) {
        // A touch that jumped past the slop and lifted at once: the scroll is all there is.
        if (auto scroll = touch->scrolling.lock())
            scroll->endDragging();
        touch->scrolling.reset();
        return;
    }
    const TouchSet touches{touch};
    const Event event(touches, Scheduler::main().now());
    bool cancelView = false;
    // Takes the list off the touch but keeps the recognisers alive until the final reset.
    const auto recognizers = std::move(touch->recognizers);
    for (const auto& r : recognizers) {
        if (r->state() != GestureRecognizer::State::Possible)
            continue;
        r->touchesEnded(touches);
        // One recognised gesture that cancels touches is enough to turn the view's end into a
        // cancel, which is why the recognisers must finish before the view is told.
        if (r->state() == GestureRecognizer::kRecognized && r->cancelsTouchesInView())
            cancelView = true;
    }
    if (cancelView)
        view->touchesCancelled(touches, &event);
    else
        view->touchesEnded(touches, &event);
    // Comes after the view has been told, and includes recognisers that failed earlier, so all are
    // ready for another touch.
    for (const auto& r : recognizers)
        r->reset();
}

void TouchRouter::cancel(const std::shared_ptr<Touch>& touch) {
    if (!touch)
        return;
    touch->setPhase(Touch::Phase::Cancelled);
    if (touch->scrolls) {
        if (auto scroll = touch->scrolling.lock())
            scroll->endDragging();
        touch->scrolling.reset();
        return; // the view let go of the touch when the scroll began
    }
    auto view = touch->view();
    const TouchSet touches{touch};
    const Event event(touches, Scheduler::main().now());
    // Recognisers are told even if the view has gone, so they do not wait for a lift that will not
    // come.
    for (const auto& r : std::move(touch->recognizers))
        r->touchesCancelled(touches);
    if (view)
        view->touchesCancelled(touches, &event);
}

bool TouchRouter::wheel(Point screenPoint, Point delta) {
    // A zero delta has no direction and would otherwise be taken as vertical.
    if (delta.x == 0 && delta.y == 0)
        return false;
    auto scroll = scrollViewFor(hitTest(screenPoint), delta);
    // True only if a scroll view was found and its scrollBy returned true; a point over no view
    // finds none.
    return scroll && scroll->scrollBy(delta);
}

} // namespace platform
