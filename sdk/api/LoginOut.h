/*
 * Adds no field of its own; the factory fills just the inherited status and message.
 */
#pragma once
// A sign-out reply.

#include "sdk/api/PVBaseResponse.h"

class LoginOut : public PVBaseResponse {
public:
    std::string_view className() const override { return "LoginOut"; }

    static std::shared_ptr<LoginOut> responseWithDic(const platform::Value* dic);
};
