#pragma once
// The sign-in registration "/login/index": the game id of the sign-in and the SDK's result for
// the chosen account (token = its sign, uid = its user name, channel_code = its login time), the
// channel's platform id (the adapter passes the setting) and the os_type. Unsigned. The token is a secret:
// log it masked only.

#include "platform/foundation/Value.h"

#include <string>

struct LoginIndexRequest {
    std::string game_id;
    std::string token;
    std::string platform_id;
    std::string uid;
    std::string channel_code;

    platform::Dictionary fields() const;
};
