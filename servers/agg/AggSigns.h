#pragma once
// The two signs the channel adapter puts on its role and order requests, checked here: the MD5
// digest (32 lower-case hex digits) of the UTF-8 bytes of the fields joined without separators,
// the shared signing key last.
//
//   role sign    super_user_id, game_id, service_id, random, key
//   order sign   super_user_id, platform_id, game_order_sn, game_id, random, key
//
// The key is a secret and so are the signs: nothing here logs them.

#include "servers/base/FormFields.h"

#include <string>
#include <string_view>

namespace servers {

class AggSigns {
public:
    enum class Outcome { Verified, Missing, Wrong, NoKey };

    static std::string roleSign(const FormFields& fields, std::string_view key);
    static std::string orderSign(const FormFields& fields, std::string_view key);

    // The request's "sign" against the expected one, compared in constant time. An empty key
    // verifies nothing.
    static Outcome check(const FormFields& fields, const std::string& expected, std::string_view key);
    // "verified", "missing", "wrong", "no signing key".
    static const char* describe(Outcome outcome);
};

} // namespace servers
