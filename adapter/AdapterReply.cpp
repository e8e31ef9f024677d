/*
 * Reads the fields of a decoded reply through AdapterText. With nothing decoded, a null object is
 * passed on, so the getters need no error path of their own.
 */
#include "adapter/AdapterReply.h"

#include "adapter/AdapterText.h"

AdapterReply AdapterReply::responseWithReply(std::optional<platform::Value> reply) {
    AdapterReply r;
    r.reply_ = std::move(reply);
    return r;
}

std::string AdapterReply::code() const {
    return AdapterText::member(reply_ ? &*reply_ : nullptr, "code");
}

std::string AdapterReply::msg() const {
    return AdapterText::member(reply_ ? &*reply_ : nullptr, "msg");
}

const platform::Value* AdapterReply::data() const {
    // The result points into reply_, so it must not outlive this AdapterReply.
    return reply_ ? reply_->find("data") : nullptr;
}

std::string AdapterReply::dataText(std::string_view key) const {
    return AdapterText::member(data(), key);
}
