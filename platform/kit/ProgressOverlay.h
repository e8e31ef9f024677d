#pragma once
// A progress overlay: covers a window or a view (its bounds) with a background of its own (clear
// unless set) and an indeterminate spinner in the middle, and takes every touch that lands on it,
// so nothing beneath it can be touched. Showing and hiding animated fade over kFadeSeconds; an
// animated hide removes the overlay when the fade ends.

#include "platform/ui/View.h"

#include <memory>

namespace platform {

class ActivityIndicator;

class ProgressOverlay : public View {
public:
    static constexpr double kFadeSeconds = 0.3;

    explicit ProgressOverlay(const Rect& frame);
    std::string_view className() const override { return "ProgressOverlay"; }

    // Adds a new overlay on top of `host` (nothing for no host).
    static std::shared_ptr<ProgressOverlay> show(const std::shared_ptr<View>& host, bool animated);
    // Hides the front-most overlay on `host`; returns whether there was one.
    static bool hideFor(const std::shared_ptr<View>& host, bool animated);

    void hide(bool animated);
    bool isHiding() const { return hiding_; }
    std::shared_ptr<ActivityIndicator> spinner() const { return spinner_; }

    void layoutSubviews() override;
    void touchesBegan(const TouchSet&, const Event*) override {}
    void touchesMoved(const TouchSet&, const Event*) override {}
    void touchesEnded(const TouchSet&, const Event*) override {}
    void touchesCancelled(const TouchSet&, const Event*) override {}

private:
    std::shared_ptr<ActivityIndicator> spinner_;
    bool hiding_ = false;
};

} // namespace platform
