#pragma once
// The signed query of the user-centre pages, checked on the server's side:
//
//   ?gid=G&gameid=G&sid=S&username=U&logintime=T&sign=md5("username=U&appkey=K&logintime=T")
//
// K is the user-centre signing key. The SDK writes the values unescaped; a web view escapes what a
// URL may not hold, so the values are percent-decoded ("+" stays "+") before the sign is checked.
// A query over 2 KiB, or a value over 256 bytes, is refused unread.

#include <optional>
#include <string>
#include <string_view>

namespace servers {

struct UserCentreQuery {
    std::string gameId, sessionId, userName, loginTime;

    enum class Refusal { TooLong, Missing, BadSign, NoKey };

    static constexpr std::size_t maxQueryBytes = 2048;
    static constexpr std::size_t maxValueBytes = 256;

    // The query's values when its sign is right under the key.
    static std::optional<UserCentreQuery> check(std::string_view query, std::string_view key,
                                                Refusal* why = nullptr);
    // What the log says of a refusal (no value of the query).
    static const char* describe(Refusal refusal);
};

} // namespace servers
