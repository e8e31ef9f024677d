/*
 * Reads the pay-way reply on demand, without checking it up front. Each reader goes through member
 * and tests the type of what it finds, so a malformed reply yields defaults such as 0, an empty
 * list or no value.
 */
#include "sdk/payment/PayWaysReply.h"

const platform::Value* PayWaysReply::member(std::string_view key) const {
    // A reply that is not an object acts as one with no members.
    return reply_.isObject() ? reply_.find(key) : nullptr;
}

bool PayWaysReply::isAccepted() const {
    const platform::Value* code = member("code");
    // The text "1" and the number 1 are both accepted.
    return code != nullptr && (code->isText() || code->isNumber()) && platform::textForm(code) == "1";
}

std::optional<std::string> PayWaysReply::msg() const {
    const platform::Value* msg = member("msg");
    if (msg == nullptr || !(msg->isText() || msg->isNumber()))
        return std::nullopt;
    return platform::textForm(msg);
}

const platform::Array* PayWaysReply::data() const {
    const platform::Value* data = member("data");
    // The pointer leads into reply_, so it must not outlive this object.
    return data != nullptr && data->isArray() ? &data->asArray() : nullptr;
}

namespace {

std::int64_t integerValue(const platform::Value* value) {
    if (value == nullptr)
        return 0;
    if (value->isText())
        return platform::leadingInteger(value->asText());
    if (value->isNumber())
        return value->asInteger();
    return 0;
}

} // namespace

std::int64_t PayWaysReply::firstWayCode() const {
    const platform::Array* list = data();
    // Looks at the first element alone: if that one is unfit the result is 0, even when later
    // elements hold codes.
    if (list == nullptr || list->empty() || !list->front().isObject())
        return 0;
    return integerValue(list->front().find("z"));
}

std::vector<std::string> PayWaysReply::wayCodes() const {
    std::vector<std::string> codes;
    if (const platform::Array* list = data())
        for (const platform::Value& element : *list) {
            if (!element.isObject())
                continue;
            // Codes stay text and duplicates are kept: elements with "z" of "5", 1 and "5" give
            // "5", "1", "5".
            const platform::Value* code = element.find("z");
            if (code != nullptr && (code->isText() || code->isNumber()) && platform::isUsable(code))
                codes.push_back(platform::textForm(code));
        }
    return codes;
}

std::string PayWaysReply::ttbText() const {
    return platform::textForm(member("ttb"));
}

std::string PayWaysReply::djqText() const {
    return platform::textForm(member("djq"));
}

std::optional<platform::Value> PayWaysReply::ttb() const {
    const platform::Value* ttb = member("ttb");
    if (ttb == nullptr)
        return std::nullopt;
    return *ttb;
}

float PayWaysReply::discount() const {
    const platform::Value* discount = member("discount");
    float factor = 0;
    if (discount != nullptr && discount->isText())
        factor = static_cast<float>(platform::leadingReal(discount->asText()));
    else if (discount != nullptr && discount->isNumber())
        factor = static_cast<float>(discount->asReal());
    // Prices are multiplied by this factor, so 0 becomes 1 and a missing discount means full price
    // instead of a price of zero. The text "0.8" gives 0.8.
    return factor == 0 ? 1.0F : factor;
}
