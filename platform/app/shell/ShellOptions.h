#pragma once
// The desktop shell's command-line flags:
//   --screen=WxH        the screen's portrait size in points (default 375x667; each side 100..4096)
//   --landscape         start turned to landscape (right)
//   --snapshot-dir=DIR  F12 or SIGUSR1 writes a picture of the screen into DIR (screen-N.png)
// Flags the shell does not know stay for the application.

#include "platform/gfx/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ShellOptions {
    static constexpr double kMinSide = 100;
    static constexpr double kMaxSide = 4096;

    Size portraitSize{375, 667};
    bool landscape = false;
    std::string snapshotFolder;

    // Takes the shell's flags out of `arguments` (the program name first). A malformed flag is an
    // error: nothing, with the reason in *error.
    static std::optional<ShellOptions> parse(std::vector<std::string>& arguments,
                                             std::string* error = nullptr);
};

} // namespace platform
