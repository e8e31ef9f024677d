#include "sdk/api/OrderRecords.h"

std::shared_ptr<OrderRecords> OrderRecords::responseWithDic(const platform::Value* dic) {
    auto record = std::make_shared<OrderRecords>();
    const platform::Value* data = dic != nullptr ? dic->find("data") : nullptr;
    if (data == nullptr || !data->isArray())
        return record;

    List list;
    list.reserve(data->asArray().size());
    // An element that is not an object still gives a record (with absent fields), so the list
    // keeps the reply's positions.
    for (const platform::Value& element : data->asArray()) {
        auto order = std::make_shared<OrderRecords>();
        order->setOrderID(ReplyValue::textAt(&element, "z"));
        order->setAmount(ReplyValue::textAt(&element, "b"));
        order->setPaytype(ReplyValue::textAt(&element, "paytype"));
        order->setCreatSinceTime(ReplyValue::textAt(&element, "create_time"));
        order->setCreatTime(ReplyValue::textAt(&element, "d"));
        list.push_back(std::move(order));
    }
    record->setDataArray(std::move(list));
    return record;
}
