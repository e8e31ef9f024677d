#pragma once
// JSON reading and writing between text and Value, on nlohmann-json.
//
// Reading gives an object or a list at the top level; anything else (a bare number, text, true,
// false or null at the top level, malformed text, nesting deeper than maxDepth) gives nothing and,
// when asked for, an Error in jsonDomain whose description says what was wrong. Integers stay
// integers (a whole number beyond the signed 64-bit range becomes a real), reals stay reals,
// booleans stay booleans, null stays null. Members of an object are kept in byte order of their
// keys; a repeated key keeps its last value.

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::json {

inline constexpr std::string_view jsonDomain = "platform.json";
inline constexpr std::int64_t readFailed = 1;  // code of a reading error
inline constexpr std::int64_t writeFailed = 2; // code of a writing error

// Deeper nesting is refused when reading and when writing, so no text can exhaust the stack.
inline constexpr std::size_t maxDepth = 512;

// Strict reader: the text must be well-formed UTF-8 JSON.
std::optional<Value> read(std::string_view text, Error* error = nullptr);

// Lenient reader: malformed Unicode (bytes that are not UTF-8, a \u escape of a lone surrogate)
// is replaced by U+FFFD before reading; everything else is as strict as read().
std::optional<Value> readLenient(std::string_view text, Error* error = nullptr);

enum class Format {
    Compact,                 // no added white space; "/" written as "\/"
    CompactUnescapedSlashes, // no added white space; "/" written as it is
    Indented,                // two spaces per level, one member per line; "/" written as "\/"
};

// Writes any value. Non-ASCII text is written as UTF-8 (bytes that are not UTF-8 become U+FFFD);
// control characters, quote and backslash are escaped. Fails (nothing, with an Error) for a real
// that is not finite, for binary data, and beyond maxDepth.
std::optional<std::string> write(const Value& value, Format format = Format::Compact, Error* error = nullptr);

} // namespace platform::json
