#pragma once
// One variant value for JSON, property lists, user defaults and script bodies.
// Null is a value of its own; "missing" is the absence of a value (a null pointer from find(),
// or an empty std::optional), never a Value.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Value;
// A dictionary of values, keys in byte order so every listing is deterministic. (The object
// model's base class is platform::Object, in Object.h.)
using Dictionary = std::map<std::string, Value>;
using Array = std::vector<Value>;
using Bytes = std::vector<std::uint8_t>;

struct Null {
    bool operator==(const Null&) const = default;
};

class Value {
public:
    enum class Type { Null, Boolean, Integer, Real, Text, Data, Object, Array };

    Value() = default; // null
    Value(Null) {}
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Bytes d) : v_(std::move(d)) {}
    Value(platform::Dictionary o) : v_(std::move(o)) {}
    Value(platform::Array a) : v_(std::move(a)) {}

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBoolean() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isReal() const { return type() == Type::Real; }
    bool isNumber() const { return isInteger() || isReal() || isBoolean(); }
    bool isText() const { return type() == Type::Text; }
    bool isData() const { return type() == Type::Data; }
    bool isObject() const { return type() == Type::Object; }
    bool isArray() const { return type() == Type::Array; }

    // Typed access; the caller has checked the type (a wrong type gives an empty or zero value).
    bool asBoolean() const;
    std::int64_t asInteger() const; // reals truncate, booleans give 0 or 1
    double asReal() const;
    const std::string& asText() const;
    const Bytes& asData() const;
    const platform::Dictionary& asObject() const;
    const platform::Array& asArray() const;
    platform::Dictionary& asObject(); // turns a non-object into an empty object first
    platform::Array& asArray();       // turns a non-array into an empty array first

    // Member lookup: nullptr when this is not an object or the key is missing.
    const Value* find(std::string_view key) const;
    // Member for writing; turns a non-object into an empty object first.
    Value& operator[](const std::string& key);

    bool operator==(const Value&) const = default;

private:
    std::variant<Null, bool, std::int64_t, double, std::string, Bytes, platform::Dictionary, platform::Array>
        v_;
};

// The text form: text stays text; a number gives its plain decimal text (1 -> "1", 6.50 -> "6.5",
// 0.1 -> "0.1"; reals in the shortest text that reads back, with an exponent only below 1e-4 or
// from 1e16 on); a boolean "1" or "0"; missing (nullptr) and null give "(null)"; data gives its
// bytes in hex ("<01020304 ab>"); objects and arrays give compact JSON ("" when JSON cannot hold it).
std::string textForm(const Value* v);
std::string textForm(const Value& v);

// Usable: present, not null, and its text form neither empty nor "(null)".
bool isUsable(const Value* v);

// The integer at the start of a text: leading white space, an optional sign, decimal digits.
// No digits gives 0; values beyond the range clamp.
std::int64_t leadingInteger(std::string_view text);
// The float value of a text in the same lenient manner (leading number, else 0).
double leadingReal(std::string_view text);

} // namespace platform
