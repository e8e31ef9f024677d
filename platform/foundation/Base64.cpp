/*
 * Both directions work on groups of 24 bits: encodeWith splits three bytes into four 6-bit indexes
 * into alphabet, and decode turns four characters back into three bytes through reverse, which is
 * built from alphabet at compile time. The public encoders differ only in their input type and in
 * whether encodeWith breaks lines. Nothing is kept between calls.
 */
#include "platform/foundation/Base64.h"

#include <array>

namespace platform::base64 {

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t lineLength = 64;

constexpr std::array<int, 256> makeReverse() {
    // Filled with -1 first, because 0 is a real index (that of 'A') and could not mark a character
    // outside the alphabet.
    std::array<int, 256> table{};
    for (auto& t : table)
        t = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}
constexpr std::array<int, 256> reverse = makeReverse();

std::string encodeWith(std::span<const std::uint8_t> bytes, bool lines) {
    std::string out;
    const std::size_t chars = (bytes.size() + 2) / 3 * 4;
    out.reserve(chars + (lines ? chars / lineLength * 2 : 0));
    std::size_t written = 0;
    auto put = [&](char c) {
        // The break goes in before the character that opens a new line, not after the one that
        // fills a line, so 48 bytes (exactly 64 characters) get no break.
        if (lines && written > 0 && written % lineLength == 0)
            out += "\r\n";
        out += c;
        ++written;
    };
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        put(alphabet[(n >> 18) & 63]);
        put(alphabet[(n >> 12) & 63]);
        put(alphabet[(n >> 6) & 63]);
        put(alphabet[n & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // Eight bits need two characters, the second padded with zero bits: 0x4D gives the indexes
        // 19 and 16, so "TQ==".
        const std::uint32_t n = bytes[i] << 16;
        put(alphabet[(n >> 18) & 63]);
        put(alphabet[(n >> 12) & 63]);
        put('=');
        put('=');
    } else if (rest == 2) {
        const std::uint32_t n = (bytes[i] << 16) | (bytes[i + 1] << 8);
        put(alphabet[(n >> 18) & 63]);
        put(alphabet[(n >> 12) & 63]);
        put(alphabet[(n >> 6) & 63]);
        put('=');
    }
    return out;
}

std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

std::string encodeLines(std::span<const std::uint8_t> bytes) {
    return encodeWith(bytes, true);
}
std::string encodeLines(std::string_view bytes) {
    return encodeWith(asBytes(bytes), true);
}
std::string encode(std::span<const std::uint8_t> bytes) {
    return encodeWith(bytes, false);
}
std::string encode(std::string_view bytes) {
    return encodeWith(asBytes(bytes), false);
}

std::optional<Bytes> decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    // The exact size, so the writes below must match it: "TQ==" gives 4 / 4 * 3 - 2 = 1 byte.
    Bytes out(text.size() / 4 * 3 - padding);
    std::size_t written = 0;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int v = reverse[static_cast<unsigned char>(c)];
            if (v < 0) {
                // With padding 1 only k = 3 of the last group may be '=', with padding 2 also k =
                // 2, so "T=Q=" is refused.
                if (!(c == '=' && last && k >= 4 - padding))
                    return std::nullopt;
                v = 0;
            }
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        out[written++] = static_cast<std::uint8_t>(n >> 16);
        if (!last || padding < 2)
            out[written++] = static_cast<std::uint8_t>(n >> 8);
        if (!last || padding < 1)
            out[written++] = static_cast<std::uint8_t>(n);
    }
    return out;
}

} // namespace platform::base64
