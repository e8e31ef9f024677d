/*
 * Pairs the inherited status and message with a balance kept as text, so a caller that needs to
 * calculate must convert it and handle the absent case.
 */
#pragma once
// The reply of the voucher-balance request.

#include "sdk/api/PVBaseResponse.h"

class GetMyDiscountResult : public PVBaseResponse {
public:
    std::string_view className() const override { return "GetMyDiscountResult"; }

    static std::shared_ptr<GetMyDiscountResult> responseWithDic(const platform::Value* dic);

    const ReplyText& discountNum() const { return discountNum_; }
    void setDiscountNum(ReplyText discountNum) { discountNum_ = std::move(discountNum); }

private:
    ReplyText discountNum_;
};
