/*
 * Reads its fields inside "data" and leaves the base code and message unset. Without a "data"
 * object, dataObject gives nullptr, so the six optional texts are absent and the timestamp is
 * "(null)".
 */
#include "sdk/api/WeiXinInfo.h"

std::shared_ptr<WeiXinInfo> WeiXinInfo::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<WeiXinInfo>();
    const platform::Value* data = ReplyValue::dataObject(dic);
    record->setAppid(ReplyValue::textAt(data, "appid"));
    record->setNoncestr(ReplyValue::textAt(data, "noncestr"));
    record->setPackage(ReplyValue::textAt(data, "package"));
    record->setPartnerid(ReplyValue::textAt(data, "partnerid"));
    record->setPrepayid(ReplyValue::textAt(data, "prepayid"));
    record->setSign(ReplyValue::textAt(data, "sign"));
    record->setTimestamp(ReplyValue::textFormAt(data, "timestamp"));
    return record;
}
