#include "servers/wallet/WalletOrder.h"

#include "platform/foundation/Text.h"

#include <glib.h>

#include <map>

namespace servers {

namespace {

bool isMoney(std::string_view text) {
    return platform::text::matchesWhole(text, R"([0-9]{1,9}(\.[0-9]{1,2})?)");
}

bool isLowerHex(std::string_view text, std::size_t length) {
    if (text.size() != length)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace

std::optional<WalletOrder> WalletOrder::read(std::string_view orderString, std::string_view key,
                                             std::string* reason) {
    auto refuse = [reason](const std::string& why) -> std::optional<WalletOrder> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (orderString.empty())
        return refuse("the order string is empty");
    if (orderString.size() > maxLength)
        return refuse("the order string is longer than " + std::to_string(maxLength) + " bytes");
    if (key.empty())
        return refuse("no signing key is set (" + std::string(signKeySetting) + ")");
    const std::string_view marker = "&sign=";
    const auto at = orderString.rfind(marker);
    if (at == std::string_view::npos)
        return refuse("the order string carries no sign");
    const std::string_view body = orderString.substr(0, at);
    const std::string_view sign = orderString.substr(at + marker.size());
    if (!isLowerHex(sign, 64))
        return refuse("the sign is not 64 hexadecimal digits");
    if (!WalletOrderSignature::verify(orderString, key))
        return refuse("the sign does not match the order");

    std::map<std::string, std::string> fields;
    std::string_view rest = body;
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const std::string_view item = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        const auto eq = item.find('=');
        if (eq == std::string_view::npos)
            return refuse("an order field has no value");
        const std::string name(item.substr(0, eq));
        if (name != "app_id" && name != "out_trade_no" && name != "total_amount" && name != "subject")
            return refuse("the order has an unknown field \"" +
                          platform::text::sanitizeUtf8(name.substr(0, 32)) + "\"");
        if (!fields.emplace(name, platform::text::formDecode(item.substr(eq + 1))).second)
            return refuse("the order field " + name + " appears twice");
    }
    for (const char* name : {"app_id", "out_trade_no", "total_amount", "subject"})
        if (fields.find(name) == fields.end())
            return refuse(std::string("the order has no ") + name);
    WalletOrder order;
    order.appId = fields["app_id"];
    order.tradeNumber = fields["out_trade_no"];
    order.amount = fields["total_amount"];
    order.subject = fields["subject"];
    if (order.tradeNumber.empty())
        return refuse("the order number is empty");
    if (!isMoney(order.amount))
        return refuse("the amount is not a sum of money");
    if (order.subject.size() > maxSubjectLength)
        return refuse("the subject is longer than " + std::to_string(maxSubjectLength) + " bytes");
    for (const auto* text : {&order.appId, &order.tradeNumber, &order.subject})
        if (!g_utf8_validate(text->data(), static_cast<gssize>(text->size()), nullptr) ||
            text->find_first_of(std::string("\0\r\n", 3)) != std::string::npos)
            return refuse("an order field is not one line of UTF-8 text");
    return order;
}

std::string WalletOrder::signedString(std::string_view key) const {
    return WalletOrderSignature::sign(
        WalletOrderSignature::unsignedOrder(appId, tradeNumber, amount, subject), key);
}

} // namespace servers
