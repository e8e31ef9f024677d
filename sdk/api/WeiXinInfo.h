/*
 * Carries the values of a WeChat payment from the reply to whoever starts the payment.
 * responseWithDic makes the record and fills it through the setters. Six fields are optional, so
 * test them before use; the timestamp is a plain string, and a missing one shows only as the text
 * "(null)".
 */
#pragma once
// A WeChat payment reply; every field is read inside "data", and `timestamp` is always text.

#include "sdk/api/PVBaseResponse.h"

class WeiXinInfo : public PVBaseResponse {
public:
    std::string_view className() const override { return "WeiXinInfo"; }

    static std::shared_ptr<WeiXinInfo> responseWithDic(const platform::Value* dic);

    const ReplyText& appid() const { return appid_; }
    void setAppid(ReplyText appid) { appid_ = std::move(appid); }
    const ReplyText& noncestr() const { return noncestr_; }
    void setNoncestr(ReplyText noncestr) { noncestr_ = std::move(noncestr); }
    const ReplyText& package() const { return package_; }
    void setPackage(ReplyText package) { package_ = std::move(package); }
    const ReplyText& partnerid() const { return partnerid_; }
    void setPartnerid(ReplyText partnerid) { partnerid_ = std::move(partnerid); }
    const ReplyText& prepayid() const { return prepayid_; }
    void setPrepayid(ReplyText prepayid) { prepayid_ = std::move(prepayid); }
    const ReplyText& sign() const { return sign_; }
    void setSign(ReplyText sign) { sign_ = std::move(sign); }
    // The text form of "timestamp": "(null)" when it is missing or null.
    const std::string& timestamp() const { return timestamp_; }
    void setTimestamp(std::string timestamp) { timestamp_ = std::move(timestamp); }

private:
    ReplyText appid_;
    ReplyText noncestr_;
    ReplyText package_;
    ReplyText partnerid_;
    ReplyText prepayid_;
    ReplyText sign_;
    // The same text that textFormAt gives for a missing key, so a new record and one parsed
    // without a timestamp read alike.
    std::string timestamp_ = "(null)";
};
