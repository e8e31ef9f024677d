#pragma once
// A gesture recogniser: attached to one view at a time, it watches the touches that go down on
// that view or its subviews and, when it recognises its gesture, sends its actions (target +
// method, the recogniser as sender). When it recognises, the touched view gets touchesCancelled
// instead of touchesEnded.

#include "platform/foundation/Object.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/Responder.h"

#include <memory>
#include <vector>

namespace platform {

class View;

class GestureRecognizer : public Object {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    static constexpr State kRecognized = State::Ended;

    std::string_view className() const override { return "GestureRecognizer"; }

    // Adding the same target and method twice has no further effect.
    void addTarget(const Action& action);
    void removeTarget(const Object* target, const std::string& selector = {});

    std::shared_ptr<View> view() const { return view_.lock(); }
    State state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool cancelsTouchesInView() const { return cancelsTouches_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouches_ = cancels; }
    // Where the gesture is, in the given view's coordinates (nullptr: the window's).
    Point locationInView(const View* view) const;

    // ---- driven by the touch router ----
    virtual void touchesBegan(const TouchSet& touches);
    virtual void touchesMoved(const TouchSet& touches);
    virtual void touchesEnded(const TouchSet& touches);
    virtual void touchesCancelled(const TouchSet& touches);
    // Back to Possible for the next touch sequence.
    void reset();
    // Called by View when attached or detached.
    void setView(const std::shared_ptr<View>& view) { view_ = view; }

protected:
    void setState(State state);
    Point screenLocation_;

private:
    std::weak_ptr<View> view_;
    std::vector<Action> actions_;
    State state_ = State::Possible;
    bool enabled_ = true;
    bool cancelsTouches_ = true;
};

} // namespace platform
