/*
 * Builds the launch parameters: only game_id comes from the struct, the other two from
 * AggregationServer.
 */
#include "adapter/InitRequest.h"

#include "adapter/AggregationServer.h"

platform::Dictionary InitRequest::fields() const {
    return {{"platform_id", AggregationServer::platformId()},
            {"game_id", game_id},
            {"os_type", AggregationServer::kOsType}};
}
