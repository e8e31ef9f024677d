/*
 * Accepts a user-centre query only when the MD5 of its user name, the key and its login time
 * equals its sign. The key, the sizes and the required names are checked first, and the digest is
 * computed last. Every refusal passes through one helper that reports the reason if the caller
 * asked for it, and describe() words that reason for the log.
 */
#include "servers/UserCentreQuery.h"

#include "servers/base/FormFields.h"

#include "platform/foundation/Md5.h"

#include <openssl/crypto.h>

namespace servers {

namespace {

std::optional<UserCentreQuery> refuse(UserCentreQuery::Refusal refusal, UserCentreQuery::Refusal* why) {
    if (why)
        *why = refusal;
    return std::nullopt;
}

} // namespace

std::optional<UserCentreQuery> UserCentreQuery::check(std::string_view query, std::string_view key,
                                                      Refusal* why) {
    if (key.empty())
        return refuse(Refusal::NoKey, why);
    if (query.size() > maxQueryBytes)
        return refuse(Refusal::TooLong, why);
    const FormFields fields = FormFields::parseQuery(query);
    for (const auto& [name, value] : fields.all()) {
        if (value.size() > maxValueBytes)
            return refuse(Refusal::TooLong, why);
    }
    for (const char* name : {"username", "logintime", "sign", "sid"}) {
        if (!fields.has(name))
            return refuse(Refusal::Missing, why);
    }
    UserCentreQuery q;
    // "gameid" wins over "gid". Neither is required, so the game id may come out empty.
    q.gameId = fields.text("gameid").empty() ? fields.text("gid") : fields.text("gameid");
    q.sessionId = fields.text("sid");
    q.userName = fields.text("username");
    q.loginTime = fields.text("logintime");
    const std::string expected = platform::md5::hex("username=" + q.userName + "&appkey=" + std::string(key) +
                                                    "&logintime=" + q.loginTime);
    const std::string given = fields.text("sign");
    // The lengths must match first because CRYPTO_memcmp reads the same number of bytes from both
    // sides. Its running time does not depend on where they differ.
    if (given.size() != expected.size() || CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0)
        return refuse(Refusal::BadSign, why);
    return q;
}

const char* UserCentreQuery::describe(Refusal refusal) {
    switch (refusal) {
    case Refusal::TooLong:
        return "query too long";
    case Refusal::Missing:
        return "query incomplete";
    case Refusal::BadSign:
        return "wrong sign";
    case Refusal::NoKey:
        return "no UserCentreSignKey setting";
    }
    // Reached only for a value outside the enumeration.
    return "refused";
}

} // namespace servers
