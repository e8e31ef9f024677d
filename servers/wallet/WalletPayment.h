#pragma once
// What the wallet stand-in is asked and what it answers.
//
// Asked:    walletapp://pay?order=<signed order string>&returnScheme=<scheme>  (platform/wallet)
// Answers:  <scheme>://safepay/?resultStatus=<status>&memo=<memo>
//
// The request URL comes from outside: at most platform::walletUrls::maxUrlLength bytes, scheme
// "walletapp", host "pay", each of the two values once, and a return scheme that is a plain URL
// scheme (letters, digits, "+", "-", "."), so the answer can only open a URL of that scheme.

#include <optional>
#include <string>
#include <string_view>

namespace servers {

struct WalletPayment {
    std::string orderString;
    std::string returnScheme;

    static std::optional<WalletPayment> fromUrl(std::string_view url, std::string* reason = nullptr);
};

struct WalletAnswer {
    std::string status;
    std::string memo;

    static WalletAnswer paid() { return {"9000", "支付成功"}; }
    static WalletAnswer cancelled() { return {"6001", "用户中途取消"}; }
    static WalletAnswer failed(std::string memo = "订单支付失败") { return {"4000", std::move(memo)}; }
    // The answer for a status given on the command line ("9000", "6001" or "4000").
    static std::optional<WalletAnswer> forStatus(std::string_view status);

    std::string returnUrl(std::string_view returnScheme) const;
};

// Opens the answer's URL with the desktop's handler for its scheme: xdg-open first (spawned, no
// shell, waited for at most `seconds`); when it fails, GIO's launcher for the scheme's default
// handler (xdg-open in its generic way refuses schemes with digits, such as the return scheme).
bool openReturnUrl(const std::string& url, double seconds = 10);

} // namespace servers
