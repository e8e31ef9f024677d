#pragma once
// The readable descriptions of dictionaries and lists that log lines use. One pair of forms is in
// force for the whole process; a module that brings its own forms installs them once at start-up
// (the last one installed wins). Nested values are described with the forms in force, so a form
// calls describe() for each member.

#include "platform/foundation/Value.h"

#include <functional>
#include <string>

namespace platform::description {

struct Forms {
    std::function<std::string(const platform::Dictionary&)> object;
    std::function<std::string(const platform::Array&)> array;
};

// Installs a pair of forms; a missing half keeps the default for that kind. Returns the pair that
// was in force. Thread-safe.
Forms setForms(Forms forms);
// The built-in pair, for restoring and for forms that want to fall back to it.
Forms defaultForms();

// A text stays as it is, a number gives its plain decimal text, null gives "<null>", data gives
// its bytes in hex between angle brackets; objects and arrays go through the forms in force.
std::string describe(const Value& value);
std::string describe(const platform::Dictionary& object);
std::string describe(const platform::Array& array);

// The text a message reader takes a value as: a text stays as it is, a number gives its plain
// decimal text, missing (nullptr) and null give "(null)", and objects and lists give their
// descriptions with the forms in force (platform::textForm would give compact JSON instead).
std::string textForm(const Value* value);

} // namespace platform::description
