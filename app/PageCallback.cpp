/*
 * Builds the script text that hands a result to the page. A callback passes through make, jsonText
 * and script in that order, and script does the quoting itself, so its input must not be escaped
 * beforehand.
 */
#include "app/PageCallback.h"

#include "platform/foundation/Json.h"

#include <cstdio>

namespace PageCallback {

platform::Value make(std::string_view action, platform::Value data) {
    return platform::Value(
        platform::Dictionary{{"action", platform::Value(action)}, {"data", std::move(data)}});
}

std::optional<std::string> jsonText(const platform::Value& callback) {
    return platform::json::write(callback, platform::json::Format::CompactUnescapedSlashes);
}

std::string escapeForSingleQuotedScript(std::string_view text) {
    std::string out;
    // Only a guess at the final length; the text grows past it when many characters need escaping.
    out.reserve(text.size() + text.size() / 8 + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8: line ends inside a script string.
        if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
             static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
            out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // With the loop's own step this passes all three bytes of the character.
            i += 2;
            continue;
        }
        switch (c) {
        case '\\':
            // Keeps JSON's own escapes whole: a backslash and "n" in the JSON text become two
            // backslashes and "n", which the script reads back as the original pair.
            out += "\\\\";
            break;
        case '\'':
            out += "\\'";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

std::string script(std::string_view jsonText) {
    std::string s = kFunction;
    s += "('";
    s += escapeForSingleQuotedScript(jsonText);
    s += "')";
    return s;
}

} // namespace PageCallback
