/*
 * Derives the bare media type from the stored header fields.
 */
#include "platform/net/Response.h"

namespace platform::net {

// "Text/HTML; charset=utf-8" gives "text/html"; a missing header gives an empty string.
std::string Response::mimeType() const {
    auto type = headers_.get("Content-Type");
    if (!type)
        return {};
    std::string out;
    for (char c : *type) {
        if (c == ';')
            break;
        if (c == ' ' || c == '\t')
            continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

} // namespace platform::net
