/*
 * Takes status "z", balance "b" and message "c" from the top level of the reply; no number is
 * parsed.
 */
#include "sdk/api/GetMyDiscountResult.h"

std::shared_ptr<GetMyDiscountResult> GetMyDiscountResult::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<GetMyDiscountResult>();
    record->setCode(ReplyValue::textAt(dic, "z"));
    record->setDiscountNum(ReplyValue::textAt(dic, "b"));
    record->setMesage(ReplyValue::textAt(dic, "c"));
    return record;
}
