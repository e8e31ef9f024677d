/*
 * Keeps the view's hidden flag in step with the animating flag: starting shows the view, stopping
 * hides it if hidesWhenStopped is set, and a new indicator begins hidden because it is stopped.
 */
#include "platform/ui/ActivityIndicator.h"

namespace platform {

ActivityIndicator::ActivityIndicator(Style style) : style_(style) {
    setHidden(true);
}

ActivityIndicator::ActivityIndicator(const Rect& frame) : View(frame) {
    setHidden(true);
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    if (!animating_)
        setHidden(hides);
}

void ActivityIndicator::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicator::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_)
        setHidden(true);
}

} // namespace platform
