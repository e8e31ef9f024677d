/*
 * Reads text as UTF-8 through a single decoder, decodeOne, and builds the UTF-16 conversions,
 * trimming, checking and pattern matching on it, so that they agree on where a character ends and
 * what a bad sequence counts as. Loops hand their position to the decoder, which moves it by at
 * least one byte, so they end on any input. The escaping functions work on bytes instead; the GB
 * 18030 one cleans its text first, because its converter takes valid UTF-8. No state is kept
 * between calls.
 */
#include "platform/foundation/Text.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <regex>
#include <vector>

namespace platform::text {

namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

bool inRange(unsigned char b, unsigned char lo, unsigned char hi) {
    return b >= lo && b <= hi;
}

// Decodes one code point at pos and moves pos past it. A bad sequence gives U+FFFD and moves past
// its maximal subpart (the longest prefix of a valid sequence, at least one byte), the way the
// Unicode standard recommends, so "\xE4\xB8" followed by "a" gives U+FFFD then "a".
char32_t decodeOne(std::string_view s, std::size_t& pos) {
    // The caller must keep pos below s.size(); it is not checked here.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    // These bound the next continuation byte. Only the first one after the lead can have a
    // narrower range: after E0 a byte below A0, or after F0 one below 90, would be an overlong
    // form, and after F4 one above 8F would go past U+10FFFF.
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    char32_t cp = 0;
    // C0 and C1 could only start overlong forms, so they reach the last branch, together with
    // stray continuation bytes and F5-FF.
    if (inRange(b0, 0xC2, 0xDF)) {
        extra = 1;
        cp = b0 & 0x1Fu;
    } else if (inRange(b0, 0xE0, 0xEF)) {
        extra = 2;
        cp = b0 & 0x0Fu;
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F; // U+D800-U+DFFF are not characters
    } else if (inRange(b0, 0xF0, 0xF4)) {
        extra = 3;
        cp = b0 & 0x07u;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        ++pos;
        return replacementCharacter;
    }
    ++pos;
    // Each byte adds six bits: E4 B8 AD starts with cp = 4, which becomes 0x138 after B8 and
    // 0x4E2D after AD.
    for (int i = 0; i < extra; ++i) {
        if (pos >= s.size())
            return replacementCharacter;
        const auto b = static_cast<unsigned char>(s[pos]);
        // A byte that does not fit is left unread, so the next call takes it as the start of its
        // own sequence.
        if (!inRange(b, lo, hi))
            return replacementCharacter;
        // From the second continuation byte on, the full range applies again.
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (b & 0x3Fu);
        ++pos;
    }
    return cp;
}

// Surrogates are not refused here, so callers must replace them first, as fromUtf16 does. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isSpaceSeparatorOrTab(char32_t c) {
    return c == 0x09 || c == 0x20 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

bool isLineBreak(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// One forward pass: begin ends up at the first kept character and end just past the last, so
// separators between them survive. For "  a b " they are 2 and 5. If everything is trimmed, begin
// stays at the size and end at 0, which gives an empty result. Bad bytes inside the kept range are
// copied as they are.
template <class IsTrimmed> std::string trimIf(std::string_view text, IsTrimmed isTrimmed) {
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = decodeOne(text, pos);
        if (!isTrimmed(c)) {
            begin = std::min(begin, start);
            end = pos;
        }
    }
    return begin < end ? std::string(text.substr(begin, end - begin)) : std::string();
}

bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The byte is unsigned so that the shift gives 0 to 15; a negative char would index outside the
// digits.
void appendEscape(std::string& out, unsigned char b) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += '%';
    out += digits[b >> 4];
    out += digits[b & 0x0F];
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Converts valid UTF-8 to GB 18030; nothing when the converter is unavailable or refuses.
std::optional<std::string> toGb18030(std::string_view utf8) {
    iconv_t cd = iconv_open("GB18030", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr): iconv's failure value
        return std::nullopt;
    std::string out;
    // iconv takes a pointer to non-const input and advances it, so it works on a copy.
    std::string in(utf8);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    std::array<char, 256> buffer{};
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Appended before the result is judged, because a call that stops on a full buffer has
        // still produced output.
        out.append(buffer.data(), buffer.size() - outLeft);
        // E2BIG only says that the buffer is full; inPtr and inLeft already stand past what was
        // converted, and the next round goes on from there. Any other error ends the conversion.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    return out;
}

std::wstring toCodePoints(std::string_view text) {
    static_assert(sizeof(wchar_t) == 4, "code-point matching needs a 32-bit wchar_t");
    std::wstring out;
    // The byte count is an upper bound, as every decoded code point uses at least one byte.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        out += static_cast<wchar_t>(decodeOne(text, pos));
    return out;
}

// The regular-expression engine recurses once per character; longer texts could exhaust the stack.
constexpr std::size_t maxMatchedCodePoints = 4096;

} // namespace

std::size_t utf16Length(std::string_view text) {
    // Code points from U+10000 up take a surrogate pair, so "a" followed by U+1F600 counts as 3.
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size();)
        n += decodeOne(text, pos) >= 0x10000 ? 2 : 1;
    return n;
}

