#pragma once
// The fields of an application/x-www-form-urlencoded body or of a URL query: "a=1&b=x+y%26z".
// "+" is a space, "%XX" escapes are decoded; a field without "=" has the empty value; a name sent
// twice keeps its last value. At most `maxFields` fields are read (the rest are dropped).

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace servers {

class FormFields {
public:
    static constexpr std::size_t maxFields = 256;

    static FormFields parse(std::string_view text);
    // A URL query as a browser sends it: "+" stays "+" (only "%XX" escapes are decoded).
    static FormFields parseQuery(std::string_view query);

    std::optional<std::string> find(const std::string& name) const;
    // The value, or "" when the field is absent.
    std::string text(const std::string& name) const;
    bool has(const std::string& name) const { return fields_.count(name) != 0; }
    const std::map<std::string, std::string>& all() const { return fields_; }

private:
    static FormFields parseWith(std::string_view text, bool plusIsSpace);

    std::map<std::string, std::string> fields_;
};

} // namespace servers
