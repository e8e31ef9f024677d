/*
 * Implements the variant's typed reads, its converting writes and the conversions between values
 * and text. Const reads of the wrong type fall back to zero or to a shared empty constant, whereas
 * the non-const accessors replace the held value. textForm() turns a value into text and
 * isUsable() judges a value by that text. leadingInteger() and leadingReal() go the other way:
 * they read a number from the front of a text and give 0 when there is none.
 */
#include "platform/foundation/Value.h"

#include "platform/foundation/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

// The const accessors return references, so what they hand out for a wrong type must outlive the
// call.
const std::string emptyText;
const Bytes emptyData;
const platform::Dictionary emptyObject;
const platform::Array emptyArray;

// Compares the characters directly, so the result does not depend on the C locale and a char with
// a negative value can be passed, which std::isspace does not allow.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::int64_t truncateToInteger(double d) {
    if (std::isnan(d))
        return 0;
    // 2^63 is exact as a double; anything at or beyond it clamps.
    if (d >= 9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// Plain decimal text in the shortest form that reads back as the same double; the exponent form
// only outside the magnitudes a "%g" with 16 digits writes plainly.
std::string realText(double d) {
    // NaN comes first so that one with its sign bit set also reads "nan".
    if (std::isnan(d))
        return "nan";
    if (std::isinf(d))
        return d < 0 ? "-inf" : "inf";
    // Fixed notation is used only for zero and from 1e-4 up to 1e16, so both forms stay far below
    // this size and the error code of to_chars needs no check.
    char buffer[400];
    const double magnitude = std::fabs(d);
    // Zero is named separately because it fails the lower bound and would come out as "0e+00". 6.5
    // gives "6.5", 1e16 gives "1e+16".
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e16);
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, d,
                                 plain ? std::chars_format::fixed : std::chars_format::scientific);
    return std::string(buffer, r.ptr);
}

std::string dataText(const Bytes& data) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out = "<";
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The space goes in front of a group, not behind it, so eight bytes give one space and
        // none before the closing bracket.
        if (i > 0 && i % 4 == 0)
            out += ' ';
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0x0F];
    }
    out += '>';
    return out;
}

// For a number from_chars found out of range: where its first significant digit sits (positive
// means overflow, otherwise underflow).
long long decimalExponent(std::string_view number) {
    // Counts where the number starts relative to the decimal point, then adds the written
    // exponent. "12.5e3" gives 3 + 2 = 5; "0.001e5" gives 5 - 2 = 3.
    long long exponent = 0;
    const auto e = number.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::int64_t written = 0;
        std::size_t j = e + 1;
        const bool negative = j < number.size() && number[j] == '-';
        if (j < number.size() && (number[j] == '+' || number[j] == '-'))
            ++j;
        // Stops taking digits once the exponent reaches 1000000000, so a very long exponent cannot
        // overflow.
        for (; j < number.size() && written < 1000000000; ++j)
            written = written * 10 + (number[j] - '0');
        exponent = negative ? -written : written;
        number = number.substr(0, e);
    }
    const auto point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const auto firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos)
        return exponent + static_cast<long long>(whole.size() - firstWhole);
    if (point == std::string_view::npos)
        return exponent;
    const std::string_view fraction = number.substr(point + 1);
    const auto firstFraction = fraction.find_first_not_of('0');
    return exponent - static_cast<long long>(firstFraction == std::string_view::npos ? 0 : firstFraction);
}

} // namespace

// Text is not parsed here: a Value holding "1" gives false, as any type other than boolean,
// integer and real does.
bool Value::asBoolean() const {
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(v_);
    case Type::Integer:
        return std::get<std::int64_t>(v_) != 0;
    case Type::Real:
        // NaN compares unequal to zero and so reads as true, although asInteger() gives 0 for it.
        return std::get<double>(v_) != 0;
    default:
        return false;
    }
}

std::int64_t Value::asInteger() const {
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer:
        return std::get<std::int64_t>(v_);
    case Type::Real:
        return truncateToInteger(std::get<double>(v_));
    default:
        return 0;
    }
}

double Value::asReal() const {
    switch (type()) {
    case Type::Boolean:
        return std::get<bool>(v_) ? 1 : 0;
    case Type::Integer:
        // Beyond 2^53 not every integer has an exact double: 9007199254740993 becomes
        // 9007199254740992.
        return static_cast<double>(std::get<std::int64_t>(v_));
    case Type::Real:
        return std::get<double>(v_);
    default:
        return 0;
    }
}

