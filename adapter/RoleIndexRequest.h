#pragma once
// The role report "/role/index", read from the role object the game host builds (every field its
// text form) and the adapter's game id of the current sign-in. Signed with the role sign.
//
// Checks, in order, each with its message: super_user_id, role_id, game_id, service_id,
// service_name, role_name, role_level (see checks()). After them, experience and describe become
// the empty text and money "0", each when not usable.

#include "adapter/AdapterChecks.h"
#include "platform/foundation/Value.h"

#include <optional>
#include <string>

struct RoleIndexRequest {
    std::string super_user_id;
    std::string role_id;
    std::string game_id;
    std::string service_id;
    std::string service_name;
    std::string role_name;
    std::string role_level;
    std::string describe;
    std::string money;
    std::string experience;

    // role: the parsed role object (nullptr or a non-object read as an empty object); a missing
    // game id reads "(null)".
    static RoleIndexRequest fromRole(const platform::Value* role, const std::optional<std::string>& gameId);

    CheckTable checks() const;
    std::optional<std::string> firstFailure() const { return ::firstFailure(checks()); }
    // The request's fields with the defaults, os_type, the random text and the role sign over it.
    platform::Dictionary fields(const std::string& random) const;
};
