/*
 * Keeps header fields in a plain vector, so order and repeated names survive, and finds them by a
 * linear scan with sameHeaderName.
 */
#include "platform/net/Headers.h"

#include <algorithm>

namespace platform::net {

namespace {
char lower(char c) {
    // Only ASCII letters are folded, so the result does not depend on the locale.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

bool sameHeaderName(std::string_view a, std::string_view b) {
    // The size test must come first, because std::equal reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

Headers::Headers(std::initializer_list<Field> fields) {
    for (const auto& [name, value] : fields)
        add(name, value);
}

// The first match keeps its place and spelling, and later ones go: with A:1, B:2, a:3, setting "a"
// to 9 leaves A:9, B:2.
void Headers::set(std::string_view name, std::string_view value) {
    auto it = std::find_if(fields_.begin(), fields_.end(),
                           [&](const Field& f) { return sameHeaderName(f.first, name); });
    if (it == fields_.end()) {
        add(name, value);
        return;
    }
    it->second = std::string(value);
    fields_.erase(std::remove_if(std::next(it), fields_.end(),
                                 [&](const Field& f) { return sameHeaderName(f.first, name); }),
                  fields_.end());
}

void Headers::add(std::string_view name, std::string_view value) {
    fields_.emplace_back(name, value);
}

void Headers::remove(std::string_view name) {
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(),
                                 [&](const Field& f) { return sameHeaderName(f.first, name); }),
                  fields_.end());
}

std::optional<std::string> Headers::get(std::string_view name) const {
    for (const auto& f : fields_) {
        if (sameHeaderName(f.first, name))
            return f.second;
    }
    return std::nullopt;
}

} // namespace platform::net
