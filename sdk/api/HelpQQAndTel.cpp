/*
 * Reads five texts from "data", the message included: it comes from "d" inside that object, not
 * from the top level of the reply.
 */
#include "sdk/api/HelpQQAndTel.h"

std::shared_ptr<HelpQQAndTel> HelpQQAndTel::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<HelpQQAndTel>();
    const platform::Value* data = ReplyValue::dataObject(dic);
    record->setQQ(ReplyValue::textAt(data, "b"));
    record->setTEL(ReplyValue::textAt(data, "z"));
    record->setMesage(ReplyValue::textAt(data, "d"));
    record->setTtbRate(ReplyValue::textAt(data, "c"));
    record->setLibaoShow(ReplyValue::textAt(data, "e"));
    return record;
}
