/*
 * Maps a flat reply to a record by letter keys; a null `dic` gives a record whose four texts are
 * absent.
 */
#include "sdk/api/QuickPay.h"

std::shared_ptr<QuickPay> QuickPay::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<QuickPay>();
    record->setCode(ReplyValue::textAt(dic, "z"));
    record->setUrl(ReplyValue::textAt(dic, "b"));
    record->setMesage(ReplyValue::textAt(dic, "c"));
    record->setOrderID(ReplyValue::textAt(dic, "d"));
    return record;
}
