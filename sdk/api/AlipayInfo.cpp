/*
 * Turns a payment-order reply into a record holding its field "c".
 */
#include "sdk/api/AlipayInfo.h"

std::shared_ptr<AlipayInfo> AlipayInfo::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<AlipayInfo>();
    record->setSignStr(ReplyValue::textAt(dic, "c"));
    return record;
}
