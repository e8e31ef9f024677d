#pragma once
// URLs through the desktop: "xdg-open URL" to open, "xdg-mime query default
// x-scheme-handler/SCHEME" to ask for a handler. Both are spawned directly (posix_spawnp, the
// arguments as given, no shell). A URL starting with "-" would read as an option and is refused;
// a scheme must be letters, digits, "+", "-" and "." starting with a letter.

#include "platform/app/UrlSystem.h"

namespace platform {

class DesktopUrlSystem : public UrlSystem {
public:
    // Whether xdg-open could be started (it runs on; its exit is collected in the background).
    bool open(const std::string& url) override;
    // Whether xdg-mime names a desktop file for the scheme. Blocks until xdg-mime exits.
    bool hasHandler(const std::string& scheme) override;

    static bool isValidScheme(const std::string& scheme);
};

} // namespace platform
