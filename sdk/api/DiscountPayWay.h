/*
 * Extends the base record's status and message with one order id, which the static factory fills
 * from the reply and callers then read through const getters.
 */
#pragma once
// The reply of a voucher payment.

#include "sdk/api/PVBaseResponse.h"

class DiscountPayWay : public PVBaseResponse {
public:
    std::string_view className() const override { return "DiscountPayWay"; }

    // Hides the base factory and is not virtual, so it must be called through this type.
    static std::shared_ptr<DiscountPayWay> responseWithDic(const platform::Value* dic);

    const ReplyText& orderID() const { return orderID_; }
    void setOrderID(ReplyText orderID) { orderID_ = std::move(orderID); }

private:
    ReplyText orderID_;
};
