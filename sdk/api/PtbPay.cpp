/*
 * Fills the coin-payment record; PVPayAPI does so only once "z" is "1", so "b" holds the order ID,
 * not a refusal message.
 */
#include "sdk/api/PtbPay.h"

std::shared_ptr<PtbPay> PtbPay::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<PtbPay>();
    record->setCode(ReplyValue::textAt(dic, "z"));
    record->setMesage(ReplyValue::textAt(dic, "c"));
    record->setOrderID(ReplyValue::textAt(dic, "b"));
    return record;
}
