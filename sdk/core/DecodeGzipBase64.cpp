#include "sdk/core/DecodeGzipBase64.h"

#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "sdk/core/BodyKeyTable.h"
#include "sdk/core/GzipCodec.h"

#include <string_view>

namespace {

void logJsonError(const platform::Error& error) {
    platform::log::write("JSON序列化失败----" + error.description());
}

std::string_view asText(const platform::Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool isUtf8(std::string_view text) {
    return platform::text::sanitizeUtf8(text) == text;
}

bool isSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// The leading decimal integer of a piece: white space, an optional sign, digits; no digits is 0.
// Clamped to 32 bits, which changes no low 16 bits that could still name a Base64 character.
std::int64_t leadingNumber(std::u16string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && isSpace(piece[i]))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == u'+' || piece[i] == u'-'))
        negative = piece[i++] == u'-';
    std::int64_t value = 0;
    for (; i < piece.size() && piece[i] >= u'0' && piece[i] <= u'9'; ++i) {
        value = value * 10 + (piece[i] - u'0');
        if (value > 0x80000000LL) {
            value = 0x80000000LL;
            break;
        }
    }
    if (negative)
        return -value;
    return value > 0x7FFFFFFFLL ? 0x7FFFFFFFLL : value;
}

std::optional<platform::Value> parseJson(std::string_view text) {
    platform::Error error;
    auto value = platform::json::read(text, &error);
    if (!value)
        logJsonError(error);
    return value;
}

} // namespace

std::optional<platform::Bytes> DecodeGzipBase64::codingJSON(const platform::Dictionary& dictionary) {
    platform::Error error;
    auto json = platform::json::write(platform::Value(dictionary), platform::json::Format::Compact, &error);
    if (!json) {
        logJsonError(error);
        return std::nullopt;
    }
    std::string base64 = platform::base64::encodeLines(*json);

    std::string wrapped;
    wrapped.reserve(base64.size() * 4 + 2);
    wrapped += 'x';
    for (std::size_t i = 0; i < base64.size(); ++i) {
        if (i > 0)
            wrapped += '_';
        int number = static_cast<unsigned char>(base64[i]) + BodyKeyTable::unitAt(i);
        wrapped += std::to_string(number);
    }
    wrapped += 'y';
    return GzipCodec::compress({reinterpret_cast<const std::uint8_t*>(wrapped.data()), wrapped.size()});
}

std::optional<platform::Value> DecodeGzipBase64::decodingJSON(const platform::Bytes& body) {
    auto inflated = GzipCodec::inflate(body);
    if (!inflated || inflated->empty())
        return std::nullopt;
    std::string_view text = asText(*inflated);
    if (!isUtf8(text))
        return std::nullopt;

    // Characters are counted in UTF-16 units, as the server's platform counts them.
    std::u16string units = platform::text::toUtf16(text);
    if (units.size() < 2)
        return std::nullopt;
    std::u16string_view inner(units.data() + 1, units.size() - 2);

    std::string base64;
    base64.reserve(inner.size() / 3 + 1);
    std::size_t position = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = inner.find(u'_', start);
        std::u16string_view piece =
            inner.substr(start, end == std::u16string_view::npos ? inner.npos : end - start);
        auto unit = static_cast<std::uint16_t>(
            static_cast<std::uint64_t>(leadingNumber(piece) - BodyKeyTable::unitAt(position)) & 0xFFFF);
        // Anything outside ASCII cannot be of the Base64 alphabet; the strict decoder refuses the rest.
        if (unit > 0x7F)
            return std::nullopt;
        base64 += static_cast<char>(unit);
        ++position;
        if (end == std::u16string_view::npos)
            break;
        start = end + 1;
    }

    auto json = platform::base64::decode(base64);
    if (!json || json->empty() || !isUtf8(asText(*json)))
        return std::nullopt;
    return parseJson(asText(*json));
}

std::optional<platform::Value> DecodeGzipBase64::dmn_decodingJSON(const platform::Bytes& body) {
    auto inflated = GzipCodec::inflate(body);
    if (!inflated)
        return std::nullopt;
    return parseJson(asText(*inflated));
}

std::vector<std::string> DecodeGzipBase64::getArrayFromStr(const std::string& text) {
    std::vector<std::string> characters;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 1;
        length = std::min(length, text.size() - i);
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

std::vector<std::string> DecodeGzipBase64::getArray() {
    std::vector<std::string> table;
    table.reserve(BodyKeyTable::size);
    for (char c : BodyKeyTable::characters)
        table.emplace_back(1, c);
    return table;
}
