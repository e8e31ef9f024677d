/*
 * Computes an MD5 digest through libcrypto's one-shot call and spells it as lower-case hex; the
 * byte-span overload forwards to the text one, so both give the same result for the same bytes.
 */
#include "platform/foundation/Md5.h"

#include <openssl/evp.h>

namespace platform::md5 {

std::string hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        return {}; // only when libcrypto itself is broken
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::size_t{length} * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so each byte gives exactly two digits: 0x0A becomes "0a", and the
        // 16-byte digest 32 characters.
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 0x0F];
    }
    return out;
}

std::string hex(std::span<const std::uint8_t> bytes) {
    return hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace platform::md5
