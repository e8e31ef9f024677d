/*
 * Parses a reply into one outer record and a list of inner records of the same class; the outer
 * one reads "code" and "msg", the inner ones "z" and "b".
 */
#include "sdk/api/PayWay.h"

std::shared_ptr<PayWay> PayWay::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<PayWay>();
    record->setCode(ReplyValue::textAt(dic, "code"));
    record->setMesage(ReplyValue::textAt(dic, "msg"));
    const platform::Value* data = dic != nullptr ? dic->find("data") : nullptr;
    if (data == nullptr || !data->isArray())
        return record;

    List list;
    list.reserve(data->asArray().size());
    for (const platform::Value& element : data->asArray()) {
        // An element that is not an object still adds a record, with absent fields, so the list is
        // as long as the array.
        auto way = std::make_shared<PayWay>();
        way->setCode(ReplyValue::textAt(&element, "z"));
        way->setMesage(ReplyValue::textAt(&element, "b"));
        list.push_back(std::move(way));
    }
    record->setData(std::move(list));
    return record;
}
