#include "servers/walletorder/WalletOrderSignature.h"

#include "platform/foundation/Settings.h"
#include "platform/foundation/Text.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace servers {

namespace {

constexpr std::string_view signMark = "&sign=";
constexpr std::size_t signHexBytes = 64;

std::string hmacHex(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0xF];
    }
    return hex;
}

} // namespace

std::optional<std::string> WalletOrderSignature::keyFromSettings() {
    auto key = platform::Settings::text(settingKey);
    if (!key || key->empty())
        return std::nullopt;
    return key;
}

std::string WalletOrderSignature::unsignedOrder(std::string_view appId, std::string_view tradeNumber,
                                                std::string_view amount, std::string_view subject) {
    using platform::text::formEncode;
    return "app_id=" + formEncode(appId) + "&out_trade_no=" + formEncode(tradeNumber) +
           "&total_amount=" + formEncode(amount) + "&subject=" + formEncode(subject);
}

std::string WalletOrderSignature::sign(std::string_view unsignedOrder, std::string_view key) {
    if (key.empty())
        return {};
    return std::string(unsignedOrder) + std::string(signMark) + hmacHex(key, unsignedOrder);
}

bool WalletOrderSignature::verify(std::string_view signedOrder, std::string_view key) {
    if (key.empty() || signedOrder.size() > maxOrderBytes)
        return false;
    const std::size_t at = signedOrder.rfind(signMark);
    if (at == std::string_view::npos)
        return false;
    const std::string_view given = signedOrder.substr(at + signMark.size());
    if (given.size() != signHexBytes)
        return false;
    const std::string expected = hmacHex(key, signedOrder.substr(0, at));
    return CRYPTO_memcmp(expected.data(), given.data(), signHexBytes) == 0;
}

std::optional<FormFields> WalletOrderSignature::fields(std::string_view signedOrder) {
    if (signedOrder.size() > maxOrderBytes)
        return std::nullopt;
    const std::size_t at = signedOrder.rfind(signMark);
    if (at == std::string_view::npos)
        return std::nullopt;
    return FormFields::parse(signedOrder.substr(0, at));
}

} // namespace servers
