/*
 * Extends the base response with two optional texts, a url and an order ID, which responseWithDic
 * fills from the reply; both are absent in a newly made record.
 */
#pragma once
// A quick-payment reply.

#include "sdk/api/PVBaseResponse.h"

class QuickPay : public PVBaseResponse {
public:
    std::string_view className() const override { return "QuickPay"; }

    static std::shared_ptr<QuickPay> responseWithDic(const platform::Value* dic);

    const ReplyText& url() const { return url_; }
    void setUrl(ReplyText url) { url_ = std::move(url); }
    const ReplyText& orderID() const { return orderID_; }
    void setOrderID(ReplyText orderID) { orderID_ = std::move(orderID); }

private:
    ReplyText url_;
    ReplyText orderID_;
};
