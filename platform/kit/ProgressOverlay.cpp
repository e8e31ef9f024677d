/*
 * Lays a view with a spinner over a host view and removes it again, with an optional fade each
 * way. show() builds and attaches the overlay; hideFor() searches a host for one that is not yet
 * leaving and passes it to hide(). The hiding_ flag is set once and never cleared, so an overlay
 * is hidden one time and is not reused.
 */
#include "platform/kit/ProgressOverlay.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ViewAnimation.h"

namespace platform {

ProgressOverlay::ProgressOverlay(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::clear());
}

std::shared_ptr<ProgressOverlay> ProgressOverlay::show(const std::shared_ptr<View>& host, bool animated) {
    if (!host)
        return nullptr;
    auto overlay = std::make_shared<ProgressOverlay>(host->bounds());
    overlay->spinner_ = std::make_shared<ActivityIndicator>(ActivityIndicator::Style::WhiteLarge);
    overlay->spinner_->setFrame({0, 0, 37, 37});
    overlay->addSubview(overlay->spinner_);
    overlay->spinner_->startAnimating();
    // Centres the spinner at once, without waiting for a later layout pass.
    overlay->layoutSubviews();
    host->addSubview(overlay);
    if (animated) {
        overlay->setAlpha(0);
        ViewAnimation::animate(kFadeSeconds, [&] { overlay->setAlpha(1); });
    }
    return overlay;
}

bool ProgressOverlay::hideFor(const std::shared_ptr<View>& host, bool animated) {
    if (!host)
        return false;
    const auto& subs = host->subviews();
    // The walk goes from the last subview, the front-most, to the first. Overlays already fading
    // are skipped, so two calls in a row hide two stacked overlays. It returns straight after
    // hide(), which can change the list being walked.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto overlay = std::dynamic_pointer_cast<ProgressOverlay>(*it); overlay && !overlay->hiding_) {
            overlay->hide(animated);
            return true;
        }
    return false;
}

void ProgressOverlay::hide(bool animated) {
    if (hiding_)
        return;
    hiding_ = true;
    // Removal may drop the host's reference to this overlay, so this pointer keeps it alive to the
    // end of the call, and the completion block's copy does so until the fade ends.
    auto self = std::static_pointer_cast<ProgressOverlay>(shared_from_this());
    if (!animated || !superview()) {
        spinner_->stopAnimating();
        removeFromSuperview();
        return;
    }
    ViewAnimation::animate(
        kFadeSeconds, [&] { setAlpha(0); },
        [self](bool) {
            self->spinner_->stopAnimating();
            self->removeFromSuperview();
        });
}

void ProgressOverlay::layoutSubviews() {
    if (spinner_) {
        const Rect b = bounds();
        spinner_->setCenter({b.midX(), b.midY()});
    }
}

} // namespace platform
