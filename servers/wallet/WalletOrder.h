#pragma once
// The signed order string that the stand-in SDK server hands to the wallet app, read and checked:
//
//     app_id=<a>&out_trade_no=<n>&total_amount=<yuan>&subject=<s>&sign=<hex>
//
// Values are form-encoded UTF-8; the sign is HMAC-SHA256, lower-case hex, under the setting
// "WalletOrderSignKey" over everything before "&sign=", made and checked by the stand-in server's
// own WalletOrderSignature (servers/walletorder). Order strings come from outside: their
// size is bounded, every field must be present once, the amount must be a money text with at most
// two decimals, the subject valid UTF-8 of bounded length, and the sign is compared in constant
// time. Anything else is refused with a reason that names the fault, never the key or the sign.

#include "servers/walletorder/WalletOrderSignature.h"

#include <optional>
#include <string>
#include <string_view>

namespace servers {

struct WalletOrder {
    static constexpr std::size_t maxLength = WalletOrderSignature::maxOrderBytes;
    static constexpr std::size_t maxSubjectLength = 256;
    static constexpr const char* signKeySetting = WalletOrderSignature::settingKey;

    std::string appId;
    std::string tradeNumber;
    std::string amount; // yuan, as written ("6.00")
    std::string subject;

    // The order when the string is well formed and its sign is right under the key.
    static std::optional<WalletOrder> read(std::string_view orderString, std::string_view key,
                                           std::string* reason = nullptr);
    // The signed string for these values (what the stand-in server writes); "" for an empty key.
    std::string signedString(std::string_view key) const;
};

} // namespace servers
