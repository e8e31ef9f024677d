/*
 * Reads the status and message from the top level and the notice from "data".
 */
#include "sdk/api/GetNotice.h"

std::shared_ptr<GetNotice> GetNotice::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<GetNotice>();
    record->setCode(ReplyValue::textAt(dic, "code"));
    record->setMesage(ReplyValue::textAt(dic, "msg"));

    const platform::Value* data = ReplyValue::dataObject(dic);
    const platform::Value* content = data != nullptr ? data->find("content") : nullptr;
    // The null test comes first so that an explicit null is stored as a value; content that yields
    // no text leaves the field absent.
    if (content != nullptr && content->isNull())
        record->setContent(platform::Value());
    else if (ReplyText text = ReplyValue::text(content))
        record->setContent(platform::Value(std::move(*text)));
    record->setStatus(ReplyValue::textFormAt(data, "status"));
    record->setNoticeId(ReplyValue::textAt(data, "id"));
    return record;
}
