/*
 * Keeps one shared wallet service in a process-wide slot, filled on first use and emptied on
 * reset.
 */
#include "platform/wallet/WalletService.h"

#include "platform/foundation/ProcessScope.h"
#include "platform/wallet/DesktopWalletService.h"

namespace platform {

namespace {
std::shared_ptr<WalletService>& slot() {
    static std::shared_ptr<WalletService> service;
    return service;
}
void forgetOnReset() {
    ProcessScope::onReset([] { slot().reset(); });
}
} // namespace

std::shared_ptr<WalletService> WalletService::shared() {
    // An empty slot, whether at first use, after a reset or after setShared(nullptr), gets a new
    // desktop service.
    if (!slot()) {
        slot() = std::make_shared<DesktopWalletService>();
        forgetOnReset();
    }
    return slot();
}

void WalletService::setShared(std::shared_ptr<WalletService> service) {
    slot() = std::move(service);
    forgetOnReset();
}

} // namespace platform
