#pragma once
// The program's command-line arguments, so that the bundle, settings and data-folder lookups can
// see their flags. main() sets them once at start; tests set them directly. Not reset by
// ProcessScope: a "new process" starts with the same arguments.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CommandLine {
public:
    static void set(int argc, const char* const* argv);
    static void set(std::vector<std::string> arguments); // arguments[0] is the program name
    static std::vector<std::string> arguments();

    // The value of "--name VALUE" or "--name=VALUE" (name given without the dashes); the last
    // occurrence wins. A flag at the end with no value gives nothing.
    static std::optional<std::string> flag(std::string_view name);
};

} // namespace platform
