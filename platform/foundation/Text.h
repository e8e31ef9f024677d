#pragma once
// Text utilities. Texts are UTF-8 in std::string; lengths and ranges that the screens measure are
// in UTF-16 code units, as the platform counts them. Bytes that are not UTF-8 count as one U+FFFD
// each wherever a text is decoded.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// ---- UTF-16 view ------------------------------------------------------------------------------

std::size_t utf16Length(std::string_view text);

struct Utf16Range {
    std::size_t location = 0;
    std::size_t length = 0;
    bool operator==(const Utf16Range&) const = default;
};
// The first occurrence of part in text, in UTF-16 units; nothing when absent or part is empty.
std::optional<Utf16Range> utf16RangeOf(std::string_view text, std::string_view part);

std::u16string toUtf16(std::string_view text);
// Lone surrogates become U+FFFD.
std::string fromUtf16(std::u16string_view units);

// Bytes that are not UTF-8 (each maximal bad sequence), and surrogates encoded in UTF-8, become
// U+FFFD; valid text comes back unchanged.
std::string sanitizeUtf8(std::string_view text);
// Whether sanitizeUtf8 would leave the text unchanged: well-formed UTF-8 without encoded
// surrogates. Runs of ASCII are checked eight bytes at a time.
bool isValidUtf8(std::string_view text);

// ---- trimming ---------------------------------------------------------------------------------

// Space separators (U+0020, U+00A0, U+1680, U+2000-U+200A, U+202F, U+205F, U+3000) and tab.
std::string trimWhitespace(std::string_view text);
// Those and the line breaks U+000A-U+000D, U+0085, U+2028, U+2029.
std::string trimWhitespaceAndNewlines(std::string_view text);

// ---- escaping ---------------------------------------------------------------------------------

// application/x-www-form-urlencoded for one name or value: ASCII letters, digits and "*-._" stay,
// the space becomes "+", every other byte of the UTF-8 text becomes "%XX" (upper-case hex).
std::string formEncode(std::string_view text);

// Which characters percentEscape leaves as they are (besides ASCII letters and digits).
enum class UrlCharacters {
    Query,   // what a URL query may hold: !$&'()*+,-./:;=?@_~
    Address, // what a whole address may hold: the query's set and "#"
};
// Every other byte of the UTF-8 text becomes "%XX" (upper-case hex); "%" itself is escaped too,
// so an already escaped text is escaped again.
std::string percentEscape(std::string_view text, UrlCharacters allowed);

// Every character but ASCII letters, digits, "-", "." and "_" becomes the "%XX" escapes
// (upper-case hex) of its GB 18030 bytes. Nothing when the converter is not available.
std::optional<std::string> percentEscapeGb18030(std::string_view text);

// "%XX" escapes decoded; a "%" without two hexadecimal digits stays as it is.
std::string percentDecode(std::string_view text);
// One name or value of an application/x-www-form-urlencoded text: "+" is a space, then the
// escapes are decoded as percentDecode does (so "%2B" is a "+").
std::string formDecode(std::string_view text);

// ---- regular expressions ----------------------------------------------------------------------

// Whether the whole text matches the ECMAScript pattern; both are matched by code point, so "."
// and counts such as {6,20} count characters, not bytes. An invalid pattern matches nothing.
bool matchesWhole(std::string_view text, std::string_view pattern);

} // namespace platform::text
