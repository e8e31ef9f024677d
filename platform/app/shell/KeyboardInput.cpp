/*
 * Turns one GDK key event into an edit of the text field that is first responder. The press method
 * first settles whether the responder is a text field, then handles the editing keys, and lets
 * what remains through as typed text only if it is printable. Backward deletion works on UTF-16
 * units, so the range offered to the delegate and the text that is cut agree.
 */
#include "platform/app/shell/KeyboardInput.h"

#include "platform/foundation/Text.h"
#include "platform/ui/TextField.h"

#include <gdk/gdkkeysyms.h>

namespace platform {

void KeyboardInput::deleteBackward(TextField& field) {
    const std::u16string units = text::toUtf16(field.text());
    if (units.empty())
        return;
    // A character outside the basic plane is two units, a high then a low surrogate, and both must
    // go together. For "a" plus an emoji there are three units, so the range becomes {1, 2} and
    // "a" remains.
    std::size_t length = 1;
    const char16_t last = units.back();
    if (last >= 0xDC00 && last <= 0xDFFF && units.size() >= 2 && units[units.size() - 2] >= 0xD800 &&
        units[units.size() - 2] <= 0xDBFF)
        length = 2;
    const TextRange range{units.size() - length, length};
    const auto delegate = field.delegate();
    const auto answer = callOptional(delegate.get(), &TextFieldDelegate::textFieldShouldChangeCharacters,
                                     field, range, std::string());
    // Only an explicit refusal stops the deletion; an empty answer lets it proceed.
    if (answer && !*answer)
        return;
    field.setText(text::fromUtf16(std::u16string_view(units).substr(0, units.size() - length)));
    field.sendActionsForControlEvents(ControlEventEditingChanged);
}

bool KeyboardInput::press(Responder& firstResponder, const GdkEventKey& key) {
    auto* field = dynamic_cast<TextField*>(&firstResponder);
    if (!field)
        return false;
    // Holds a reference for the whole call, since delegate and action callbacks may drop the last
    // other owner of the field.
    const auto keep = field->weak_from_this().lock();
    switch (key.keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        field->pressReturn();
        return true;
    case GDK_KEY_BackSpace:
        deleteBackward(*field);
        return true;
    default:
        break;
    }
    // Return and BackSpace were handled above whatever the modifiers; other Control or Mod1
    // combinations are reported as unused instead of being typed.
    if ((key.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0)
        return false;
    const gunichar c = gdk_keyval_to_unicode(key.keyval);
    if (c == 0 || !g_unichar_isprint(c))
        return false;
    char utf8[8] = {};
    // The buffer receives no terminator from this call, so the string is built from the returned
    // byte count.
    const int n = g_unichar_to_utf8(c, utf8);
    field->typeText(std::string(utf8, static_cast<std::size_t>(n)));
    return true;
}

} // namespace platform
