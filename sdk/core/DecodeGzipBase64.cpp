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

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The low 16 bits of a piece's leading decimal integer minus the key unit: white space, an
// optional sign, digits (no digits is 0); whatever follows the digits is ignored. Only the low 16
// bits matter, so the number is kept modulo 2^16 digit by digit, which gives those bits of the
// exact value however long the piece is. Reads from `at` up to `end` or the next "_", and leaves
// `at` on that "_" (or at `end`).
std::uint16_t readPiece(const char*& at, const char* end, int key) {
    const char* p = at;
    bool negative = false;
    if (p < end && !isDigit(*p)) { // the server writes bare digits; anything else is rare
        while (p < end && isSpace(*p))
            ++p;
        if (p < end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
    }
    std::uint32_t low = 0;
    for (; p < end && isDigit(*p); ++p)
        low = (low * 10 + static_cast<std::uint32_t>(*p - '0')) & 0xFFFF;
    while (p < end && *p != '_')
        ++p;
    at = p;
    if (negative)
        low = (0x10000 - low) & 0xFFFF;
    return static_cast<std::uint16_t>((low + 0x10000 - static_cast<std::uint32_t>(key)) & 0xFFFF);
}

// Bytes in the UTF-8 sequence that starts with this lead byte (the text is known to be valid).
std::size_t sequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

std::size_t lastSequenceLength(std::string_view text) {
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[text.size() - length]) & 0xC0) == 0x80)
        ++length;
    return length;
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
    if (!platform::text::isValidUtf8(text))
        return std::nullopt;

    // The first and the last character go ("x" and "y", unchecked). Characters are UTF-16 units,
    // as the server's platform counts them; the pieces are read straight from the UTF-8 bytes,
    // which splits and reads them alike, since "_", white space, signs and digits are ASCII. Only
    // a character outside the BMP differs: dropping one of its two units leaves the other, which
    // is no digit, so a first piece that starts with one reads as 0.
    const std::size_t firstLength = sequenceLength(static_cast<unsigned char>(text.front()));
    if (firstLength >= text.size())
        return std::nullopt; // fewer than two characters (or one outside the BMP: nothing either way)
    const bool firstPieceCut = firstLength == 4;
    std::string_view inner = text.substr(firstLength, text.size() - firstLength - lastSequenceLength(text));

    // There is at most one piece more than there are bytes.
    std::string base64(inner.size() + 1, '\0');
    const char* at = inner.data();
    const char* end = at + inner.size();
    if (firstPieceCut)
        while (at < end && *at != '_')
            ++at;
    for (std::size_t position = 0;; ++position) {
        const std::uint16_t unit = readPiece(at, end, BodyKeyTable::unitAt(position));
        // Anything outside ASCII cannot be of the Base64 alphabet; the strict decoder refuses the rest.
        if (unit > 0x7F)
            return std::nullopt;
        base64[position] = static_cast<char>(unit);
        if (at == end) {
            base64.resize(position + 1);
            break;
        }
        ++at; // the "_"
    }

    auto json = platform::base64::decode(base64);
    if (!json || json->empty() || !platform::text::isValidUtf8(asText(*json)))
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
