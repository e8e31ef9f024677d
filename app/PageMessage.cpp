/*
 * Reads a posted body into a message, testing type, size, JSON and top level in turn and stopping
 * at the first that fails. The parsed object is kept whole, and fields are looked up only when
 * asked for.
 */
#include "app/PageMessage.h"

#include "adapter/AdapterText.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"

std::optional<PageMessage> PageMessage::fromBody(const platform::Value& body, std::string* reason) {
    // Leaves reason untouched when the caller gave none; a successful read does not write to it
    // either.
    auto refuse = [reason](std::string why) -> std::optional<PageMessage> {
        if (reason)
            *reason = std::move(why);
        return std::nullopt;
    };
    if (!body.isText())
        return refuse("the body is not a JSON text");
    const std::string& text = body.asText();
    // Tested before parsing, so an oversized body costs no parse.
    if (text.size() > kMaxBodyBytes)
        return refuse("the body has " + std::to_string(text.size()) + " bytes, more than " +
                      std::to_string(kMaxBodyBytes));
    platform::Error error;
    auto parsed = platform::json::readLenient(text, &error);
    if (!parsed)
        return refuse("the body is not JSON: " + error.description());
    if (!parsed->isObject())
        return refuse("the body is not a JSON object");
    PageMessage message;
    message.object_ = std::move(*parsed);
    // A message without an action is still accepted, with "(null)" as its action.
    message.action_ = AdapterText::textForm(message.object_.find("action"));
    return message;
}

std::string PageMessage::field(std::string_view key) const {
    return AdapterText::member(object_.find("data"), key);
}

bool PageMessage::isUsable(std::string_view key) const {
    return AdapterText::isUsable(field(key));
}
