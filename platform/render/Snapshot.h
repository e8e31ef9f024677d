#pragma once
// Pictures of what the layer shows: one window, or the whole screen (every visible window, back
// to front by level, over black), at the scheduler's current time (animations at their
// presentation values), as a bitmap or a PNG file.

#include "platform/render/Bitmap.h"

#include <optional>
#include <string>

namespace platform {

class Window;

class Snapshot {
public:
    static Bitmap ofWindow(const Window& window, double scale = 1, std::optional<double> time = {});
    static Bitmap ofScreen(double scale = 1, std::optional<double> time = {});

    // False (logged, and *error when given) when the file cannot be written.
    static bool writeWindow(const Window& window, const std::string& path, double scale = 1,
                            std::string* error = nullptr);
    static bool writeScreen(const std::string& path, double scale = 1, std::string* error = nullptr);
};

} // namespace platform
