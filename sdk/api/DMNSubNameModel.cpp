/*
 * Turns the sub-account part of a reply into models. modelsWithReplyData passes each array element
 * to initWithDictionary and leaves out those that are not objects, so the list can be shorter than
 * the data, and is empty when the data is no array. The stored sign differs from the received one,
 * because setSign shortens it.
 */
#include "sdk/api/DMNSubNameModel.h"

namespace {

// Length in bytes of the UTF-8 character that starts the text, so a multi-byte first character
// is dropped whole.
std::size_t firstCharacterLength(const std::string& text) {
    // Continuation bytes have the form 10xxxxxx: for C3 A9 31 the count stops at 2. Starting at 1
    // assumes a text that is not empty, which setSign checks.
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0U) == 0x80U)
        ++length;
    return length;
}

} // namespace

std::shared_ptr<DMNSubNameModel> DMNSubNameModel::initWithDictionary(const platform::Value* dictionary) {
    if (dictionary == nullptr || !dictionary->isObject())
        return nullptr;
    auto model = std::make_shared<DMNSubNameModel>();
    model->setNickname(ReplyValue::textAt(dictionary, "nickname"));
    model->setUsername(ReplyValue::textAt(dictionary, "username"));
    model->setSign(ReplyValue::textAt(dictionary, "sign"));
    model->setLogin_time(ReplyValue::textAt(dictionary, "login_time"));
    return model;
}

DMNSubNameModel::List DMNSubNameModel::modelsWithReplyData(const platform::Value* data) {
    List models;
    if (data == nullptr || !data->isArray())
        return models;
    for (const platform::Value& element : data->asArray()) {
        if (auto model = initWithDictionary(&element))
            models.push_back(std::move(model));
    }
    return models;
}

// Each call drops one character: "xabc" is stored as "abc", so passing in a sign read from a model
// would shorten it again. An absent or empty sign is kept as it is.
void DMNSubNameModel::setSign(ReplyText sign) {
    if (sign && !sign->empty())
        sign->erase(0, firstCharacterLength(*sign));
    sign_ = std::move(sign);
}
