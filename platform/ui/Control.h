#pragma once
// A control: sends actions (target + method, the control as sender) for its events. Adding the
// same target, method and event again has no further effect. An enabled control absorbs the
// touches that go down on it; a disabled one passes them on like a plain view and sends nothing.
// Touch-up-inside is judged only where the touch ends: within the bounds grown by
// kTouchUpInsideMargin points on every side.

#include "platform/ui/View.h"

#include <cstdint>
#include <vector>

namespace platform {

enum ControlEvent : std::uint32_t {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDownRepeat = 1u << 1,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
    ControlEventAllTouchEvents = 0x00000FFFu,
    ControlEventAllEditingEvents = 0x000F0000u,
    ControlEventAllEvents = 0xFFFFFFFFu,
};

enum ControlState : std::uint32_t {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

class Control : public View {
public:
    static constexpr double kTouchUpInsideMargin = 70;

    using View::View;
    std::string_view className() const override { return "Control"; }

    void addTarget(const Action& action, std::uint32_t events);
    // A null target or an empty selector matches every one.
    void removeTarget(const Object* target, const std::string& selector, std::uint32_t events);
    // The actions registered for one event, in registration order.
    std::vector<Action> actionsFor(ControlEvent event) const;
    // Sends the actions of every event in the mask, in registration order.
    virtual void sendActionsForControlEvents(std::uint32_t events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    std::uint32_t state() const;
    bool isTracking() const { return tracking_; }

    void touchesBegan(const TouchSet& touches, const Event* event) override;
    void touchesMoved(const TouchSet& touches, const Event* event) override;
    void touchesEnded(const TouchSet& touches, const Event* event) override;
    void touchesCancelled(const TouchSet& touches, const Event* event) override;

protected:
    // A state change that may change the look (buttons pick their per-state content).
    virtual void stateDidChange() {}
    bool isWithinMargin(Point local) const;

private:
    struct Entry {
        Action action;
        ControlEvent event;
    };
    std::vector<Entry> entries_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
};

} // namespace platform
