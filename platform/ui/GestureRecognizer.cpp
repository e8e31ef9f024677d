/*
 * Records where the touch is and which state the gesture is in, and sends the actions when
 * setState enters Began, Changed or Ended. The touch methods here only store the first touch's
 * screen position and decide nothing about a gesture; that is left to subclasses, which report
 * through setState. Cancelling writes state_ directly and sends no action.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace platform {

void GestureRecognizer::addTarget(const Action& action) {
    for (const Action& a : actions_)
        if (a.sameAs(action))
            return;
    actions_.push_back(action);
}

void GestureRecognizer::removeTarget(const Object* target, const std::string& selector) {
    std::erase_if(actions_, [&](const Action& a) {
        return (!target || a.targetKey == target) && (selector.empty() || a.selector == selector);
    });
}

Point GestureRecognizer::locationInView(const View* view) const {
    if (view)
        return view->fromScreen(screenLocation_);
    // With no view given, the attached view serves to convert the screen point to window
    // coordinates. A detached recogniser returns the raw screen point.
    if (auto v = view_.lock())
        return v->convertPointTo(v->fromScreen(screenLocation_), nullptr);
    return screenLocation_;
}

void GestureRecognizer::setState(State state) {
    state_ = state;
    if (state == State::Began || state == State::Changed || state == State::Ended) {
        const auto keep = shared_from_this(); // an action may detach the recogniser
        // Looping over a copy lets an action add or remove targets; one removed during the loop is
        // still called this time.
        for (const Action& a : std::vector<Action>(actions_))
            a(this);
    }
}

void GestureRecognizer::reset() {
    state_ = State::Possible;
}

void GestureRecognizer::touchesBegan(const TouchSet& touches) {
    if (!touches.empty())
        screenLocation_ = touches.front()->screenLocation();
}

void GestureRecognizer::touchesMoved(const TouchSet& touches) {
    if (!touches.empty())
        screenLocation_ = touches.front()->screenLocation();
}

void GestureRecognizer::touchesEnded(const TouchSet& touches) {
    if (!touches.empty())
        screenLocation_ = touches.front()->screenLocation();
}

void GestureRecognizer::touchesCancelled(const TouchSet&) {
    state_ = State::Cancelled;
}

} // namespace platform
