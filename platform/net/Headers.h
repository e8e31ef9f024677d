#pragma once
// HTTP header fields in the order they were set or received. Names compare without regard to
// letter case, as HTTP prescribes; the spelling given first is kept.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::net {

class Headers {
public:
    using Field = std::pair<std::string, std::string>;

    Headers() = default;
    Headers(std::initializer_list<Field> fields);

    // Replaces every field of that name with one field holding the value.
    void set(std::string_view name, std::string_view value);
    // Adds a field, keeping earlier ones of the same name (a reply may repeat a field).
    void add(std::string_view name, std::string_view value);
    void remove(std::string_view name);

    // The first field of that name.
    std::optional<std::string> get(std::string_view name) const;
    bool has(std::string_view name) const { return get(name).has_value(); }

    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }

    bool operator==(const Headers&) const = default;

private:
    std::vector<Field> fields_;
};

bool sameHeaderName(std::string_view a, std::string_view b);

} // namespace platform::net
