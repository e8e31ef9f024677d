#include "servers/SdkPaymentService.h"

#include "servers/PasswordHash.h"

#include "platform/foundation/Text.h"

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace servers {

namespace {

SdkReply reply(Dictionary fields) {
    return SdkReply::json(Value(std::move(fields)));
}

// The order values of the wallet-app and WeChat-page orders (the common order fields).
SdkOrder orderFrom(const SdkServerRequest& request, const std::string& way) {
    SdkOrder order;
    order.userName = fields::text(request, "c");
    order.subUserName = fields::text(request, "tr");
    order.way = way;
    order.gameId = fields::text(request, "f");
    order.roleId = fields::text(request, "d");
    order.serverId = fields::text(request, "e");
    order.productName = fields::text(request, "l");
    order.cpExtend = fields::text(request, "n");
    order.status = "created";
    return order;
}

} // namespace

void SdkPaymentService::install(SdkServer& server) {
    auto bind = [this](SdkReply (SdkPaymentService::*handler)(const SdkServerRequest&)) {
        return [this, handler](const SdkServerRequest& request) { return (this->*handler)(request); };
    };
    server.on("Paysec/getPayWayios", bind(&SdkPaymentService::payWays));
    server.on("Wxh5/h5pay", bind(&SdkPaymentService::weChatPageOrder));
    server.on("Wxh5new/h5pay", bind(&SdkPaymentService::weChatPageOrder));
    server.on("Alipayapp/apppayios", bind(&SdkPaymentService::walletAppOrder));
    server.on("Alipayappnew/apppayios", bind(&SdkPaymentService::walletAppOrder));
    server.on("Ttbpay/ttbnew", bind(&SdkPaymentService::coinPayment));
    server.on("Ttbpay/djqpay", bind(&SdkPaymentService::voucherPayment));
}

std::optional<std::string> SdkPaymentService::newOrderId() {
    auto random = PasswordHash::randomHex(6);
    if (!random)
        return std::nullopt;
    return "SDK" + std::to_string(context_.now()) + *random;
}

SdkReply SdkPaymentService::payWays(const SdkServerRequest& request) {
    // The payment centre names the account under "zz"; the second builder names none.
    const std::string name = fields::text(request, "zz");
    std::int64_t coins = 0, vouchers = 0;
    if (!name.empty() && context_.db.hasLiveSession(name, context_.now())) {
        if (auto account = context_.db.account(name)) {
            coins = account->coins;
            vouchers = account->vouchers;
        }
    }
    Array ways;
    for (const char* code : {"1", "4", "5", "6", "7", "8"})
        ways.push_back(Dictionary{{"z", code}});
    return reply({{"code", "1"},
                  {"msg", ""},
                  {"data", std::move(ways)},
                  {"ttb", amounts::format(coins)},
                  {"djq", amounts::format(vouchers)},
                  {"discount", context_.options.discount}});
}

SdkReply SdkPaymentService::weChatPageOrder(const SdkServerRequest& request) {
    SdkOrder order = orderFrom(request, "wx");
    auto amount = amounts::parse(fields::text(request, "b"));
    if (order.userName.empty() || !context_.db.hasLiveSession(order.userName, context_.now()))
        return reply({{"code", "0"}, {"msg", "请先登录"}});
    if (!amount || *amount == 0)
        return reply({{"code", "0"}, {"msg", "金额不正确"}});
    auto id = newOrderId();
    order.amount = *amount;
    if (!id)
        return reply({{"code", "0"}, {"msg", "服务器繁忙，请稍后再试"}});
    order.orderId = *id;
    if (!context_.db.recordOrder(order, context_.now()))
        return reply({{"code", "0"}, {"msg", "订单创建失败"}});
    return reply(
        {{"code", "1"}, {"msg", ""}, {"data", context_.apiRoot() + "Wxh5/page?order=" + order.orderId}});
}

std::string SdkPaymentService::signedOrderString(const SdkOrder& order, const std::string& appId,
                                                 const std::string& amount) {
    using platform::text::formEncode;
    const std::string unsigned_ =
        "app_id=" + formEncode(appId) + "&out_trade_no=" + formEncode(order.orderId) +
        "&total_amount=" + formEncode(amount) + "&subject=" + formEncode(order.productName);
    return unsigned_ + "&sign=" + PasswordHash::hmacHex(context_.db.orderSigningKey(), unsigned_);
}

SdkReply SdkPaymentService::walletAppOrder(const SdkServerRequest& request) {
    SdkOrder order = orderFrom(request, "zfb");
    const std::string amountText = fields::text(request, "b");
    auto amount = amounts::parse(amountText);
    if (order.userName.empty() || !context_.db.hasLiveSession(order.userName, context_.now()))
        return reply({{"z", "0"}, {"b", "请先登录"}});
    if (!amount || *amount == 0)
        return reply({{"z", "0"}, {"b", "金额不正确"}});
    auto id = newOrderId();
    if (!id)
        return reply({{"z", "0"}, {"b", "服务器繁忙，请稍后再试"}});
    order.orderId = *id;
    order.amount = *amount;
    if (!context_.db.recordOrder(order, context_.now()))
        return reply({{"z", "0"}, {"b", "订单创建失败"}});
    return reply({{"z", "1"},
                  {"b", ""},
                  {"c", signedOrderString(order, fields::text(request, "j"), amounts::format(*amount))}});
}

SdkReply SdkPaymentService::payFromBalance(const SdkServerRequest& request, bool coins) {
    const std::string name = fields::text(request, "f");
    auto refuse = [](const std::string& message) {
        return reply({{"z", "0"}, {"b", message}, {"c", message}});
    };
    if (name.empty() || !context_.db.hasLiveSession(name, context_.now()))
        return refuse("请先登录");
    // Coins pay the discounted price ("b"); vouchers the full price ("b" as well).
    auto amount = amounts::parse(fields::text(request, "b"));
    if (!amount || *amount == 0)
        return refuse("金额不正确");
    auto id = newOrderId();
    if (!id)
        return refuse("服务器繁忙，请稍后再试");
    const bool paid =
        coins ? context_.db.spendCoins(name, *amount) : context_.db.spendVouchers(name, *amount);
    if (!paid) {
        const std::string message = coins ? "平台币余额不足" : "代金券余额不足";
        return reply({{"z", "-9"}, {"b", message}, {"c", message}});
    }
    SdkOrder order;
    order.orderId = *id;
    order.userName = name;
    order.subUserName = fields::text(request, "tr");
    order.way = coins ? "ptb" : "djq";
    order.gameId = fields::text(request, "j");
    order.roleId = fields::text(request, "x");
    order.serverId = fields::text(request, "h");
    order.productName = fields::text(request, "k");
    order.cpExtend = fields::text(request, "y");
    order.amount = *amount;
    order.status = "paid";
    context_.db.recordOrder(order, context_.now());
    return reply({{"z", "1"}, {"b", order.orderId}, {"c", "支付成功"}});
}

SdkReply SdkPaymentService::coinPayment(const SdkServerRequest& request) {
    return payFromBalance(request, true);
}

SdkReply SdkPaymentService::voucherPayment(const SdkServerRequest& request) {
    return payFromBalance(request, false);
}

} // namespace servers
