#pragma once
// The order string that the stand-in SDK server gives the SDK for the wallet app, and that the
// stand-in wallet app checks before it shows the order:
//
//   app_id=..&out_trade_no=..&total_amount=..&subject=..&sign=<HMAC-SHA256 hex>
//
// The fields are form-encoded; the sign is the lower-case hex HMAC-SHA256, under the key of the
// setting "WalletOrderSignKey", of everything before "&sign=". The key is never logged.

#include "servers/base/FormFields.h"

#include <optional>
#include <string>
#include <string_view>

namespace servers {

class WalletOrderSignature {
public:
    static constexpr const char* settingKey = "WalletOrderSignKey";
    // Longer order strings are not ours and are refused unread.
    static constexpr std::size_t maxOrderBytes = 4096;

    // The key from the program's settings; nothing when the setting is missing or empty.
    static std::optional<std::string> keyFromSettings();

    // The unsigned text of an order: the four fields in this order, each value form-encoded.
    static std::string unsignedOrder(std::string_view appId, std::string_view tradeNumber,
                                     std::string_view amount, std::string_view subject);
    // The unsigned text followed by "&sign=" and its signature. An empty key signs nothing ("").
    static std::string sign(std::string_view unsignedOrder, std::string_view key);
    // Whether the order string carries the right signature under the key (compared in constant
    // time). False for an empty key, a missing or malformed sign, or an over-long string.
    static bool verify(std::string_view signedOrder, std::string_view key);
    // The fields before the sign (amount "total_amount", subject "subject", ...); nothing for an
    // over-long string or one without a sign.
    static std::optional<FormFields> fields(std::string_view signedOrder);
};

} // namespace servers
