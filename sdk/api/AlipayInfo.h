#pragma once
// The reply of a wallet-app payment order: only the server-signed order string; `code`
// and `mesage` stay absent.

#include "sdk/api/PVBaseResponse.h"

class AlipayInfo : public PVBaseResponse {
public:
    std::string_view className() const override { return "AlipayInfo"; }

    static std::shared_ptr<AlipayInfo> responseWithDic(const platform::Value* dic);

    const ReplyText& signStr() const { return signStr_; }
    void setSignStr(ReplyText signStr) { signStr_ = std::move(signStr); }

private:
    ReplyText signStr_;
};
