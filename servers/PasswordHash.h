#pragma once
// Salted password hashes for the stand-in SDK server: PBKDF2-HMAC-SHA256 with a random 16-byte
// salt, kept as one text "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>". Nothing else about a
// password is ever stored.

#include <optional>
#include <string>
#include <string_view>

namespace servers {

class PasswordHash {
public:
    static constexpr int defaultIterations = 60000;

    // A new record for the secret, with a fresh salt; nothing when no random bytes can be had.
    static std::optional<std::string> make(std::string_view secret, int iterations = defaultIterations);
    // Whether the secret matches the record (compared in constant time); a malformed record
    // matches nothing.
    static bool matches(std::string_view secret, std::string_view record);

    // Random bytes as lower-case hex (2 characters per byte); nothing when the source fails.
    static std::optional<std::string> randomHex(std::size_t bytes);
    // HMAC-SHA256 of the message under the key, as lower-case hex.
    static std::string hmacHex(std::string_view key, std::string_view message);
};

} // namespace servers
