/*
 * Keeps the one UrlSystem of the process: shared() makes the desktop one on first use, unless
 * setShared() has put another there.
 */
#include "platform/app/UrlSystem.h"

#include "platform/app/DesktopUrlSystem.h"
#include "platform/app/ScriptedUrlSystem.h"
#include "platform/foundation/ProcessScope.h"

namespace platform {

namespace {
std::shared_ptr<UrlSystem>& slot() {
    static std::shared_ptr<UrlSystem> system;
    return system;
}
} // namespace

std::shared_ptr<UrlSystem> UrlSystem::shared() {
    if (!slot())
        setShared(std::make_shared<DesktopUrlSystem>());
    return slot();
}

void UrlSystem::setShared(std::shared_ptr<UrlSystem> system) {
    slot() = std::move(system);
    // A process reset empties the slot, so the next shared() starts again with a desktop system.
    ProcessScope::onReset([] { slot().reset(); });
}

std::shared_ptr<ScriptedUrlSystem> ScriptedUrlSystem::install() {
    auto system = std::make_shared<ScriptedUrlSystem>();
    UrlSystem::setShared(system);
    return system;
}

} // namespace platform
