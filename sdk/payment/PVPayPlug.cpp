/*
 * Hands a signed order to the wallet service and reports how it ended. doPay keeps the callback
 * and, for way 0, starts the payment; the result then reaches setAlipayResultDic, which stores it,
 * has outcomeOf pick the message and error, and calls the callback. The order info has to be set
 * before doPay, since its text is read as the payment starts.
 */
#include "sdk/payment/PVPayPlug.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessSingleton.h"
#include "platform/wallet/WalletService.h"
#include "sdk/core/ShareVale.h"
#include "sdk/payment/MaskedDescription.h"

namespace {

platform::ProcessSingleton<PVPayPlug> instance;

struct Outcome {
    std::string message;
    std::optional<platform::Error> error;
};

Outcome outcomeOf(const platform::Dictionary& result) {
    const auto status = result.find("resultStatus");
    // A result without a status gets a text that matches neither code below, so it ends as a
    // failure.
    const std::string statusText = status == result.end() ? "(null)" : platform::textForm(status->second);
    if (statusText == "9000")
        return {"充值成功", std::nullopt};

    platform::Dictionary userInfo;
    if (const auto memo = result.find("memo"); memo != result.end() && !memo->second.isNull())
        userInfo[PVPayPlug::kErrorInfoKey] = memo->second;
    if (statusText == "6001")
        return {"取消充值", platform::Error("支付失败,用户取消支付", 6001, std::move(userInfo))};
    // A status of "4000" gives error code 4000.
    return {"充值失败",
            platform::Error("支付失败", platform::leadingInteger(statusText), std::move(userInfo))};
}

} // namespace

std::shared_ptr<PVPayPlug> PVPayPlug::sharedInstance() {
    return instance.get([] { return std::make_shared<PVPayPlug>(); });
}

std::string PVPayPlug::returnScheme() {
    return std::string(kSchemePrefix) + ShareVale::sharedInstance()->gameID().value_or("(null)");
}

void PVPayPlug::doPay(Block block) {
    block_ = std::move(block);
    if (payWay_ == 0)
        Alipay();
}

void PVPayPlug::Alipay() {
    // Missing order info, or info without a signed string, still starts the call, with an empty
    // order.
    const std::string order = alipayInfo_ ? alipayInfo_->signStr().value_or("") : "";
    // Held weakly, so a pending payment does not keep the bridge alive.
    std::weak_ptr<PVPayPlug> weak = std::static_pointer_cast<PVPayPlug>(shared_from_this());
    platform::WalletService::shared()->payOrder(
        order, returnScheme(), [weak](const platform::Dictionary& result) {
            platform::log::write(
                "回调 = " + MaskedDescription::describe(platform::Value(result), {"resultStatus", "memo"}));
            if (auto self = weak.lock())
                self->setAlipayResultDic(result);
        });
}

void PVPayPlug::setAlipayResultDic(const platform::Dictionary& result) {
    // Stored before the callback runs, so a callback that reads alipayResultDic sees this result.
    alipayResultDic_ = result;
    Outcome outcome = outcomeOf(result);
    if (block_) {
        // A copy: the callback may replace the stored one.
        Block block = block_;
        block(payWay_, outcome.message, outcome.error);
    }
}
