/*
 * Adds an optional order ID to the base response; responseWithDic creates the record and fills it
 * through the setters, and a missing key leaves its field absent.
 */
#pragma once
// The reply of a platform-coin payment.

#include "sdk/api/PVBaseResponse.h"

class PtbPay : public PVBaseResponse {
public:
    std::string_view className() const override { return "PtbPay"; }

    static std::shared_ptr<PtbPay> responseWithDic(const platform::Value* dic);

    const ReplyText& orderID() const { return orderID_; }
    void setOrderID(ReplyText orderID) { orderID_ = std::move(orderID); }

private:
    ReplyText orderID_;
};
