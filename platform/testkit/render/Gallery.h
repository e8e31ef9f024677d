#pragma once
// Pictures for the gallery (scripts/gallery): a test that has put a screen into a style or state
// calls capture("Scene-state"); when the environment variable GH_GALLERY_DIR names a folder, the
// screen is written there as <name>.png at scale 2. Without the variable nothing is written, so
// tests may capture freely.
//
// Names keep letters, digits, '-', '_' and '.'; every other byte becomes '_', and a name that
// starts with '.' gets a leading '_', so a name never leaves the folder.

#include <string>

namespace platform::testkit {

class Gallery {
public:
    static constexpr const char* kFolderVariable = "GH_GALLERY_DIR";
    static constexpr double kScale = 2;

    static bool enabled();
    // The file name a capture name becomes.
    static std::string fileName(const std::string& name);
    // Writes the screen as it looks now; false when the gallery is off or the file cannot be written.
    static bool capture(const std::string& name);
};

} // namespace platform::testkit
