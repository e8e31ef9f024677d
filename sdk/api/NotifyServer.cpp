/*
 * Reads the text "b", the status "z" and the address "c" from the top level of the reply.
 */
#include "sdk/api/NotifyServer.h"

std::shared_ptr<NotifyServer> NotifyServer::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<NotifyServer>();
    record->setMessge(ReplyValue::textAt(dic, "b"));
    record->setCode(ReplyValue::textAt(dic, "z"));
    record->setUrl(ReplyValue::textAt(dic, "c"));
    return record;
}
