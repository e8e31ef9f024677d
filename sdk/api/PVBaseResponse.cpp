/*
 * Returns a fresh record, never null, with its status and message both absent.
 */
#include "sdk/api/PVBaseResponse.h"

std::shared_ptr<PVBaseResponse> PVBaseResponse::responseWithDic(const platform::Value*) {
    return std::make_shared<PVBaseResponse>();
}
