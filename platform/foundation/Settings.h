#pragma once
// The program's settings: one property-list dictionary, "Settings.plist" in the main bundle, or
// the file named by the flag "--settings FILE" or the environment variable GH_SETTINGS. Read once
// and cached until ProcessScope::reset(). Every server address, web root, signing key, start URL
// and fixed id is a setting; none is written in code.
// A missing file or key is logged (once per key) by name; values are never logged.

#include "platform/foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class Settings {
public:
    // The file the settings come from (whether or not it exists).
    static std::string path();
    // The whole dictionary; empty when the file is missing or unreadable.
    static platform::Dictionary all();

    static std::optional<Value> value(const std::string& key);
    // A text setting; a number gives its text form. Other kinds are logged as wrong and give nothing.
    static std::optional<std::string> text(const std::string& key);
    // A number setting (a text is not converted); a boolean gives 0 or 1.
    static std::optional<std::int64_t> integer(const std::string& key);
    static std::optional<double> real(const std::string& key);
    static std::optional<bool> boolean(const std::string& key);

    // The typed getters with a fallback for a missing or wrong setting (still logged).
    static std::string text(const std::string& key, const std::string& fallback);
    static std::int64_t integer(const std::string& key, std::int64_t fallback);
    static double real(const std::string& key, double fallback);
    static bool boolean(const std::string& key, bool fallback);
};

} // namespace platform
