/*
 * Splits an address by cutting parts off a shrinking view: the fragment, then the query, the
 * scheme and the authority, with the path as the remainder. The order matters, because delimiters
 * inside a part already cut must not be taken for those of the next. A part that fails its check
 * makes parse return nothing, so no half-filled Url gets out. Parts are stored undecoded; path and
 * queryItems decode them anew on each call.
 */
#include "platform/foundation/Url.h"

#include "platform/foundation/Text.h"

namespace platform {

namespace {

bool isAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// RFC 3986: unreserved, sub-delims and the general delimiters that may appear anywhere but the
// brackets, which only an IP literal host may hold.
bool isUrlCharacter(char c) {
    constexpr std::string_view others = "-._~!$&'()*+,;=:/?#@";
    return isAlpha(c) || isDigit(c) || others.find(c) != std::string_view::npos;
}

// Called for one part at a time, so an escape cannot reach across a delimiter: in "a%4?1" the path
// "a%4" is refused.
bool charactersAreValid(std::string_view part, bool allowBrackets) {
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '%') {
            if (i + 2 >= part.size() || !isHex(part[i + 1]) || !isHex(part[i + 2]))
                return false;
            i += 2;
        } else if (c == '[' || c == ']') {
            if (!allowBrackets)
                return false;
        } else if (!isUrlCharacter(c)) {
            return false;
        }
    }
    return true;
}

std::size_t schemeLength(std::string_view text) {
    if (text.empty() || !isAlpha(text[0]))
        return 0;
    std::size_t i = 1;
    while (i < text.size() &&
           (isAlpha(text[i]) || isDigit(text[i]) || text[i] == '+' || text[i] == '-' || text[i] == '.'))
        ++i;
    return i < text.size() && text[i] == ':' ? i : 0;
}

} // namespace

std::optional<Url> Url::parse(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    Url url;
    url.text_ = std::string(text);
    std::string_view rest = text;

    if (const auto fragmentAt = rest.find('#'); fragmentAt != std::string_view::npos) {
        const std::string_view fragment = rest.substr(fragmentAt + 1);
        if (fragment.find('#') != std::string_view::npos || !charactersAreValid(fragment, false))
            return std::nullopt;
        url.fragment_ = std::string(fragment);
        rest = rest.substr(0, fragmentAt);
    }
    // Only the first "?" splits; later ones belong to the query. A bare "?" stores an empty query,
    // which differs from having none.
    if (const auto queryAt = rest.find('?'); queryAt != std::string_view::npos) {
        const std::string_view query = rest.substr(queryAt + 1);
        if (!charactersAreValid(query, false))
            return std::nullopt;
        url.query_ = std::string(query);
        rest = rest.substr(0, queryAt);
    }

    // When there is no "/", find returns npos, which is larger than any position, so a ":"
    // anywhere is refused below. "1a:b" fails, while "./a:b" passes.
    if (const std::size_t n = schemeLength(rest); n > 0) {
        url.scheme_ = std::string(rest.substr(0, n));
        rest = rest.substr(n + 1);
    } else if (const auto colon = rest.find(':'); colon != std::string_view::npos && colon < rest.find('/')) {
        return std::nullopt; // a relative reference may not hold ":" in its first segment
    }

    // Without "//" there is no authority, and all that remains is path, as in "mailto:a".
    if (rest.substr(0, 2) == "//") {
        rest = rest.substr(2);
        const auto pathAt = rest.find('/');
        std::string_view authority = rest.substr(0, pathAt);
        rest = pathAt == std::string_view::npos ? std::string_view() : rest.substr(pathAt);
        // What precedes the last "@" is checked and then dropped; only text_ still holds it.
        if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
            if (!charactersAreValid(authority.substr(0, at), false))
                return std::nullopt;
            authority = authority.substr(at + 1);
        }
        std::string_view host = authority;
        std::string_view port;
        const auto closing = authority.rfind(']');
        const auto colon = authority.rfind(':');
        // A ":" separates the port only when it follows the bracket. In "[::1]:80" the bracket is
        // at 4 and the last ":" at 5, so the port is "80"; in "[::1]" the last ":" is at 2 and all
        // of it is host.
        if (colon != std::string_view::npos && (closing == std::string_view::npos || colon > closing)) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        const bool ipLiteral = !host.empty() && host.front() == '[';
        if (ipLiteral && (host.back() != ']' || host.find('[', 1) != std::string_view::npos ||
                          host.find(']') != host.size() - 1))
            return std::nullopt;
        // Only the last ":" was split off, so "a:b:80" still has one in its host and is refused.
        if (!charactersAreValid(host, ipLiteral) || (!ipLiteral && host.find(':') != std::string_view::npos))
            return std::nullopt;
        // An empty port, as in "h:", is accepted and leaves port_ unset.
        if (!port.empty()) {
            // Five digits reach 99999 at most, so value cannot overflow. Longer zero-padded ports
            // are refused too.
            if (port.size() > 5)
                return std::nullopt;
            int value = 0;
            for (const char c : port) {
                if (!isDigit(c))
                    return std::nullopt;
                value = value * 10 + (c - '0');
            }
            if (value > 65535)
                return std::nullopt;
            url.port_ = value;
        }
        url.host_ = std::string(host);
    }

    if (!charactersAreValid(rest, false))
        return std::nullopt;
    url.rawPath_ = std::string(rest);
    return url;
}

std::string Url::path() const {
    return text::percentDecode(rawPath_);
}

std::vector<QueryItem> Url::queryItems() const {
    std::vector<QueryItem> items;
    if (!query_)
        return items;
    std::string_view rest = *query_;
    // Split before decoding, so "%26" and "%3D" stay inside their name or value. "a=1&&b=x=y&c"
    // gives a with "1", b with "x=y" and c without a value.
    while (true) {
        const auto amp = rest.find('&');
        const std::string_view piece = rest.substr(0, amp);
        if (!piece.empty()) {
            const auto eq = piece.find('=');
            QueryItem item{text::percentDecode(piece.substr(0, eq)), std::nullopt};
            if (eq != std::string_view::npos)
                item.value = text::percentDecode(piece.substr(eq + 1));
            items.push_back(std::move(item));
        }
        if (amp == std::string_view::npos)
            break;
        rest = rest.substr(amp + 1);
    }
    return items;
}

} // namespace platform
