#include "platform/foundation/Text.h"

namespace platform::text {

std::size_t utf16Length(std::string_view) {
    return 0;
}
std::optional<Utf16Range> utf16RangeOf(std::string_view, std::string_view) {
    return std::nullopt;
}
std::u16string toUtf16(std::string_view) {
    return {};
}
std::string fromUtf16(std::u16string_view) {
    return {};
}
std::string sanitizeUtf8(std::string_view text) {
    return std::string(text);
}
std::string trimWhitespace(std::string_view text) {
    return std::string(text);
}
std::string trimWhitespaceAndNewlines(std::string_view text) {
    return std::string(text);
}
std::string formEncode(std::string_view text) {
    return std::string(text);
}
std::string percentEscape(std::string_view text, UrlCharacters) {
    return std::string(text);
}
std::optional<std::string> percentEscapeGb18030(std::string_view) {
    return std::nullopt;
}
std::string percentDecode(std::string_view text) {
    return std::string(text);
}
bool matchesWhole(std::string_view, std::string_view) {
    return false;
}

} // namespace platform::text
