/*
 * Reads the status from "z" and the message from "b" at the top level.
 */
#include "sdk/api/LoginOut.h"

std::shared_ptr<LoginOut> LoginOut::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<LoginOut>();
    record->setCode(ReplyValue::textAt(dic, "z"));
    record->setMesage(ReplyValue::textAt(dic, "b"));
    return record;
}
