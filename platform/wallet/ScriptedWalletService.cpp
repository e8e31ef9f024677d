/*
 * Records payments and returning URLs in memory instead of opening anything, and leaves the test
 * to trigger each answer.
 */
#include "platform/wallet/ScriptedWalletService.h"

#include "platform/wallet/WalletUrls.h"

namespace platform {

std::shared_ptr<ScriptedWalletService> ScriptedWalletService::install() {
    auto service = std::make_shared<ScriptedWalletService>();
    WalletService::setShared(service);
    return service;
}

void ScriptedWalletService::payOrder(const std::string& order, const std::string& returnScheme,
                                     ResultCallback started) {
    starts_.push_back({order, returnScheme});
    lastStarted_ = std::move(started);
}

bool ScriptedWalletService::finishInsideSdk(const Dictionary& result) {
    if (starts_.empty())
        return false;
    // Calls a copy, because the callback may start another payment and so replace lastStarted_
    // while it runs; the stored one stays for a repeated call.
    if (auto started = lastStarted_)
        started(result);
    return true;
}

bool ScriptedWalletService::processOrderWithPaymentResult(const std::string& url, ResultCallback standby) {
    auto fromUrl = walletUrls::readResult(url);
    if (!fromUrl)
        return false;
    processed_.push_back(url);
    // A chosen result outranks the URL's and stays in force for later URLs.
    if (standby)
        standby(returnResult_ ? *returnResult_ : *fromUrl);
    return true;
}

} // namespace platform
