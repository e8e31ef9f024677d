/*
 * Computes the sign a role or order request should carry and compares it with the one it does
 * carry. Callers build the expected sign first and pass it to check along with the same key.
 */
#include "servers/agg/AggSigns.h"

#include "platform/foundation/Md5.h"

#include <openssl/crypto.h>

namespace servers {

std::string AggSigns::roleSign(const FormFields& f, std::string_view key) {
    return platform::md5::hex(f.text("super_user_id") + f.text("game_id") + f.text("service_id") +
                              f.text("random") + std::string(key));
}

std::string AggSigns::orderSign(const FormFields& f, std::string_view key) {
    return platform::md5::hex(f.text("super_user_id") + f.text("platform_id") + f.text("game_order_sn") +
                              f.text("game_id") + f.text("random") + std::string(key));
}

AggSigns::Outcome AggSigns::check(const FormFields& fields, const std::string& expected,
                                  std::string_view key) {
    // Tested first: without a key the digest would rest only on fields the sender already knows.
    if (key.empty())
        return Outcome::NoKey;
    const std::string given = fields.text("sign");
    if (given.empty())
        return Outcome::Missing;
    // The sizes must match before CRYPTO_memcmp, which reads the same number of bytes from both.
    // Upper-case hex digits count as wrong.
    if (given.size() != expected.size() || CRYPTO_memcmp(given.data(), expected.data(), given.size()) != 0)
        return Outcome::Wrong;
    return Outcome::Verified;
}

const char* AggSigns::describe(Outcome outcome) {
    switch (outcome) {
    case Outcome::Verified:
        return "verified";
    case Outcome::Missing:
        return "missing";
    case Outcome::Wrong:
        return "wrong";
    case Outcome::NoKey:
        return "no signing key";
    }
    return "wrong";
}

} // namespace servers
