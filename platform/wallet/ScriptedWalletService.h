#pragma once
// The wallet service for tests: records every start, answers a returning "safepay" URL with the
// result the test chose (or, with none chosen, with what the URL itself says), and can end a
// payment inside the SDK by calling the last start callback.

#include "platform/wallet/WalletService.h"

#include <optional>
#include <vector>

namespace platform {

class ScriptedWalletService : public WalletService {
public:
    struct Start {
        std::string order;
        std::string returnScheme;
    };

    // Makes a new scripted service the shared one and returns it.
    static std::shared_ptr<ScriptedWalletService> install();

    const std::vector<Start>& starts() const { return starts_; }
    const std::vector<std::string>& processedUrls() const { return processed_; }
    void setReturnResult(Dictionary result) { returnResult_ = std::move(result); }
    // Calls the start callback of the last payment; false when none was started.
    bool finishInsideSdk(const Dictionary& result);

    void payOrder(const std::string& order, const std::string& returnScheme, ResultCallback started) override;
    bool processOrderWithPaymentResult(const std::string& url, ResultCallback standby) override;

private:
    std::vector<Start> starts_;
    std::vector<std::string> processed_;
    std::optional<Dictionary> returnResult_;
    ResultCallback lastStarted_;
};

} // namespace platform
