#pragma once
// The payment-records reply. The outer record only carries the list; each element of the reply's
// "data" array becomes one inner record with the order's fields.

#include "sdk/api/PVBaseResponse.h"

#include <vector>

class OrderRecords : public PVBaseResponse {
public:
    using List = std::vector<std::shared_ptr<OrderRecords>>;

    std::string_view className() const override { return "OrderRecords"; }

    static std::shared_ptr<OrderRecords> responseWithDic(const platform::Value* dic);

    // Absent when the reply's "data" is missing or not an array; otherwise in reply order.
    const std::optional<List>& dataArray() const { return dataArray_; }
    void setDataArray(std::optional<List> dataArray) { dataArray_ = std::move(dataArray); }
    const ReplyText& orderID() const { return orderID_; }
    void setOrderID(ReplyText orderID) { orderID_ = std::move(orderID); }
    const ReplyText& amount() const { return amount_; }
    void setAmount(ReplyText amount) { amount_ = std::move(amount); }
    const ReplyText& Paytype() const { return Paytype_; }
    void setPaytype(ReplyText Paytype) { Paytype_ = std::move(Paytype); }
    const ReplyText& creatTime() const { return creatTime_; }
    void setCreatTime(ReplyText creatTime) { creatTime_ = std::move(creatTime); }
    const ReplyText& creatSinceTime() const { return creatSinceTime_; }
    void setCreatSinceTime(ReplyText creatSinceTime) { creatSinceTime_ = std::move(creatSinceTime); }

private:
    std::optional<List> dataArray_;
    ReplyText orderID_;
    ReplyText amount_;
    ReplyText Paytype_;
    ReplyText creatTime_;
    ReplyText creatSinceTime_;
};
