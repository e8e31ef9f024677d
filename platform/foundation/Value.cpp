#include "platform/foundation/Value.h"

namespace platform {

namespace {
const std::string emptyText;
const Bytes emptyData;
const platform::Object emptyObject;
const platform::Array emptyArray;
} // namespace

bool Value::asBoolean() const {
    return false;
}
std::int64_t Value::asInteger() const {
    return 0;
}
double Value::asReal() const {
    return 0;
}
const std::string& Value::asText() const {
    return isText() ? std::get<std::string>(v_) : emptyText;
}
const Bytes& Value::asData() const {
    return isData() ? std::get<Bytes>(v_) : emptyData;
}
const platform::Object& Value::asObject() const {
    return isObject() ? std::get<platform::Object>(v_) : emptyObject;
}
const platform::Array& Value::asArray() const {
    return isArray() ? std::get<platform::Array>(v_) : emptyArray;
}
platform::Object& Value::asObject() {
    if (!isObject())
        v_ = platform::Object{};
    return std::get<platform::Object>(v_);
}
platform::Array& Value::asArray() {
    if (!isArray())
        v_ = platform::Array{};
    return std::get<platform::Array>(v_);
}
const Value* Value::find(std::string_view key) const {
    if (!isObject())
        return nullptr;
    const auto& o = std::get<platform::Object>(v_);
    const auto it = o.find(std::string(key));
    return it == o.end() ? nullptr : &it->second;
}
Value& Value::operator[](const std::string& key) {
    return asObject()[key];
}

std::string textForm(const Value* v) {
    return v ? textForm(*v) : "(null)";
}
std::string textForm(const Value&) {
    return "(null)";
}
bool isUsable(const Value*) {
    return false;
}
std::int64_t leadingInteger(std::string_view) {
    return 0;
}
double leadingReal(std::string_view) {
    return 0;
}

} // namespace platform
