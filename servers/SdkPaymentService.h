#pragma once
// The stand-in SDK server's payments: the pay ways with the account's balances, the orders for the
// wallet app (a signed order string) and for the WeChat page (a page address), and payments in
// platform coins and vouchers taken off the account's balances. A balance that does not cover a
// payment is refused with "-9". Orders and payments need a live session of the paying account.

#include "servers/SdkServiceContext.h"

namespace servers {

class SdkPaymentService {
public:
    explicit SdkPaymentService(SdkServiceContext& context) : context_(context) {}

    void install(SdkServer& server);

    SdkReply payWays(const SdkServerRequest& request);
    SdkReply weChatPageOrder(const SdkServerRequest& request);
    SdkReply walletAppOrder(const SdkServerRequest& request);
    SdkReply coinPayment(const SdkServerRequest& request);
    SdkReply voucherPayment(const SdkServerRequest& request);

    // The order string the wallet app receives: its fields, then "&sign=" and the HMAC-SHA256 of
    // everything before it under the database's key.
    std::string signedOrderString(const SdkOrder& order, const std::string& appId, const std::string& amount);

private:
    // A new order id, or nothing when no random bytes can be had.
    std::optional<std::string> newOrderId();
    // Pays from one balance ("coins" or "vouchers"), answering in the reply layout of both.
    SdkReply payFromBalance(const SdkServerRequest& request, bool coins);

    SdkServiceContext& context_;
};

} // namespace servers
