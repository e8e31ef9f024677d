/*
 * Stores and looks up request headers in a plain list, matching names without regard to letter
 * case.
 */
#include "platform/web/WebRequest.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter: tolower() is undefined for a negative char other than EOF.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

void WebRequest::setHeader(std::string name, std::string value) {
    for (auto& [n, v] : headers) {
        if (sameName(n, name)) {
            // Only the value changes: setting "accept" over "Accept" keeps the first spelling and
            // its place in the list.
            v = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> WebRequest::header(std::string_view name) const {
    for (const auto& [n, v] : headers) {
        if (sameName(n, name))
            return v;
    }
    return std::nullopt;
}

} // namespace platform
