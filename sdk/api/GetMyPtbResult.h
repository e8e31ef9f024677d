/*
 * Carries a balance as optional text beside the inherited status and message; an absent balance is
 * distinct from the text "0".
 */
#pragma once
// The reply of the coin-balance request.

#include "sdk/api/PVBaseResponse.h"

class GetMyPtbResult : public PVBaseResponse {
public:
    std::string_view className() const override { return "GetMyPtbResult"; }

    static std::shared_ptr<GetMyPtbResult> responseWithDic(const platform::Value* dic);

    const ReplyText& ptb() const { return ptb_; }
    void setPtb(ReplyText ptb) { ptb_ = std::move(ptb); }

private:
    ReplyText ptb_;
};
