/*
 * Takes status "z", balance "b" and message "c" from the top level of the reply.
 */
#include "sdk/api/GetMyPtbResult.h"

std::shared_ptr<GetMyPtbResult> GetMyPtbResult::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<GetMyPtbResult>();
    record->setCode(ReplyValue::textAt(dic, "z"));
    record->setPtb(ReplyValue::textAt(dic, "b"));
    record->setMesage(ReplyValue::textAt(dic, "c"));
    return record;
}
