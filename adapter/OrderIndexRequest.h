#pragma once
// The order "/order/index", read from the order object the game host builds (every field its
// text form; good_name without its spaces), the adapter's game id, the channel's platform id and
// the application's bundle identifier. Signed with the order sign.
//
// Checks, in order, each with its message (see checks()): the adapter's role id from the last
// role report, then role_id, super_user_id, good_id, good_name, platform_id, game_id,
// game_order_sn, package, money (usable only; not checked as a number), service_id,
// service_name, role_name. After them, remark becomes the empty text when not usable.

#include "adapter/AdapterChecks.h"
#include "platform/foundation/Value.h"

#include <optional>
#include <string>

struct OrderIndexRequest {
    std::string good_id;
    std::string good_name;
    std::string platform_id;
    std::string game_id;
    std::string game_order_sn;
    std::string package;
    std::string super_user_id;
    std::string money;
    std::string service_id;
    std::string service_name;
    std::string role_id;
    std::string role_name;
    std::string remark;

    // order: the parsed order object (nullptr or a non-object read as an empty object); a missing
    // game id reads "(null)". role_level is read by nobody.
    static OrderIndexRequest fromOrder(const platform::Value* order, const std::optional<std::string>& gameId,
                                       const std::string& package);

    // adapterRoleId: the adapter's role id at the time of the order.
    CheckTable checks(const std::string& adapterRoleId) const;
    std::optional<std::string> firstFailure(const std::string& adapterRoleId) const {
        return ::firstFailure(checks(adapterRoleId));
    }
    // The request's fields with the remark default, os_type, the random text and the order sign.
    platform::Dictionary fields(const std::string& random) const;
};
