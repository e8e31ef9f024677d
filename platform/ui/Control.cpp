/*
 * Keeps a flat list of action and single-event pairs, and turns the touch callbacks into events
 * sent through it. touchesBegan starts tracking; the later touch methods act only while tracking_
 * is set and otherwise hand the touch to View. The highlight is brought up to date before an event
 * goes out, so handlers see the new state, and each state setter reports through stateDidChange.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Touch.h"

namespace platform {

void Control::addTarget(const Action& action, std::uint32_t events) {
    // The mask is split into one entry per bit: 0x41 gives a touch-down entry and a
    // touch-up-inside entry. Shifting the top bit out leaves 0, which ends the loop.
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((events & bit) == 0)
            continue;
        bool present = false;
        for (const Entry& e : entries_)
            present = present || (e.event == bit && e.action.sameAs(action));
        if (!present)
            entries_.push_back({action, static_cast<ControlEvent>(bit)});
    }
}

void Control::removeTarget(const Object* target, const std::string& selector, std::uint32_t events) {
    // As entries hold single bits, removing with 0x40 what was added with 0x41 leaves the
    // touch-down entry in place.
    std::erase_if(entries_, [&](const Entry& e) {
        return (e.event & events) != 0 && (!target || e.action.targetKey == target) &&
               (selector.empty() || e.action.selector == selector);
    });
}

std::vector<Action> Control::actionsFor(ControlEvent event) const {
    std::vector<Action> out;
    for (const Entry& e : entries_)
        if (e.event == event)
            out.push_back(e.action);
    return out;
}

void Control::sendActionsForControlEvents(std::uint32_t events) {
    // Protector: a handler may remove this control from its superview or close its screen.
    const auto keep = shared_from_this();
    // Collected before the first call, because a handler may add or remove targets and so change
    // entries_ during the loop. An action registered for two events in the mask is sent twice.
    std::vector<Action> toSend;
    for (const Entry& e : entries_)
        if ((e.event & events) != 0)
            toSend.push_back(e.action);
    for (const Action& a : toSend)
        a(this);
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    stateDidChange();
}

std::uint32_t Control::state() const {
    std::uint32_t s = ControlStateNormal;
    if (highlighted_)
        s |= ControlStateHighlighted;
    if (!enabled_)
        s |= ControlStateDisabled;
    if (selected_)
        s |= ControlStateSelected;
    return s;
}

bool Control::isWithinMargin(Point local) const {
    // Negative insets grow the rectangle: bounds of 100 by 40 at the origin accept x from -70 to
    // 170 and y from -70 to 110, edges included.
    const Rect grown = bounds().insetBy(-kTouchUpInsideMargin, -kTouchUpInsideMargin);
    return local.x >= grown.minX() && local.x <= grown.maxX() && local.y >= grown.minY() &&
           local.y <= grown.maxY();
}

void Control::touchesBegan(const TouchSet& touches, const Event* event) {
    if (!enabled_) {
        View::touchesBegan(touches, event);
        return;
    }
    tracking_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEventTouchDown);
}

void Control::touchesMoved(const TouchSet& touches, const Event* event) {
    if (!tracking_) {
        View::touchesMoved(touches, event);
        return;
    }
    const bool inside = !touches.empty() && isWithinMargin(touches.front()->locationInView(this));
    // The setter runs only when the touch crosses the margin, so stateDidChange is not called on
    // every move.
    if (inside != highlighted_)
        setHighlighted(inside);
    sendActionsForControlEvents(inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside);
}

void Control::touchesEnded(const TouchSet& touches, const Event* event) {
    if (!tracking_) {
        View::touchesEnded(touches, event);
        return;
    }
    tracking_ = false;
    setHighlighted(false);
    // A control disabled or hidden during the touch still drops its tracking and highlight, but
    // sends neither touch-up event.
    if (!enabled_ || isHidden())
        return;
    const bool inside = !touches.empty() && isWithinMargin(touches.front()->locationInView(this));
    sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const TouchSet& touches, const Event* event) {
    if (!tracking_) {
        View::touchesCancelled(touches, event);
        return;
    }
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEventTouchCancel);
}

} // namespace platform
