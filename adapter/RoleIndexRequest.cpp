/*
 * Turns the game's role object into the signed fields of a role report. fromRole fills the struct,
 * checks lists the fields that must be present, and fields applies the defaults and signs. The raw
 * texts stay in the struct, so the defaults show only in the finished map.
 */
#include "adapter/RoleIndexRequest.h"

#include "adapter/AdapterText.h"
#include "adapter/AggregationServer.h"
#include "adapter/AggregationSign.h"

namespace {

// A missing field arrives here as "(null)" and not as an empty text, so a plain test for empty
// would send "(null)" on.
std::string orDefault(const std::string& text, const char* fallback) {
    return AdapterText::isUsable(text) ? text : fallback;
}

} // namespace

RoleIndexRequest RoleIndexRequest::fromRole(const platform::Value* role,
                                            const std::optional<std::string>& gameId) {
    using AdapterText::member;
    RoleIndexRequest r;
    r.super_user_id = member(role, "super_user_id");
    r.role_id = member(role, "role_id");
    r.service_id = member(role, "service_id");
    r.service_name = member(role, "service_name");
    r.role_name = member(role, "role_name");
    r.role_level = member(role, "role_level");
    r.describe = member(role, "describe");
    r.money = member(role, "money");
    r.experience = member(role, "experience");
    // An absent game id takes the text of a missing field and is refused by the game_id row.
    r.game_id = gameId.value_or("(null)");
    return r;
}

CheckTable RoleIndexRequest::checks() const {
    return {
        {super_user_id, "请先获取登录回调的super_user_id"},
        {role_id, "roleid为空"},
        {game_id, "game_id为空"},
        {service_id, "service_id为空"},
        {service_name, "service_name为空"},
        {role_name, "role_name为空"},
        {role_level, "role_level为空"},
    };
}

// The sign covers super_user_id, game_id, service_id and random. Each must be sent exactly as
// signed, so none of them gets a default here.
platform::Dictionary RoleIndexRequest::fields(const std::string& random) const {
    return {
        {"game_id", game_id},
        {"super_user_id", super_user_id},
        {"service_id", service_id},
        {"service_name", service_name},
        {"role_id", role_id},
        {"role_name", role_name},
        {"role_level", role_level},
        {"describe", orDefault(describe, "")},
        {"money", orDefault(money, "0")},
        {"experience", orDefault(experience, "")},
        {"random", random},
        {"sign", AggregationSign::roleSign(super_user_id, game_id, service_id, random)},
        {"os_type", AggregationServer::kOsType},
    };
}
