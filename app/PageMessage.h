#pragma once
// What the game page asks for: one JSON text {"action": text, "data": object} posted under the
// script message "eventComplete". The body must be a text (a script object posted instead is not
// a page message); it is read with the lenient JSON reader, so bad UTF-8 and lone surrogates
// become U+FFFD instead of failing the message.
//
// Every field is read as its text form: a text as it is, a number its decimal text, a missing or
// null field (and every field of a missing or non-object data member) "(null)".
//
// Outside input: a body over kMaxBodyBytes, a body that is not a text, a text that is not JSON or
// whose top level is not an object, and nesting beyond the JSON reader's depth cap give nothing,
// with the reason.

#include "platform/foundation/Value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class PageMessage {
public:
    static constexpr const char* kName = "eventComplete";
    static constexpr const char* kLogin = "login";
    static constexpr const char* kPay = "pay";
    static constexpr const char* kUploadGameRoleInfo = "uploadGameRoleInfo";
    static constexpr const char* kLogout = "logout";
    // A page message is a few hundred bytes; anything far beyond is not one.
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;

    // Reads a posted body; nothing, with the reason in `reason`, when it is no page message.
    static std::optional<PageMessage> fromBody(const platform::Value& body, std::string* reason = nullptr);

    // The text form of "action" (any text: unknown actions are the caller's to ignore).
    const std::string& action() const { return action_; }
    // The text form of one field of data; "(null)" when data or the field is missing.
    std::string field(std::string_view key) const;
    // Whether the field's text form is neither empty nor "(null)".
    bool isUsable(std::string_view key) const;

private:
    std::string action_;
    platform::Value object_;
};
