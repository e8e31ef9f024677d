/*
 * Fills the record from the reply's "data" object alone; the top-level status and message are not
 * read, so the inherited `code` and `mesage` stay absent.
 */
#include "sdk/api/GameDetail.h"

std::shared_ptr<GameDetail> GameDetail::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<GameDetail>();
    const platform::Value* data = ReplyValue::dataObject(dic);
    record->setIconURL(ReplyValue::textAt(data, "z"));
    record->setDesc(ReplyValue::textAt(data, "b"));
    record->setDownLoadURL(ReplyValue::textAt(data, "e"));
    record->setGameName(ReplyValue::textAt(data, "f"));
    return record;
}
