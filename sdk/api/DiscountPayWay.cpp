/*
 * Copies status "z", order id "b" and message "c" from the top level of the reply, not from
 * "data".
 */
#include "sdk/api/DiscountPayWay.h"

std::shared_ptr<DiscountPayWay> DiscountPayWay::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<DiscountPayWay>();
    record->setCode(ReplyValue::textAt(dic, "z"));
    record->setMesage(ReplyValue::textAt(dic, "c"));
    record->setOrderID(ReplyValue::textAt(dic, "b"));
    return record;
}
