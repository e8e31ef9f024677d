#pragma once
// The may-enter query "/login/enter": the adapter's game id and account id with a zone's id and
// name (spaces removed from both). Unsigned; no os_type.
//
// Checks, in order: the adapter's super_user_id ("请先获取登录回调的super_user_id"), its game id
// ("请先登录"), the service id ("service_id值有误"), the service name ("service_name值有误").

#include "adapter/AdapterChecks.h"
#include "platform/foundation/Value.h"

#include <optional>
#include <string>

struct LoginEnterRequest {
    std::string super_user_id;
    std::string game_id;
    std::string service_id;
    std::string service_name;

    // A missing game id reads "(null)"; spaces leave the service id and name.
    static LoginEnterRequest make(const std::string& superUserId, const std::optional<std::string>& gameId,
                                  const std::string& serviceId, const std::string& serviceName);

    CheckTable checks() const;
    std::optional<std::string> firstFailure() const { return ::firstFailure(checks()); }
    platform::Dictionary fields() const;
};
