#pragma once
// A URL value: the text as given, split into its parts (RFC 3986 generic syntax).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct QueryItem {
    std::string name;                 // percent-escapes decoded; "+" stays "+"
    std::optional<std::string> value; // nothing when the item has no "="
    bool operator==(const QueryItem&) const = default;
};

class Url {
public:
    // Nothing for an empty text, a character a URL may not hold (space, quote, non-ASCII, control,
    // and the like), a "%" not followed by two hexadecimal digits, or a malformed port. A text
    // without a scheme parses as a relative reference.
    static std::optional<Url> parse(std::string_view text);

    const std::string& scheme() const { return scheme_; } // letter case kept; empty when none
    const std::string& host() const { return host_; }     // as written; empty when none
    std::optional<int> port() const { return port_; }
    std::string path() const;                                                // percent-escapes decoded
    const std::optional<std::string>& query() const { return query_; }       // without "?"; raw
    const std::optional<std::string>& fragment() const { return fragment_; } // without "#"; raw
    std::vector<QueryItem> queryItems() const;                // split at "&"; empty items skipped
    const std::string& absoluteText() const { return text_; } // the text as parsed

    bool operator==(const Url&) const = default;

private:
    std::string text_;
    std::string scheme_;
    std::string host_;
    std::optional<int> port_;
    std::string rawPath_;
    std::optional<std::string> query_;
    std::optional<std::string> fragment_;
};

} // namespace platform
