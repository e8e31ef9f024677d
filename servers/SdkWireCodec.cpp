/*
 * Translates between JSON values and the bodies on the wire. A coded body is JSON in Base64, with
 * each character's code raised by the key table's unit for its position, written as decimal
 * numbers joined by "_" between "x" and "y", then gzipped. Decoding undoes these steps in reverse
 * and gives up at the first that fails. The other two formats, gzipped JSON and form fields, do
 * not use the key table.
 */
#include "servers/SdkWireCodec.h"

#include "servers/base/FormFields.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"
#include "sdk/core/BodyKeyTable.h"
#include "sdk/core/GzipCodec.h"

#include <string>

namespace servers {

namespace {
platform::Bytes toBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A value that cannot be written as JSON is sent as "null".
std::string writeJson(const platform::Value& value) {
    return platform::json::write(value, platform::json::Format::Compact).value_or("null");
}
} // namespace

std::optional<platform::Dictionary> SdkWireCodec::decodeRequest(const platform::Bytes& body) {
    auto inflated = GzipCodec::inflate(body);
    // Two bytes are the least that can hold both markers; with fewer, the size minus 2 below would
    // wrap around.
    if (!inflated || inflated->size() < 2)
        return std::nullopt;
    std::string_view text(reinterpret_cast<const char*>(inflated->data()), inflated->size());
    if (text.front() != 'x' || text.back() != 'y')
        return std::nullopt;
    text = text.substr(1, text.size() - 2);

    std::string base64;
    std::size_t position = 0;
    while (!text.empty()) {
        std::size_t end = text.find('_');
        std::string_view piece = text.substr(0, end);
        // Four digits at most keep the number within 9999, so the sum below cannot overflow.
        if (piece.empty() || piece.size() > 4)
            return std::nullopt;
        int number = 0;
        for (char c : piece) {
            if (c < '0' || c > '9')
                return std::nullopt;
            number = number * 10 + (c - '0');
        }
        // The position advances for every piece, including the line breaks dropped below. Counting
        // only the kept characters would shift the key for everything after the first break.
        int code = number - BodyKeyTable::unitAt(position++);
        if (code < 0 || code > 127)
            return std::nullopt;
        if (code != '\r' && code != '\n')
            base64 += static_cast<char>(code);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
        if (text.empty())
            return std::nullopt; // a trailing "_"
    }
    auto json = platform::base64::decode(base64);
    if (!json)
        return std::nullopt;
    auto value =
        platform::json::read(std::string_view(reinterpret_cast<const char*>(json->data()), json->size()));
    if (!value || !value->isObject())
        return std::nullopt;
    return value->asObject();
}

platform::Bytes SdkWireCodec::encodeReply(const platform::Value& reply) {
    std::string base64 = platform::base64::encode(writeJson(reply));
    std::string wrapped = "x";
    for (std::size_t i = 0; i < base64.size(); ++i) {
        if (i > 0)
            wrapped += '_';
        // The index is the key position, matching the count in decodeRequest: a first character
        // "e" (101) is written as 101 plus the unit at 0.
        wrapped += std::to_string(static_cast<unsigned char>(base64[i]) + BodyKeyTable::unitAt(i));
    }
    wrapped += 'y';
    // If compression fails, the body is empty.
    return GzipCodec::compress(toBytes(wrapped)).value_or(platform::Bytes{});
}

platform::Bytes SdkWireCodec::encodeGzipJson(const platform::Value& reply) {
    return GzipCodec::compress(toBytes(writeJson(reply))).value_or(platform::Bytes{});
}

platform::Dictionary SdkWireCodec::decodeForm(std::string_view body) {
    platform::Dictionary fields;
    const FormFields form = FormFields::parse(body);
    // A later entry with the same name replaces an earlier one.
    for (const auto& [name, value] : form.all())
        fields[name] = value;
    return fields;
}

} // namespace servers
