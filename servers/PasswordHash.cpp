/*
 * Derives salted password records with OpenSSL's PBKDF2, checks secrets against them, and makes
 * random and keyed hex text. A record carries its own scheme, iteration count and salt, so matches
 * can repeat the derivation make did even after the default count changes. Both go through derive,
 * and the hex helpers turn bytes into record text and back. No state is kept between calls.
 */
#include "servers/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <vector>

namespace servers {

namespace {

constexpr std::string_view scheme = "pbkdf2-sha256";
constexpr std::size_t saltBytes = 16;
constexpr std::size_t hashBytes = 32;
// Bounds the work a record can ask for; make and matches both apply it, so make never writes a
// count that matches would refuse.
constexpr int maxIterations = 10'000'000;

std::string toHex(const unsigned char* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 0xF];
    }
    return hex;
}

// Accepts only the lower-case form that toHex writes; an odd length or any other character gives
// nothing, and empty text gives an empty vector.
std::optional<std::vector<unsigned char>> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0)
        return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = nibble(hex[i]), low = nibble(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    return bytes;
}

// OpenSSL answers 1 on success, and out is meaningful only then, so callers must test the result
// before using it.
bool derive(std::string_view secret, const std::vector<unsigned char>& salt, int iterations,
            unsigned char (&out)[hashBytes]) {
    return PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, EVP_sha256(), hashBytes, out) == 1;
}

} // namespace

std::optional<std::string> PasswordHash::make(std::string_view secret, int iterations) {
    if (iterations < 1 || iterations > maxIterations)
        return std::nullopt;
    std::vector<unsigned char> salt(saltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return std::nullopt;
    unsigned char hash[hashBytes];
    if (!derive(secret, salt, iterations, hash))
        return std::nullopt;
    return std::string(scheme) + "$" + std::to_string(iterations) + "$" + toHex(salt.data(), salt.size()) +
           "$" + toHex(hash, hashBytes);
}

bool PasswordHash::matches(std::string_view secret, std::string_view record) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Splits at each "$" and keeps empty parts: "a$$b" gives "a", "" and "b". The last part has no
    // "$" after it, which ends the loop.
    for (;;) {
        std::size_t end = record.find('$', start);
        parts.push_back(record.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // At most 8 digits are let through, so the sum built below stays at or under 99,999,999 and
    // cannot overflow an int.
    if (parts.size() != 4 || parts[0] != scheme || parts[1].empty() || parts[1].size() > 8)
        return false;
    int iterations = 0;
    for (char c : parts[1]) {
        if (c < '0' || c > '9')
            return false;
        iterations = iterations * 10 + (c - '0');
    }
    auto salt = fromHex(parts[2]);
    auto expected = fromHex(parts[3]);
    // The length check must come before the comparison, which reads exactly hashBytes bytes from
    // expected.
    if (iterations < 1 || iterations > maxIterations || !salt || !expected || expected->size() != hashBytes)
        return false;
    unsigned char hash[hashBytes];
    if (!derive(secret, *salt, iterations, hash))
        return false;
    return CRYPTO_memcmp(hash, expected->data(), hashBytes) == 0;
}

std::optional<std::string> PasswordHash::randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    // Zero bytes asks nothing of the random source and gives an empty string.
    if (bytes > 0 && RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1)
        return std::nullopt;
    return toHex(buffer.data(), buffer.size());
}

std::string PasswordHash::hmacHex(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    // HMAC sets length to the digest's real size, 32 bytes for SHA-256, so the result has 64
    // characters although the buffer is larger.
    return toHex(digest, length);
}

} // namespace servers
