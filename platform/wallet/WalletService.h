#pragma once
// The payment provider's app SDK as the application sees it: one shared service that starts a
// payment in the wallet app and reads the result the wallet app hands back through a URL of the
// application's return scheme with host "safepay" (format in WalletUrls.h).
//
// The shared service is the desktop one unless a test installs another (ScriptedWalletService).
// Main thread only.

#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class WalletService {
public:
    // The result dictionary: "resultStatus" ("9000" paid, "6001" cancelled, else failed), "memo".
    using ResultCallback = std::function<void(const Dictionary& result)>;

    static std::shared_ptr<WalletService> shared();
    // Replaces the shared service until the next new process (ProcessScope::reset).
    static void setShared(std::shared_ptr<WalletService> service);

    virtual ~WalletService() = default;

    // Hands the signed order to the wallet app; `started` gets the result only when the payment
    // ends without the wallet app (it cannot be opened).
    virtual void payOrder(const std::string& order, const std::string& returnScheme,
                          ResultCallback started) = 0;
    // For a URL with host "safepay": reads its result and calls `standby` with it; returns whether
    // the URL was one of the wallet's.
    virtual bool processOrderWithPaymentResult(const std::string& url, ResultCallback standby) = 0;
};

} // namespace platform
