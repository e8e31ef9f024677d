#pragma once
// The launch request "/init": the channel's platform id, the game id of the bundle property list
// "TBJHPLIST" and the os_type. Unsigned. The reply's data.notice_data carries the launch notice.

#include "platform/foundation/Value.h"

#include <string>

struct InitRequest {
    std::string game_id;

    platform::Dictionary fields() const;
};
