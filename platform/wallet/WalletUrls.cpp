/*
 * Builds the payment and result URLs and parses the result URL back into a dictionary. resultUrl
 * and readResult mirror each other: both handle just two known keys, and the escaping keeps a "&"
 * or "=" inside a value from splitting it.
 */
#include "platform/wallet/WalletUrls.h"

#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"

namespace platform::walletUrls {

std::string payUrl(std::string_view order, std::string_view returnScheme) {
    return std::string(walletAppScheme) + "://pay?order=" + text::formEncode(order) +
           "&returnScheme=" + text::formEncode(returnScheme);
}

std::string resultUrl(std::string_view returnScheme, const Dictionary& result) {
    std::string url = std::string(returnScheme) + "://" + std::string(resultHost) + "/";
    // The first pair written follows "?" and a later one "&", so a result with only a memo still
    // gives "?memo=...".
    char separator = '?';
    for (const char* key : {"resultStatus", "memo"}) {
        if (auto found = result.find(key); found != result.end()) {
            url += separator;
            url += key;
            url += '=';
            url += text::formEncode(textForm(found->second));
            separator = '&';
        }
    }
    return url;
}

std::optional<Dictionary> readResult(std::string_view text) {
    if (text.size() > maxUrlLength)
        return std::nullopt;
    auto url = Url::parse(text);
    if (!url || url->host() != resultHost)
        return std::nullopt;
    Dictionary result;
    std::string_view query = url->query() ? std::string_view(*url->query()) : std::string_view();
    while (!query.empty()) {
        // For "resultStatus=9000&memo=a+b" amp is 17 and eq is 12, giving "9000"; the next round
        // finds no "&", takes the rest and ends the loop.
        auto amp = query.find('&');
        std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        auto eq = item.find('=');
        std::string name = text::formDecode(item.substr(0, eq));
        if (name != "resultStatus" && name != "memo")
            continue;
        // A repeated key keeps its last value, and a key without "=" becomes an empty text.
        result[name] =
            Value(eq == std::string_view::npos ? std::string() : text::formDecode(item.substr(eq + 1)));
    }
    return result;
}

} // namespace platform::walletUrls
