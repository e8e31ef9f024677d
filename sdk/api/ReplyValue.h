#pragma once
// How the SDK server's reply values become record fields: text stays text, a number becomes its
// decimal text, and a missing key, null, an object or a list is absent.

#include "platform/foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

// A text field of a reply record: a text, or absent.
using ReplyText = std::optional<std::string>;

namespace ReplyValue {

// The field value of one reply value (nullptr stands for a missing key).
ReplyText text(const platform::Value* value);

// The member `key` of `reply` by the rule above; a reply that is missing or not an object counts
// as an empty object.
ReplyText textAt(const platform::Value* reply, std::string_view key);

// The object under "data", or nullptr when "data" is missing or not an object (the keys read
// inside it are then absent).
const platform::Value* dataObject(const platform::Value* reply);

// The member `key` of `reply` in its plain text form: "(null)" when missing or null.
std::string textFormAt(const platform::Value* reply, std::string_view key);

} // namespace ReplyValue
