/*
 * Makes outside text fit for HTML content and quoted attribute values.
 */
#include "servers/base/HtmlText.h"

#include "platform/foundation/Text.h"

namespace servers::html {

std::string escape(std::string_view text) {
    const std::string valid = platform::text::sanitizeUtf8(text);
    std::string out;
    out.reserve(valid.size());
    // One pass, so the "&" of an added entity is not escaped again: "<b>" gives "&lt;b&gt;". Bytes
    // of multi-byte characters never equal these ASCII characters.
    for (char c : valid) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace servers::html
