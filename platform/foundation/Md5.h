#pragma once
// MD5 digests (RFC 1321) through libcrypto's EVP interface.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::md5 {

// The digest of the bytes as 32 lower-case hexadecimal digits. The bytes are taken whole, zero
// bytes included; a caller that stops at the first zero byte cuts the text first.
std::string hex(std::string_view bytes);
std::string hex(std::span<const std::uint8_t> bytes);

} // namespace platform::md5
