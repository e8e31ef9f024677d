/*
 * Turns values into readable text by recursion: describe() picks a form by type, and the form
 * calls describe() for its members. The pair of forms in state() is the only shared data, and it
 * is copied out under the lock before it is called, so setForms() affects the next lookup, not a
 * form already running.
 */
#include "platform/foundation/Description.h"

#include <cstdio>
#include <mutex>

namespace platform::description {

namespace {

// One member gives "{", then "    key = value;", then "}", each on its own line. A nested object's
// own lines are not indented further, since its text is inserted as it is.
std::string describeObjectByDefault(const platform::Dictionary& object) {
    std::string text = "{\n";
    for (const auto& [key, value] : object) {
        text += "    ";
        text += key;
        text += " = ";
        text += describe(value);
        text += ";\n";
    }
    text += "}";
    return text;
}

std::string describeArrayByDefault(const platform::Array& array) {
    std::string text = "(\n";
    for (std::size_t i = 0; i < array.size(); ++i) {
        text += "    ";
        text += describe(array[i]);
        // The comma goes between members only, so the last one ends with a bare line break.
        text += i + 1 < array.size() ? ",\n" : "\n";
    }
    text += ")";
    return text;
}

struct State {
    std::mutex mutex;
    Forms forms = defaultForms();
};

State& state() {
    static auto* s = new State;
    return *s;
}

// A copy of the form in force, so that a form may describe nested values (and so take the lock
// again) while it runs.
Forms formsInForce() {
    std::lock_guard lock(state().mutex);
    return state().forms;
}

std::string describeData(const Bytes& bytes) {
    std::string text = "<";
    char hex[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A space after every four bytes: the bytes 1 to 5 give "<01020304 05>".
        if (i > 0 && i % 4 == 0)
            text += ' ';
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        text += hex;
    }
    text += ">";
    return text;
}

} // namespace

Forms defaultForms() {
    return Forms{describeObjectByDefault, describeArrayByDefault};
}

Forms setForms(Forms forms) {
    Forms fallback = defaultForms();
    // An empty std::function throws when called, so a missing half is filled before the pair is
    // installed.
    if (!forms.object)
        forms.object = fallback.object;
    if (!forms.array)
        forms.array = fallback.array;
    std::lock_guard lock(state().mutex);
    Forms previous = std::move(state().forms);
    state().forms = std::move(forms);
    return previous;
}

std::string describe(const platform::Dictionary& object) {
    return formsInForce().object(object);
}

std::string describe(const platform::Array& array) {
    return formsInForce().array(array);
}

std::string describe(const Value& value) {
    switch (value.type()) {
    case Value::Type::Null:
        return "<null>";
    case Value::Type::Data:
        return describeData(value.asData());
    case Value::Type::Object:
        return describe(value.asObject());
    case Value::Type::Array:
        return describe(value.asArray());
    default:
        return platform::textForm(value);
    }
}

std::string textForm(const Value* value) {
    // Only the outermost null becomes "(null)"; a null inside an object or list goes through
    // describe() and, with the default forms, reads "<null>".
    if (!value || value->isNull())
        return "(null)";
    if (value->isObject() || value->isArray())
        return describe(*value);
    return platform::textForm(*value);
}

} // namespace platform::description
