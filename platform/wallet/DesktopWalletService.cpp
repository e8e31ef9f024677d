/*
 * Turns a payment into a URL opened through the application, and reads the answer from the URL
 * that comes back.
 */
#include "platform/wallet/DesktopWalletService.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/wallet/WalletUrls.h"

namespace platform {

void DesktopWalletService::payOrder(const std::string& order, const std::string& returnScheme,
                                    ResultCallback started) {
    // The order is signed by the server; it is passed on, never logged.
    Application::shared()->openURL(walletUrls::payUrl(order, returnScheme), [started](bool opened) {
        // An opened wallet answers later through processOrderWithPaymentResult, so only a failed
        // opening reports here, with status 4000.
        if (opened || !started)
            return;
        log::write("wallet: the wallet app could not be opened");
        started(Dictionary{{"resultStatus", notOpenedStatus}, {"memo", "wallet app not available"}});
    });
}

bool DesktopWalletService::processOrderWithPaymentResult(const std::string& url, ResultCallback standby) {
    auto result = walletUrls::readResult(url);
    if (!result)
        return false;
    // A missing callback does not change the answer: the URL still counts as handled.
    if (standby)
        standby(*result);
    return true;
}

} // namespace platform
