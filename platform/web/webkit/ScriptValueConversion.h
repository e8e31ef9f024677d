#pragma once
// Internal to the WebKit engine: script values to Values and back to text.

#include "platform/foundation/Value.h"

#include <jsc/jsc.h>

#include <string>

namespace platform {

// Strings stay text, numbers are integers when whole (and in range) else reals, booleans stay
// booleans, undefined and null become null; objects and arrays go through their JSON form (one
// that cannot be written, a cycle for example, becomes null).
Value valueFromScript(JSCValue* value);
// The synchronous evaluation's text: a string as it is, a number or boolean in its script form,
// anything else "".
std::string textFromScript(JSCValue* value);

} // namespace platform
