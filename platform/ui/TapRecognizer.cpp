/*
 * Fails a tap once the finger strays too far from its starting point, and otherwise recognises it
 * on lift, measuring in screen coordinates after each base call.
 */
#include "platform/ui/TapRecognizer.h"

#include "platform/ui/Touch.h"

#include <cmath>

namespace platform {

namespace {

bool tooFar(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y) > TapRecognizer::kTolerance;
}

} // namespace

void TapRecognizer::touchesBegan(const TouchSet& touches) {
    GestureRecognizer::touchesBegan(touches);
    start_ = screenLocation_;
}

void TapRecognizer::touchesMoved(const TouchSet& touches) {
    GestureRecognizer::touchesMoved(touches);
    if (state() == State::Possible && tooFar(start_, screenLocation_))
        setState(State::Failed);
}

void TapRecognizer::touchesEnded(const TouchSet& touches) {
    GestureRecognizer::touchesEnded(touches);
    if (state() != State::Possible)
        return;
    // Measured again because the lift may bring a location that no move reported; exactly 10
    // points away still counts as a tap.
    if (tooFar(start_, screenLocation_))
        setState(State::Failed);
    else
        setState(kRecognized);
}

} // namespace platform
