/*
 * Extends the base response with an optional user name and password, filled by responseWithDic.
 * The password is kept just as the reply gave it, so mask it before writing the record to a log.
 */
#pragma once
// The reply of a sign-up by name or by phone.

#include "sdk/api/PVBaseResponse.h"

class RegisterResult : public PVBaseResponse {
public:
    std::string_view className() const override { return "RegisterResult"; }

    static std::shared_ptr<RegisterResult> responseWithDic(const platform::Value* dic);

    const ReplyText& userName() const { return userName_; }
    void setUserName(ReplyText userName) { userName_ = std::move(userName); }
    const ReplyText& userPwd() const { return userPwd_; }
    void setUserPwd(ReplyText userPwd) { userPwd_ = std::move(userPwd); }

private:
    ReplyText userName_;
    ReplyText userPwd_;
};
