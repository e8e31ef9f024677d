#pragma once
// The bridge to the payment provider's app SDK (platform::WalletService): starts a wallet-app
// payment with the server-signed order string and the application's return scheme
// ("PorvelAliPayScheme" followed by the game id), and turns the result dictionary that comes back
// into one of three outcomes for the stored callback:
//
//   "resultStatus" "9000"      "充值成功", no error
//   "6001"                     "取消充值", error domain "支付失败,用户取消支付", code 6001
//   anything else, or none     "充值失败", error domain "支付失败", code the status's leading number
//
// The error's user info holds the result's "memo" under "ErrorInfo" (no entry when the result has
// no memo). A result the provider hands to the start callback (the payment ended inside its SDK)
// is logged and reported in the same way as one that returns through the URL. One shared instance
// per process; main thread only.

#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "sdk/api/AlipayInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class PVPayPlug : public platform::Object {
public:
    // (payWay, message, error or none).
    using Block = std::function<void(std::uint64_t payWay, const std::string& message,
                                     const std::optional<platform::Error>& error)>;

    static constexpr const char* kSchemePrefix = "PorvelAliPayScheme";
    static constexpr const char* kErrorInfoKey = "ErrorInfo";

    static std::shared_ptr<PVPayPlug> sharedInstance();
    std::string_view className() const override { return "PVPayPlug"; }

    // 0 is the wallet app, the only way the bridge knows.
    std::uint64_t payWay() const { return payWay_; }
    void setPayWay(std::uint64_t payWay) { payWay_ = payWay; }
    const std::shared_ptr<AlipayInfo>& alipayInfo() const { return alipayInfo_; }
    void setAlipayInfo(std::shared_ptr<AlipayInfo> info) { alipayInfo_ = std::move(info); }
    const std::optional<platform::Dictionary>& alipayResultDic() const { return alipayResultDic_; }
    const Block& block() const { return block_; }
    void setBlock(Block block) { block_ = std::move(block); }

    // Stores the callback (replacing any earlier one; it is never cleared), then starts the payment
    // when payWay is 0. Any other way starts nothing.
    void doPay(Block block);
    // Starts the wallet-app payment with alipayInfo's signed order string.
    void Alipay();
    // Stores the result and reports it to the stored callback (none stored: nothing is reported).
    void setAlipayResultDic(const platform::Dictionary& result);

    // "PorvelAliPayScheme" followed by the game id of the shared store.
    static std::string returnScheme();

private:
    std::uint64_t payWay_ = 0;
    std::shared_ptr<AlipayInfo> alipayInfo_;
    std::optional<platform::Dictionary> alipayResultDic_;
    Block block_;
};
