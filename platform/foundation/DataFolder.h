#pragma once
// The application's data folder, where the user defaults, the credential store and the device's
// advertising identifier live. Chosen, first match wins, by the flag "--data-dir DIR", the
// environment variable GH_DATA_DIR, else $XDG_DATA_HOME/<app> or ~/.local/share/<app>, where <app>
// is the main bundle's identifier (or the program's file name when the bundle has none).
// The choice is cached until ProcessScope::reset().

#include <string>

namespace platform {

class DataFolder {
public:
    static std::string path();
    // The path of one file in the folder.
    static std::string file(const std::string& name);
    // Creates the folder (and its parents) when missing, the folder itself with mode 0700.
    // Returns false, with a log line, when it cannot be created.
    static bool ensure();
    // The same for a given folder (a store that already knows its path uses this, so that it
    // never looks the data folder up again, for example while a new process is starting).
    static bool ensure(const std::string& folder);
};

} // namespace platform
