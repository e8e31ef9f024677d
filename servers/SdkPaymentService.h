#pragma once
// The stand-in SDK server's payments: the pay ways of an account with its balances and discount,
// the orders for the wallet app (a signed order string, see WalletOrderSignature), the WeChat
// page and the H5 page (a page address), payments in platform coins and vouchers taken off the
// account's balances, the two balances, the service contacts, the pay records and the game
// detail. A balance that does not cover a payment is refused with "-9". Orders, payments,
// balances and records need a live session of the account they name.

#include "servers/SdkServiceContext.h"

namespace servers {

class SdkPaymentService {
public:
    explicit SdkPaymentService(SdkServiceContext& context) : context_(context) {}

    void install(SdkServer& server);

    SdkReply payWays(const SdkServerRequest& request);
    SdkReply weChatPageOrder(const SdkServerRequest& request);
    SdkReply walletAppOrder(const SdkServerRequest& request);
    SdkReply h5PageOrder(const SdkServerRequest& request);
    SdkReply coinPayment(const SdkServerRequest& request);
    SdkReply voucherPayment(const SdkServerRequest& request);
    SdkReply coinBalance(const SdkServerRequest& request);
    SdkReply voucherBalance(const SdkServerRequest& request);
    SdkReply serviceContacts(const SdkServerRequest& request);
    SdkReply payRecords(const SdkServerRequest& request);
    SdkReply gameDetail(const SdkServerRequest& request);

    // The order string the wallet app receives: its fields, then "&sign=" and the HMAC-SHA256 of
    // everything before it under the wallet order key. "" without a key.
    std::string signedOrderString(const SdkOrder& order, const std::string& appId, const std::string& amount);

private:
    // A new order id, or nothing when no random bytes can be had.
    std::optional<std::string> newOrderId();
    // Records a created order for a page (WeChat or H5); the order id, or the refusal text.
    std::variant<std::string, SdkOrder> createPageOrder(const SdkServerRequest& request,
                                                        const std::string& way);
    // Pays from one balance ("coins" or "vouchers"), answering in the reply layout of both.
    SdkReply payFromBalance(const SdkServerRequest& request, bool coins);

    SdkServiceContext& context_;
};

} // namespace servers
