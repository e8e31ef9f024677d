/*
 * Holds the sign-in reply as optional texts. PVLoginAPI builds it after the status test has
 * passed, reads the name and password back to update the remembered accounts, and then hands it to
 * the success callback.
 */
#pragma once
// The sign-in reply.

#include "sdk/api/PVBaseResponse.h"

class LoginResult : public PVBaseResponse {
public:
    std::string_view className() const override { return "LoginResult"; }

    static std::shared_ptr<LoginResult> responseWithDic(const platform::Value* dic);

    const ReplyText& userName() const { return userName_; }
    void setUserName(ReplyText userName) { userName_ = std::move(userName); }
    // Absent when the reply has no "c"; the remembered accounts then take the password that the
    // request sent.
    const ReplyText& urserPwd() const { return urserPwd_; }
    void setUrserPwd(ReplyText urserPwd) { urserPwd_ = std::move(urserPwd); }
    // Kept whole, unlike the sign in DMNSubNameModel, whose setter drops the first character.
    const ReplyText& sign() const { return sign_; }
    void setSign(ReplyText sign) { sign_ = std::move(sign); }
    const ReplyText& sinceTime() const { return sinceTime_; }
    void setSinceTime(ReplyText sinceTime) { sinceTime_ = std::move(sinceTime); }
    const ReplyText& rz() const { return rz_; }
    void setRz(ReplyText rz) { rz_ = std::move(rz); }
    const ReplyText& isCancel() const { return isCancel_; }
    void setIsCancel(ReplyText isCancel) { isCancel_ = std::move(isCancel); }
    const ReplyText& sid() const { return sid_; }
    void setSid(ReplyText sid) { sid_ = std::move(sid); }

private:
    ReplyText userName_;
    ReplyText urserPwd_;
    ReplyText sign_;
    ReplyText sinceTime_;
    ReplyText rz_;
    ReplyText isCancel_;
    ReplyText sid_;
};
