/*
 * Turns the game's order object into the signed fields of an order request. fromOrder gathers the
 * texts into the struct, checks pairs them with the message for a missing one, and fields lays out
 * the map and signs it. fields tests nothing but remark, so firstFailure has to be asked before
 * it.
 */
#include "adapter/OrderIndexRequest.h"

#include "adapter/AdapterText.h"
#include "adapter/AggregationServer.h"
#include "adapter/AggregationSign.h"

OrderIndexRequest OrderIndexRequest::fromOrder(const platform::Value* order,
                                               const std::optional<std::string>& gameId,
                                               const std::string& package) {
    using AdapterText::member;
    OrderIndexRequest r;
    r.good_id = member(order, "good_id");
    // The spaces go before the checks run, so a name of spaces alone is already empty there and is
    // refused.
    r.good_name = AdapterText::withoutSpaces(member(order, "good_name"));
    r.game_order_sn = member(order, "game_order_sn");
    r.super_user_id = member(order, "super_user_id");
    r.money = member(order, "money");
    r.service_id = member(order, "service_id");
    r.service_name = member(order, "service_name");
    r.role_id = member(order, "role_id");
    r.role_name = member(order, "role_name");
    r.remark = member(order, "remark");
    r.platform_id = AggregationServer::platformId();
    // The same text a missing field reads as, so one test in checks covers both cases.
    r.game_id = gameId.value_or("(null)");
    r.package = package;
    return r;
}

CheckTable OrderIndexRequest::checks(const std::string& adapterRoleId) const {
    // adapterRoleId is only tested here; the request itself sends role_id.
    return {
        {adapterRoleId, "请先调用上报角色方法"},
        {role_id, "角色id为空"},
        {super_user_id, "请先获取登录回调的super_user_id"},
        {good_id, "good_id为空"},
        {good_name, "good_name为空"},
        {platform_id, "platform_id为空"},
        {game_id, "game_id为空"},
        {game_order_sn, "game_order_sn为空"},
        {package, "package为空"},
        {money, "money传入数据有误"},
        {service_id, "service_id为空"},
        {service_name, "service_name为空"},
        {role_name, "role_name为空"},
    };
}

// The one random argument goes into both the map and the sign, and the signed texts are the very
// members sent beside it. remark is not part of the sign, so its default leaves the sign
// unchanged.
platform::Dictionary OrderIndexRequest::fields(const std::string& random) const {
    return {
        {"good_id", good_id},
        {"good_name", good_name},
        {"platform_id", platform_id},
        {"game_id", game_id},
        {"game_order_sn", game_order_sn},
        {"package", package},
        {"super_user_id", super_user_id},
        {"money", money},
        {"service_id", service_id},
        {"service_name", service_name},
        {"role_id", role_id},
        {"role_name", role_name},
        {"remark", AdapterText::isUsable(remark) ? remark : std::string()},
        {"os_type", AggregationServer::kOsType},
        {"random", random},
        {"sign", AggregationSign::orderSign(super_user_id, platform_id, game_order_sn, game_id, random)},
    };
}
