/*
 * Maps a flat reply to a record; the message is under "d" here, while PtbPay and QuickPay read it
 * from "c".
 */
#include "sdk/api/RegisterResult.h"

std::shared_ptr<RegisterResult> RegisterResult::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<RegisterResult>();
    record->setCode(ReplyValue::textAt(dic, "z"));
    record->setUserName(ReplyValue::textAt(dic, "b"));
    record->setUserPwd(ReplyValue::textAt(dic, "c"));
    record->setMesage(ReplyValue::textAt(dic, "d"));
    return record;
}
