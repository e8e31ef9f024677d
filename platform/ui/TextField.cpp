/*
 * Models editing as a series of questions to the delegate followed by changes and control events.
 * Focus changes, typing, pasting, return and clear each ask first, and a missing delegate or
 * unimplemented method counts as yes. Insertions go at the end of the text, since no cursor is
 * kept. Methods that call out hold a shared pointer to the field, so it must itself be owned by
 * one.
 */
#include "platform/ui/TextField.h"

#include "platform/foundation/Text.h"

namespace platform {

bool TextField::isClearButtonShown() const {
    switch (clearMode_) {
    case FieldViewMode::Always:
        return true;
    // While editing, the button also needs some text to clear; the opposite mode looks only at the
    // editing flag, so it shows even on an empty field.
    case FieldViewMode::WhileEditing:
        return editing_ && !text_.empty();
    case FieldViewMode::UnlessEditing:
        return !editing_;
    default:
        return false;
    }
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    // Keeps the field alive until the method returns, even if a callback drops its last other
    // owner.
    const auto keep = shared_from_this();
    auto d = delegate();
    if (!callOptional(d.get(), &TextFieldDelegate::textFieldShouldBeginEditing, *this).value_or(true))
        return false;
    if (!Control::becomeFirstResponder())
        return false;
    // Set before the callbacks, so they already see the field as editing.
    editing_ = true;
    callOptional(d.get(), &TextFieldDelegate::textFieldDidBeginEditing, *this);
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!editing_)
        return Control::resignFirstResponder();
    const auto keep = shared_from_this();
    auto d = delegate();
    if (!callOptional(d.get(), &TextFieldDelegate::textFieldShouldEndEditing, *this).value_or(true))
        return false;
    // Cleared before the calls below, so a nested resign from one of them takes the plain path
    // above and does not ask or notify twice.
    editing_ = false;
    Control::resignFirstResponder();
    callOptional(d.get(), &TextFieldDelegate::textFieldDidEndEditing, *this);
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    return true;
}

bool TextField::offer(const std::string& insertion) {
    auto d = delegate();
    // An empty range at the end of the text, counted in UTF-16 units: after one emoji of four
    // UTF-8 bytes the location is 2, not 4 or 1.
    const TextRange range{text::utf16Length(text_), 0};
    return callOptional(d.get(), &TextFieldDelegate::textFieldShouldChangeCharacters, *this, range, insertion)
        .value_or(true);
}

void TextField::typeText(const std::string& text) {
    const auto keep = shared_from_this();
    const std::string clean = text::sanitizeUtf8(text);
    for (std::size_t i = 0; i < clean.size();) {
        // The lead byte gives the length of the code point: 0xC3, which starts "é", falls in the
        // two-byte case. An accent sent as a separate combining mark is therefore offered
        // separately.
        std::size_t n = 1;
        const auto lead = static_cast<unsigned char>(clean[i]);
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        const std::string character = clean.substr(i, n);
        i += n;
        if (character == "\n") {
            pressReturn();
            continue;
        }
        if (offer(character)) {
            text_ += character;
            sendActionsForControlEvents(ControlEventEditingChanged);
        }
    }
}

void TextField::pasteText(const std::string& text) {
    const auto keep = shared_from_this();
    const std::string clean = text::sanitizeUtf8(text);
    if (clean.empty() || !offer(clean))
        return;
    text_ += clean;
    sendActionsForControlEvents(ControlEventEditingChanged);
}

void TextField::pressReturn() {
    const auto keep = shared_from_this();
    auto d = delegate();
    const TextRange range{text::utf16Length(text_), 0};
    const auto change = callOptional(d.get(), &TextFieldDelegate::textFieldShouldChangeCharacters, *this,
                                     range, std::string("\n"));
    if (change && !*change)
        return;
    const bool shouldReturn =
        callOptional(d.get(), &TextFieldDelegate::textFieldShouldReturn, *this).value_or(true);
    // Without an action for this event, return leaves the field editing. With one, the action runs
    // first, and the delegate can still refuse to end editing.
    if (shouldReturn && !actionsFor(ControlEventEditingDidEndOnExit).empty()) {
        sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
        resignFirstResponder();
    }
}

void TextField::pressClear() {
    const auto keep = shared_from_this();
    auto d = delegate();
    if (!callOptional(d.get(), &TextFieldDelegate::textFieldShouldClear, *this).value_or(true))
        return;
    text_.clear();
    sendActionsForControlEvents(ControlEventEditingChanged);
}

void TextField::touchesEnded(const TouchSet& touches, const Event* event) {
    // Read before the base call, which may end the tracking.
    const bool wasTracking = isTracking();
    Control::touchesEnded(touches, event);
    if (wasTracking && isEnabled())
        becomeFirstResponder();
}

} // namespace platform
