#pragma once
// Environment variables as the program sees them. Tests override single variables in memory
// (never through setenv, which is not thread-safe). Not reset by ProcessScope.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Environment {
public:
    // The variable's value; an empty value counts as unset.
    static std::optional<std::string> get(std::string_view name);
    // Overrides one variable; nothing (std::nullopt) makes it read as unset.
    static void override(std::string_view name, std::optional<std::string> value);
    // Drops the override, so the real variable shows again.
    static void clearOverride(std::string_view name);
};

} // namespace platform
