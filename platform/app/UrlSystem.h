#pragma once
// How the application reaches the desktop for URLs of other applications: open one, and ask
// whether a handler is registered for a scheme. The desktop one spawns xdg-open and xdg-mime; tests
// install a ScriptedUrlSystem.

#include <memory>
#include <string>

namespace platform {

class UrlSystem {
public:
    static std::shared_ptr<UrlSystem> shared();
    // Until the next new process (ProcessScope::reset).
    static void setShared(std::shared_ptr<UrlSystem> system);

    virtual ~UrlSystem() = default;
    virtual bool open(const std::string& url) = 0;
    virtual bool hasHandler(const std::string& scheme) = 0;
};

} // namespace platform
