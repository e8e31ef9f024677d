#pragma once
// Key presses for the first responder: printable characters are typed (each offered to the
// field's should-change check, as typing on the device does), Return presses the return key, and
// BackSpace deletes the last character after offering the deletion (an empty replacement over
// the last character's UTF-16 range) to should-change. Answers whether the key was used.

#include <gdk/gdk.h>

namespace platform {

class Responder;
class TextField;

class KeyboardInput {
public:
    static bool press(Responder& firstResponder, const GdkEventKey& key);
    static void deleteBackward(TextField& field);
};

} // namespace platform
