/*
 * Splits form bodies and URL queries into a map of decoded names and values. Both public parsers
 * share one loop and differ only in how "+" is read.
 */
#include "servers/base/FormFields.h"

#include "platform/foundation/Text.h"

namespace servers {

namespace {

std::string decodePart(std::string_view part, bool plusIsSpace) {
    return plusIsSpace ? platform::text::formDecode(part) : platform::text::percentDecode(part);
}

} // namespace

FormFields FormFields::parse(std::string_view text) {
    return parseWith(text, true);
}

FormFields FormFields::parseQuery(std::string_view query) {
    return parseWith(query, false);
}

FormFields FormFields::parseWith(std::string_view text, bool plusIsSpace) {
    FormFields form;
    std::size_t count = 0;
    while (!text.empty() && count < maxFields) {
        // Splitting comes before decoding, so an escaped "%26" or "%3D" stays inside its value.
        // Only the first "=" separates: "a=b=c" gives "a" the value "b=c".
        const std::size_t end = text.find('&');
        const std::string_view pair = text.substr(0, end);
        if (!pair.empty()) {
            const std::size_t eq = pair.find('=');
            std::string value =
                eq == std::string_view::npos ? std::string() : decodePart(pair.substr(eq + 1), plusIsSpace);
            form.fields_[decodePart(pair.substr(0, eq), plusIsSpace)] = std::move(value);
            // Counts pairs read, not distinct names, so repeats use up the limit; empty pairs, as
            // in "a=1&&b=2", do not.
            ++count;
        }
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return form;
}

std::optional<std::string> FormFields::find(const std::string& name) const {
    auto it = fields_.find(name);
    if (it == fields_.end())
        return std::nullopt;
    return it->second;
}

std::string FormFields::text(const std::string& name) const {
    return find(name).value_or("");
}

} // namespace servers
