#pragma once
// One finger on the screen: the view it belongs to (the hit-tested view where it went down) and
// its locations, readable in any view's coordinates.

#include "platform/foundation/Object.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Responder.h"

#include <memory>

namespace platform {

class View;
class Window;
class GestureRecognizer;
class ScrollView;

class Touch : public Object {
public:
    enum class Phase { Began, Moved, Stationary, Ended, Cancelled };

    std::string_view className() const override { return "Touch"; }

    Phase phase() const { return phase_; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<Window> window() const { return window_.lock(); }
    // In the given view's coordinates; nullptr means the touch's window.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    double timestamp() const { return timestamp_; }
    int tapCount() const { return 1; }

    // ---- set by the router ----
    void setPhase(Phase phase) { phase_ = phase; }
    void setView(const std::shared_ptr<View>& view) { view_ = view; }
    void setWindow(const std::shared_ptr<Window>& window) { window_ = window; }
    // Screen coordinates.
    void moveTo(Point screenPoint, double timestamp);
    Point screenLocation() const { return screen_; }
    // The recognisers that watch this touch (from the hit view up to its window).
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    // Where it went down (screen coordinates).
    Point downScreenLocation;
    // Whether the touch has moved far enough to be a scroll, and the scroll view it then drags
    // (none when no scroll view around its view could scroll that way).
    bool scrollDecided = false;
    bool scrolls = false;
    std::weak_ptr<ScrollView> scrolling;

private:
    Point fromScreen(Point screenPoint, const View* view) const;

    Phase phase_ = Phase::Began;
    std::weak_ptr<View> view_;
    std::weak_ptr<Window> window_;
    Point screen_;
    Point previousScreen_;
    double timestamp_ = 0;
};

class Event {
public:
    explicit Event(TouchSet touches, double timestamp)
        : touches_(std::move(touches)), timestamp_(timestamp) {}
    const TouchSet& allTouches() const { return touches_; }
    double timestamp() const { return timestamp_; }

private:
    TouchSet touches_;
    double timestamp_;
};

} // namespace platform
