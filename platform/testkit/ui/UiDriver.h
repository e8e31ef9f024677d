#pragma once
// The UI driver for tests: sets up the screen, finds views, touches them the way a finger would
// (hit-tested, so whatever lies in front catches the touch), types, reads animations in flight
// and forces layout passes. Every touch operation ends its turn: due main-queue work and the
// layout pass run before it returns.

#include "platform/ui/Orientation.h"
#include "platform/ui/ViewAnimation.h"

#include "platform/gfx/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Touch;
class View;
class Window;
class TextField;
class TextView;
} // namespace platform

namespace platform::testkit {

class UiDriver {
public:
    // ---- screen ----
    void setScreenSize(Size portraitSize);
    // Offers a device rotation; returns whether the interface turned.
    bool rotate(Orientation orientation);
    void setSafeAreaInsets(const EdgeInsets& insets);

    // ---- looking ----
    std::vector<std::shared_ptr<Window>> windows() const;
    std::shared_ptr<Window> keyWindow() const;
    // Depth-first over every window (back to front) or under one view.
    std::vector<std::shared_ptr<View>> findAll(const std::function<bool(const View&)>& match,
                                               const std::shared_ptr<View>& under = nullptr) const;
    std::vector<std::shared_ptr<View>> findByClassName(std::string_view name,
                                                       const std::shared_ptr<View>& under = nullptr) const;
    std::shared_ptr<View> findByTag(int tag, const std::shared_ptr<View>& under = nullptr) const;
    // Labels, buttons (current title), text fields and text views whose text equals `text`.
    std::vector<std::shared_ptr<View>> findByText(const std::string& text,
                                                  const std::shared_ptr<View>& under = nullptr) const;
    static std::string textOf(const View& view);
    // Whether the view and all its ancestors are shown (not hidden, alpha >= 0.01).
    static bool isShown(const View& view);

    // ---- touching (screen coordinates) ----
    // Taps at the view's centre; returns the view that the touch went to (maybe a cover in front).
    std::shared_ptr<View> tap(const std::shared_ptr<View>& view);
    std::shared_ptr<View> tapAt(Point screenPoint);
    std::shared_ptr<Touch> touchDown(Point screenPoint);
    void touchMove(const std::shared_ptr<Touch>& touch, Point screenPoint);
    void touchUp(const std::shared_ptr<Touch>& touch, Point screenPoint);
    // Down at `from`, `steps` moves to `to`, up at `to`.
    void drag(Point from, Point to, int steps = 4);
    static Point centerOnScreen(const View& view);

    // ---- keyboard ----
    // Makes the field first responder (through its should-begin check) and types each character.
    void type(const std::shared_ptr<TextField>& field, const std::string& text);
    void paste(const std::shared_ptr<TextField>& field, const std::string& text);
    void pressReturn(const std::shared_ptr<TextField>& field);
    void clear(const std::shared_ptr<TextField>& field);
    // A tap at a point in the text view's coordinates; answers the character position it hits.
    std::size_t tapText(const std::shared_ptr<TextView>& textView, Point local);

    // ---- time and layout ----
    std::vector<ViewAnimation::InFlight> animationsInFlight() const { return ViewAnimation::inFlight(); }
    void layout();
    void advance(double seconds);
    // Runs what is due now (and with it the layout pass).
    void settle();
};

} // namespace platform::testkit
