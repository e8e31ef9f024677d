/*
 * Copies the struct's five strings unchecked into the registration parameters; only os_type is
 * taken from AggregationServer.
 */
#include "adapter/LoginIndexRequest.h"

#include "adapter/AggregationServer.h"

platform::Dictionary LoginIndexRequest::fields() const {
    return {{"game_id", game_id},           {"token", token},
            {"platform_id", platform_id},   {"uid", uid},
            {"channel_code", channel_code}, {"os_type", AggregationServer::kOsType}};
}