// The reference points into this value, so it must not be used after the value is destroyed or
// given another type.
const std::string& Value::asText() const {
    return isText() ? std::get<std::string>(v_) : emptyText;
}
const Bytes& Value::asData() const {
    return isData() ? std::get<Bytes>(v_) : emptyData;
}
const platform::Dictionary& Value::asObject() const {
    return isObject() ? std::get<platform::Dictionary>(v_) : emptyObject;
}
const platform::Array& Value::asArray() const {
    return isArray() ? std::get<platform::Array>(v_) : emptyArray;
}

// On a type change the old content is destroyed, and references taken from it earlier dangle.
platform::Dictionary& Value::asObject() {
    if (!isObject())
        v_ = platform::Dictionary{};
    return std::get<platform::Dictionary>(v_);
}

platform::Array& Value::asArray() {
    if (!isArray())
        v_ = platform::Array{};
    return std::get<platform::Array>(v_);
}

const Value* Value::find(std::string_view key) const {
    if (!isObject())
        return nullptr;
    const auto& members = std::get<platform::Dictionary>(v_);
    // The map's default ordering looks up by std::string only, hence the temporary key. The
    // pointer returned below survives the adding of other keys, but not the removal of this one.
    const auto it = members.find(std::string(key));
    return it == members.end() ? nullptr : &it->second;
}

// A missing key is inserted as null, so even a mere read through this operator changes the object.
// Chained writes such as v["a"]["b"] = 1 build the inner objects on the way.
Value& Value::operator[](const std::string& key) {
    return asObject()[key];
}

// Takes the result of find() directly, so a missing member needs no check by the caller.
std::string textForm(const Value* v) {
    return v ? textForm(*v) : "(null)";
}

std::string textForm(const Value& v) {
    switch (v.type()) {
    case Value::Type::Null:
        return "(null)";
    case Value::Type::Boolean:
        return v.asBoolean() ? "1" : "0";
    case Value::Type::Integer:
        return std::to_string(v.asInteger());
    case Value::Type::Real:
        return realText(v.asReal());
    case Value::Type::Text:
        return v.asText();
    case Value::Type::Data:
        return dataText(v.asData());
    case Value::Type::Object:
    case Value::Type::Array:
        // A container that JSON cannot hold (binary data, a non-finite real inside) has no form.
        return json::write(v, json::Format::CompactUnescapedSlashes).value_or(std::string());
    }
    return "(null)";
}

bool isUsable(const Value* v) {
    if (!v || v->isNull())
        return false;
    // Zero and false have the form "0" and are usable, as is empty data with its "<>". A text that
    // literally reads "(null)" is not.
    const std::string text = textForm(*v);
    return !text.empty() && text != "(null)";
}

std::int64_t leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate towards the sign so that the most negative value fits.
    std::int64_t value = 0;
    constexpr auto maxValue = std::numeric_limits<std::int64_t>::max();
    constexpr auto minValue = std::numeric_limits<std::int64_t>::min();
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        if (negative) {
            // Tests before multiplying, since signed overflow is undefined. With value at
            // -922337203685477580 the digit 8 still passes and gives exactly the minimum; 9 makes
            // the bound -922337203685477579 and clamps.
            if (value < (minValue + digit) / 10)
                return minValue;
            value = value * 10 - digit;
        } else {
            // The mirror of the test above: after 922337203685477580 the digit 7 fits and 8
            // clamps.
            if (value > (maxValue - digit) / 10)
                return maxValue;
            value = value * 10 + digit;
        }
    }
    return value;
}

// Marks out the number by hand and gives only that span to from_chars, so words such as "inf" or
// "nan" read as 0.
double leadingReal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The span starts behind the sign because from_chars refuses a leading "+"; the sign is put
    // back at the end.
    const std::size_t start = i;
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers while
    // "." alone is not.
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return 0;
    // An exponent counts only when it has digits: "2e" reads as 2.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    double value = 0;
    const auto r = std::from_chars(text.data() + start, text.data() + i, value);
    // from_chars leaves the value untouched here and does not tell overflow from underflow.
    // "1e400" has exponent 401 and becomes infinity; "1e-400" has -399 and becomes 0.
    if (r.ec == std::errc::result_out_of_range)
        value = decimalExponent(text.substr(start, i - start)) > 0 ? std::numeric_limits<double>::infinity()
                                                                   : 0.0;
    return negative ? -value : value;
}

} // namespace platform
