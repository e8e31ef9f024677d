/*
 * Converts script results to Values by testing the script type, with objects passing through JSON
 * text. JavaScriptCore gives its strings to the receiver, so both public functions hand them to
 * takeString to be copied and freed.
 */
#include "platform/web/webkit/ScriptValueConversion.h"

#include "platform/foundation/Json.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {
Value numberValue(double d) {
    if (std::isfinite(d) && std::floor(d) == d && d >= -9007199254740992.0 && d <= 9007199254740992.0)
        return Value(static_cast<long long>(d));
    return Value(d);
}

std::string takeString(char* s) {
    std::string out = s ? s : "";
    g_free(s);
    return out;
}
} // namespace

Value valueFromScript(JSCValue* value) {
    if (!value || jsc_value_is_undefined(value) || jsc_value_is_null(value))
        return Value();
    if (jsc_value_is_string(value))
        return Value(takeString(jsc_value_to_string(value)));
    if (jsc_value_is_boolean(value))
        return Value(static_cast<bool>(jsc_value_to_boolean(value)));
    if (jsc_value_is_number(value))
        return numberValue(jsc_value_to_double(value));
    if (jsc_value_is_object(value)) {
        char* json = jsc_value_to_json(value, 0);
        // A failed conversion leaves an exception in the script context; it is cleared before the
        // null check returns.
        JSCContext* context = jsc_value_get_context(value);
        if (context && jsc_context_get_exception(context))
            jsc_context_clear_exception(context);
        if (!json)
            return Value();
        auto parsed = json::read(takeString(json));
        return parsed ? *parsed : Value();
    }
    return Value();
}

std::string textFromScript(JSCValue* value) {
    if (!value)
        return {};
    if (jsc_value_is_string(value) || jsc_value_is_number(value) || jsc_value_is_boolean(value))
        return takeString(jsc_value_to_string(value));
    return {};
}

} // namespace platform
