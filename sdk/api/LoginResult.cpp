/*
 * Maps the top-level reply keys to the record's texts, one key for each field; a field without a
 * value in the reply stays absent.
 */
#include "sdk/api/LoginResult.h"

std::shared_ptr<LoginResult> LoginResult::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<LoginResult>();
    record->setCode(ReplyValue::textAt(dic, "z"));
    record->setUserName(ReplyValue::textAt(dic, "b"));
    record->setUrserPwd(ReplyValue::textAt(dic, "c"));
    record->setSign(ReplyValue::textAt(dic, "d"));
    record->setSinceTime(ReplyValue::textAt(dic, "e"));
    // Here "x" is the message, while the sign-in request sends the app id under the same key.
    record->setMesage(ReplyValue::textAt(dic, "x"));
    record->setSid(ReplyValue::textAt(dic, "sid"));
    record->setRz(ReplyValue::textAt(dic, "rz"));
    record->setIsCancel(ReplyValue::textAt(dic, "ic"));
    return record;
}
