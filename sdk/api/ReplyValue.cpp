/*
 * Reads reply values so that a missing reply, key or type ends as an absent text; nullptr is
 * handed down the calls as "no value", which spares callers their own checks.
 */
#include "sdk/api/ReplyValue.h"

namespace ReplyValue {

ReplyText text(const platform::Value* value) {
    if (value == nullptr)
        return std::nullopt;
    if (value->isText() || value->isNumber())
        return platform::textForm(*value);
    return std::nullopt; // null, object, list and raw data carry no text
}

ReplyText textAt(const platform::Value* reply, std::string_view key) {
    return text(reply != nullptr ? reply->find(key) : nullptr);
}

const platform::Value* dataObject(const platform::Value* reply) {
    const platform::Value* data = reply != nullptr ? reply->find("data") : nullptr;
    return data != nullptr && data->isObject() ? data : nullptr;
}

std::string textFormAt(const platform::Value* reply, std::string_view key) {
    // Unlike textAt it has no absent result, and null, objects and lists also go through textForm.
    return platform::textForm(reply != nullptr ? reply->find(key) : nullptr);
}

} // namespace ReplyValue
