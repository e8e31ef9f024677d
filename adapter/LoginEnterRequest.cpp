/*
 * Prepares the zone-entry query: make() normalises the inputs, checks() pairs each field with its
 * error message, and fields() emits the parameters without testing them, so firstFailure() has to
 * be consulted beforehand.
 */
#include "adapter/LoginEnterRequest.h"

#include "adapter/AdapterText.h"

LoginEnterRequest LoginEnterRequest::make(const std::string& superUserId,
                                          const std::optional<std::string>& gameId,
                                          const std::string& serviceId, const std::string& serviceName) {
    // The values follow the struct's declaration order; all four are strings, so a swapped pair
    // would still compile.
    return {superUserId, gameId.value_or("(null)"), AdapterText::withoutSpaces(serviceId),
            AdapterText::withoutSpaces(serviceName)};
}

CheckTable LoginEnterRequest::checks() const {
    return {
        {super_user_id, "请先获取登录回调的super_user_id"},
        {game_id, "请先登录"},
        {service_id, "service_id值有误"},
        {service_name, "service_name值有误"},
    };
}

platform::Dictionary LoginEnterRequest::fields() const {
    return {{"game_id", game_id},
            {"super_user_id", super_user_id},
            {"service_id", service_id},
            {"service_name", service_name}};
}
