#pragma once
// The wallet service of the product: opens walletapp://pay... through the application's open-URL,
// so whatever wallet stand-in the desktop has registered for that scheme takes the payment.

#include "platform/wallet/WalletService.h"

namespace platform {

class DesktopWalletService : public WalletService {
public:
    // The result given to the start callback when no wallet app can be opened.
    static constexpr const char* notOpenedStatus = "4000";

    void payOrder(const std::string& order, const std::string& returnScheme, ResultCallback started) override;
    bool processOrderWithPaymentResult(const std::string& url, ResultCallback standby) override;
};

} // namespace platform