std::optional<Utf16Range> utf16RangeOf(std::string_view text, std::string_view part) {
    if (part.empty())
        return std::nullopt;
    // Searching the converted texts gives the position directly in UTF-16 units. Bad sequences are
    // U+FFFD on both sides by then, so two different ones match each other.
    const std::u16string haystack = toUtf16(text);
    const std::u16string needle = toUtf16(part);
    const std::size_t at = haystack.find(needle);
    if (at == std::u16string::npos)
        return std::nullopt;
    return Utf16Range{at, needle.size()};
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = decodeOne(text, pos);
        if (cp >= 0x10000) {
            // The 20 bits left after the subtraction are split in halves: U+1F600 leaves 0xF600,
            // which gives D83D and DE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        // The size test comes before units[i + 1] is read, so a high surrogate at the very end is
        // treated as a lone one. If another unit follows that is not a low surrogate, only the
        // high one is replaced and the follower is read on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, replacementCharacter);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

std::string sanitizeUtf8(std::string_view text) {
    std::string out;
    // Only an estimate: a single bad byte grows into the three bytes of U+FFFD.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t cp = decodeOne(text, pos);
        if (cp == replacementCharacter)
            appendUtf8(out, cp); // also re-writes a genuine U+FFFD, which is the same bytes
        else
            out.append(text.substr(start, pos - start));
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    const std::size_t size = text.size();
    std::size_t pos = 0;
    while (pos < size) {
        if (pos + 8 <= size) {
            std::uint64_t block = 0;
            // Copied with memcpy because pos need not be aligned for a 64-bit read. The mask tests
            // the top bit of all eight bytes, so byte order does not matter.
            std::memcpy(&block, text.data() + pos, sizeof block);
            if ((block & 0x8080808080808080ULL) == 0) {
                pos += 8;
                continue;
            }
        }
        // Steps through the ASCII bytes of a mixed block up to the first other byte, and through a
        // tail shorter than eight bytes.
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        // A genuine U+FFFD is valid; anything else decoding to it was a bad sequence.
        if (decodeOne(text, pos) == replacementCharacter && text.substr(start, pos - start) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

std::string trimWhitespace(std::string_view text) {
    return trimIf(text, isSpaceSeparatorOrTab);
}

std::string trimWhitespaceAndNewlines(std::string_view text) {
    return trimIf(text, [](char32_t c) { return isSpaceSeparatorOrTab(c) || isLineBreak(c); });
}

std::string formEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (isAsciiAlnum(b) || b == '*' || b == '-' || b == '.' || b == '_')
            out += ch;
        else if (b == ' ')
            out += '+';
        else
            appendEscape(out, b);
    }
    return out;
}

std::string percentEscape(std::string_view text, UrlCharacters allowed) {
    constexpr std::string_view querySet = "!$&'()*+,-./:;=?@_~";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // A "#" inside a query would end it and start the fragment, so only Address keeps it.
        const bool keep = isAsciiAlnum(b) || querySet.find(ch) != std::string_view::npos ||
                          (allowed == UrlCharacters::Address && b == '#');
        if (keep)
            out += ch;
        else
            appendEscape(out, b);
    }
    return out;
}

std::optional<std::string> percentEscapeGb18030(std::string_view text) {
    const std::string clean = sanitizeUtf8(text);
    std::string out;
    out.reserve(clean.size() * 3);
    std::size_t pos = 0;
    while (pos < clean.size()) {
        const auto b = static_cast<unsigned char>(clean[pos]);
        if (isAsciiAlnum(b) || b == '-' || b == '.' || b == '_') {
            out += clean[pos++];
            continue;
        }
        // A run of characters to escape is converted at once; every byte of it is escaped, so the
        // trail bytes of GB 18030 that look like ASCII letters are escaped too.
        const std::size_t start = pos;
        // Stops only at ASCII bytes, which never occur inside a multi-byte UTF-8 character, so the
        // converter gets whole characters. Spaces and other ASCII punctuation belong to the run
        // too.
        while (pos < clean.size()) {
            const auto c = static_cast<unsigned char>(clean[pos]);
            if (isAsciiAlnum(c) || c == '-' || c == '.' || c == '_')
                break;
            ++pos;
        }
        const auto converted = toGb18030(std::string_view(clean).substr(start, pos - start));
        // One refused run discards the whole result, so the caller never gets a partly escaped
        // text.
        if (!converted)
            return std::nullopt;
        for (const char ch : *converted)
            appendEscape(out, static_cast<unsigned char>(ch));
    }
    return out;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The bound keeps both digit reads inside the text, so a final "%4" is copied through.
        // Decoded characters are not scanned again: "%2541" gives "%41". The result need not be
        // UTF-8, as "%FF" gives the bare byte FF.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string formDecode(std::string_view text) {
    // Done before decoding; the other way round, a "+" that came from "%2B" would turn into a
    // space.
    std::string spaced(text);
    for (char& c : spaced)
        if (c == '+')
            c = ' ';
    return percentDecode(spaced);
}

bool matchesWhole(std::string_view text, std::string_view pattern) {
    const std::wstring subject = toCodePoints(text);
    // A text that is too long gives the same answer as a mismatch; callers cannot tell them apart.
    if (subject.size() > maxMatchedCodePoints)
        return false;
    try {
        const std::wregex re(toCodePoints(pattern), std::regex::ECMAScript);
        // Inside the try block as well, since matching may throw regex_error just as building the
        // pattern does.
        return std::regex_match(subject, re);
    } catch (const std::regex_error&) {
        return false;
    }
}

} // namespace platform::text
