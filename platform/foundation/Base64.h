#pragma once
// Base64 with the standard alphabet and "=" padding.

#include "platform/foundation/Value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform::base64 {

// Lines of 64 characters separated by "\r\n"; no line break after the last line.
std::string encodeLines(std::span<const std::uint8_t> bytes);
std::string encodeLines(std::string_view bytes);

// One line, no breaks at all.
std::string encode(std::span<const std::uint8_t> bytes);
std::string encode(std::string_view bytes);

// Strict: every character must be of the alphabet (line breaks and white space included are
// refused), the length a multiple of four, and "=" only as one or two final characters; anything
// else gives nothing. The empty text gives empty data.
std::optional<Bytes> decode(std::string_view text);

} // namespace platform::base64
