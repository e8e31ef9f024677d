/*
 * Answers the payment requests of the game SDK: install ties request paths to handler methods, and
 * the handlers read short-lettered form fields and return a small dictionary as the reply. An
 * order for an outside way of paying has its session and amount checked, gets an id and is stored
 * as "created"; a payment in coins or vouchers takes the amount off the balance first and is
 * stored as "paid". Settings, database and clock come from the shared context, and the class keeps
 * no state of its own. A failed check ends the request with a refusal text before any order is
 * stored.
 */
#include "servers/SdkPaymentService.h"

#include "servers/PasswordHash.h"
#include "servers/walletorder/WalletOrderSignature.h"

#include "platform/foundation/Text.h"

#include <algorithm>
#include <ctime>

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace servers {

namespace {

// Serves as both the page limit and the factor of the offset in payRecords, so the two stay in
// step when it changes.
constexpr std::int64_t recordsPerPage = 10;

SdkReply reply(Dictionary fields) {
    return SdkReply::json(Value(std::move(fields)));
}

// The order values of the wallet-app, WeChat-page and H5 orders (the common order fields).
SdkOrder orderFrom(const SdkServerRequest& request, const std::string& way) {
    // Leaves orderId and amount for the caller, who fills them in only once its own checks have
    // passed. The letters are those of the order requests; payFromBalance reads the same values
    // under other letters and so cannot use this.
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

// Splits at commas, trims each part and drops the empty ones: "wx, ,zfb," gives "wx" and "zfb".
// After the last comma start equals the list's size, which find and substr still accept, so the
// final part is empty and the loop ends there.
std::vector<std::string> wayCodes(const std::string& list) {
    std::vector<std::string> codes;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = list.find(',', start);
        std::string code =
            platform::text::trimWhitespace(list.substr(start, end == std::string::npos ? end : end - start));
        if (!code.empty())
            codes.push_back(std::move(code));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return codes;
}

// Gives local time in the server's time zone, 19 characters for a four-digit year, as in
// "1970-01-01 00:00:00" for 0 where local time is UTC. localtime_r fills the caller's own struct,
// so calls on several threads do not share a result.
std::string dateText(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace

void SdkPaymentService::install(SdkServer& server) {
    // Turns a member function into a callable that the server can keep. It captures this, so the
    // service must outlive the server's use of these handlers.
    auto bind = [this](SdkReply (SdkPaymentService::*handler)(const SdkServerRequest&)) {
        return [this, handler](const SdkServerRequest& request) { return (this->*handler)(request); };
    };
    // The Wxh5 and Wxh5new paths share one handler, as do Alipayapp and Alipayappnew, so a change
    // to either handler reaches both of its paths.
    server.on("Paysec/getPayWayios", bind(&SdkPaymentService::payWays));
    server.on("Wxh5/h5pay", bind(&SdkPaymentService::weChatPageOrder));
    server.on("Wxh5new/h5pay", bind(&SdkPaymentService::weChatPageOrder));
    server.on("Alipayapp/apppayios", bind(&SdkPaymentService::walletAppOrder));
    server.on("Alipayappnew/apppayios", bind(&SdkPaymentService::walletAppOrder));
    server.on("Jzpayzk/pay", bind(&SdkPaymentService::h5PageOrder));
    server.on("Ttbpay/ttbnew", bind(&SdkPaymentService::coinPayment));
    server.on("Ttbpay/djqpay", bind(&SdkPaymentService::voucherPayment));
    server.on("Ttbpay/getTTB", bind(&SdkPaymentService::coinBalance));
    server.on("Ttbpay/getDJQ", bind(&SdkPaymentService::voucherBalance));
    server.on("Service/getkefu", bind(&SdkPaymentService::serviceContacts));
    server.on("pay/payRecords", bind(&SdkPaymentService::payRecords));
    // The game-detail request has never had a path of its own: it posts to "d".
    server.on("d", bind(&SdkPaymentService::gameDetail));
}

// Joins the prefix, the current time and random hex digits. The random part keeps apart orders
// made at the same clock reading.
std::optional<std::string> SdkPaymentService::newOrderId() {
    auto random = PasswordHash::randomHex(6);
    if (!random)
        return std::nullopt;
    return "SDK" + std::to_string(context_.now()) + *random;
}

// Never refuses: without a live session the reply carries zero balances and the default ways and
// discount. The account's own ways and discount replace the defaults only when they are not empty,
// so an empty setting on the account means "use the default".
SdkReply SdkPaymentService::payWays(const SdkServerRequest& request) {
    // The payment centre and the user-centre menu name the account under "zz"; the second
    // builder names none, and is answered with the defaults and an element of kind 2.
    const bool secondBuilder = !request.fields || request.fields->count("zz") == 0;
    const std::string name = fields::text(request, "zz");
    std::int64_t coins = 0, vouchers = 0;
    std::string ways = context_.options.payWays;
    std::string discount = context_.options.discount;
    if (!name.empty() && context_.db.hasLiveSession(name, context_.now())) {
        if (auto account = context_.db.account(name)) {
            coins = account->coins;
            vouchers = account->vouchers;
            if (!account->payWays.empty())
                ways = account->payWays;
            if (!account->discount.empty())
                discount = account->discount;
        }
    }
    // One element per way code, in the order of the list: "wx,zfb" gives z "wx", then z "zfb". The
    // second builder's extra element comes last and carries the discount in "d".
    Array data;
    for (const std::string& code : wayCodes(ways))
        data.push_back(Dictionary{{"z", code}});
    if (secondBuilder)
        data.push_back(Dictionary{{"z", "2"}, {"d", discount}});
    return reply({{"code", "1"},
                  {"msg", ""},
                  {"data", std::move(data)},
                  {"ttb", amounts::format(coins)},
                  {"djq", amounts::format(vouchers)},
                  {"discount", discount}});
}

// Checks the session, then the amount, then fetches an id, and stores the order last, so a refusal
// at an earlier step leaves nothing behind. The variant holds a string only for a refusal; callers
// test for that first and then read the order, whose id goes into the page address.
std::variant<std::string, SdkOrder> SdkPaymentService::createPageOrder(const SdkServerRequest& request,
                                                                       const std::string& way) {
    SdkOrder order = orderFrom(request, way);
    if (order.userName.empty() || !context_.db.hasLiveSession(order.userName, context_.now()))
        return std::string("请先登录");
    auto amount = fields::amount(request, "b");
    if (!amount || *amount == 0)
        return std::string("金额不正确");
    auto id = newOrderId();
    if (!id)
        return std::string("服务器繁忙，请稍后再试");
    order.orderId = *id;
    order.amount = *amount;
    if (!context_.db.recordOrder(order, context_.now()))
        return std::string("订单创建失败");
    return order;
}

// Wraps createPageOrder in the code/msg/data layout. The address names the order only by its id,
// so the order must already be stored when the client opens the page.
SdkReply SdkPaymentService::weChatPageOrder(const SdkServerRequest& request) {
    auto created = createPageOrder(request, "wx");
    if (const auto* refused = std::get_if<std::string>(&created))
        return reply({{"code", "0"}, {"msg", *refused}});
    const auto& order = std::get<SdkOrder>(created);
    return reply(
        {{"code", "1"}, {"msg", ""}, {"data", context_.apiRoot() + "Wxh5/page?order=" + order.orderId}});
}

// Differs from weChatPageOrder in the stored way, "h5", and in the z/b/c layout of the reply; the
// page address is built the same way.
SdkReply SdkPaymentService::h5PageOrder(const SdkServerRequest& request) {
    auto created = createPageOrder(request, "h5");
    if (const auto* refused = std::get_if<std::string>(&created))
        return reply({{"z", "0"}, {"b", *refused}});
    const auto& order = std::get<SdkOrder>(created);
    return reply(
        {{"z", "1"}, {"b", "订单已创建"}, {"c", context_.apiRoot() + "Wxh5/page?order=" + order.orderId}});
}

// The amount comes in as text because the signature covers the exact characters: it must be the
// same text that the wallet app is to read.
std::string SdkPaymentService::signedOrderString(const SdkOrder& order, const std::string& appId,
                                                 const std::string& amount) {
    return WalletOrderSignature::sign(
        WalletOrderSignature::unsignedOrder(appId, order.orderId, amount, order.productName),
        context_.options.walletOrderSignKey);
}

// Refuses in the z/b layout and returns the signed string in "c". The order is stored before the
// string is signed, so the client never holds a string for an order that could not be recorded.
SdkReply SdkPaymentService::walletAppOrder(const SdkServerRequest& request) {
    SdkOrder order = orderFrom(request, "zfb");
    auto amount = fields::amount(request, "b");
    if (order.userName.empty() || !context_.db.hasLiveSession(order.userName, context_.now()))
        return reply({{"z", "0"}, {"b", "请先登录"}});
    if (!amount || *amount == 0)
        return reply({{"z", "0"}, {"b", "金额不正确"}});
    // Tested before an id is made or an order stored, because without the key there would be no
    // order string to hand out.
    if (context_.options.walletOrderSignKey.empty()) {
        context_.log("wallet-app order refused: the setting WalletOrderSignKey is missing");
        return reply({{"z", "0"}, {"b", "暂不支持该支付方式"}});
    }
    auto id = newOrderId();
    if (!id)
        return reply({{"z", "0"}, {"b", "服务器繁忙，请稍后再试"}});
    order.orderId = *id;
    order.amount = *amount;
    if (!context_.db.recordOrder(order, context_.now()))
        return reply({{"z", "0"}, {"b", "订单创建失败"}});
    // The amount is formatted again from the parsed value, so the signed text has the server's own
    // form and not the client's spelling. Field "j" supplies the app id.
    return reply({{"z", "1"},
                  {"b", ""},
                  {"c", signedOrderString(order, fields::text(request, "j"), amounts::format(*amount))}});
}

// Shared by both kinds of payment; the flag picks the balance, the stored way and the refusal
// text. The account name is in "f" here, while the order requests have it in "c" and use "f" for
// the game.
SdkReply SdkPaymentService::payFromBalance(const SdkServerRequest& request, bool coins) {
    const std::string name = fields::text(request, "f");
    // Puts the message in both "b" and "c", the two text fields that a successful reply fills with
    // the order id and the success text.
    auto refuse = [](const std::string& message) {
        return reply({{"z", "0"}, {"b", message}, {"c", message}});
    };
    if (name.empty() || !context_.db.hasLiveSession(name, context_.now()))
        return refuse("请先登录");
    // Coins pay the discounted price ("b"); vouchers the full price ("b" as well).
    auto amount = fields::amount(request, "b");
    if (!amount || *amount == 0)
        return refuse("金额不正确");
    // The id is fetched before the balance is touched, so a lack of random bytes refuses the
    // payment without costing the account anything.
    auto id = newOrderId();
    if (!id)
        return refuse("服务器繁忙，请稍后再试");
    // The result of the spend itself decides; the balance is not read beforehand. A false result
    // is answered with "-9", apart from the "0" of the other refusals, so the client can tell a
    // short balance from a bad request.
    const bool paid =
        coins ? context_.db.spendCoins(name, *amount) : context_.db.spendVouchers(name, *amount);
    if (!paid) {
        const std::string message = coins ? "平台币余额不足" : "代金券余额不足";
        return reply({{"z", "-9"}, {"b", message}, {"c", message}});
    }
    // Built only after the spend succeeded, so a refused payment leaves no order. Its status is
    // "paid" from the start, and payRecords therefore lists it under status "1".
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

// Has the account name in "b" of the request and the balance in "b" of the reply. An account that
// cannot be found counts as 0.
SdkReply SdkPaymentService::coinBalance(const SdkServerRequest& request) {
    const std::string name = fields::text(request, "b");
    if (name.empty() || !context_.db.hasLiveSession(name, context_.now()))
        return reply({{"z", "0"}, {"c", "请先登录"}});
    auto account = context_.db.account(name);
    return reply({{"z", "1"}, {"b", amounts::format(account ? account->coins : 0)}, {"c", ""}});
}

// Works as coinBalance does, on the voucher balance.
SdkReply SdkPaymentService::voucherBalance(const SdkServerRequest& request) {
    const std::string name = fields::text(request, "b");
    if (name.empty() || !context_.db.hasLiveSession(name, context_.now()))
        return reply({{"z", "0"}, {"c", "请先登录"}});
    auto account = context_.db.account(name);
    return reply({{"z", "1"}, {"b", amounts::format(account ? account->vouchers : 0)}, {"c", ""}});
}

// Needs no session and reads nothing from the request: contacts and coin rate come from the
// settings, and the rest is fixed text.
SdkReply SdkPaymentService::serviceContacts(const SdkServerRequest&) {
    return reply({{"code", "1"},
                  {"msg", ""},
                  {"data", Dictionary{{"b", context_.options.serviceQQ},
                                      {"z", context_.options.serviceTel},
                                      {"d", "客服在线时间 9:00-22:00"},
                                      {"c", context_.options.coinRate},
                                      {"e", "1"}}}});
}

SdkReply SdkPaymentService::payRecords(const SdkServerRequest& request) {
    const std::string name = fields::text(request, "z");
    if (name.empty() || !context_.db.hasLiveSession(name, context_.now()))
        return reply({{"code", "0"}, {"msg", "请先登录"}});
    // Status "1": paid orders, "2": unpaid ones, anything else: all. Pages count from 1.
    const std::string status = fields::text(request, "c");
    const std::string filter = status == "1" ? "paid" : status == "2" ? "created" : "";
    // Limits the page to 1 through 100000: 0 or a negative number becomes page 1. Page 3 skips (3
    // - 1) * 10 = 20 records, and the largest offset is 999990.
    const std::int64_t page =
        std::clamp<std::int64_t>(platform::leadingInteger(fields::text(request, "d")), 1, 100000);
    Array data;
    for (const SdkOrder& o : context_.db.orders(name, filter, (page - 1) * recordsPerPage, recordsPerPage)) {
        // The creation time goes out twice, as the plain number in "create_time" and as local date
        // text in "d".
        data.push_back(Dictionary{{"z", o.orderId},
                                  {"b", amounts::format(o.amount)},
                                  {"paytype", o.way},
                                  {"create_time", std::to_string(o.createdAt)},
                                  {"d", dateText(o.createdAt)},
                                  {"status", o.status}});
    }
    return reply({{"code", "1"}, {"msg", ""}, {"data", std::move(data)}});
}

// Builds the detail from the request alone, with no lookup: game "12" comes back as "游戏 12" in "b"
// and as "12" in "f".
SdkReply SdkPaymentService::gameDetail(const SdkServerRequest& request) {
    const std::string game = fields::text(request, "b");
    return reply({{"code", "1"},
                  {"msg", ""},
                  {"data", Dictionary{{"z", ""}, {"b", "游戏 " + game}, {"e", ""}, {"f", game}}}});
}

} // namespace servers
