#include "servers/wallet/WalletPayment.h"

#include "platform/app/ChildProgram.h"
#include "platform/app/DesktopUrlSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"
#include "platform/wallet/WalletUrls.h"

#include <gio/gio.h>

namespace servers {

std::optional<WalletPayment> WalletPayment::fromUrl(std::string_view text, std::string* reason) {
    auto refuse = [reason](const char* why) -> std::optional<WalletPayment> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (text.size() > platform::walletUrls::maxUrlLength)
        return refuse("the request is too long");
    auto url = platform::Url::parse(text);
    if (!url || url->scheme() != platform::walletUrls::walletAppScheme)
        return refuse("the request is not a walletapp:// URL");
    if (url->host() != "pay")
        return refuse("the request is not a payment (walletapp://pay?...)");
    std::optional<std::string> order;
    std::optional<std::string> scheme;
    std::string_view query = url->query() ? std::string_view(*url->query()) : std::string_view();
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view item = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        const auto eq = item.find('=');
        const std::string name = platform::text::formDecode(item.substr(0, eq));
        const std::string value =
            eq == std::string_view::npos ? std::string() : platform::text::formDecode(item.substr(eq + 1));
        auto* slot = name == "order" ? &order : name == "returnScheme" ? &scheme : nullptr;
        if (!slot)
            continue;
        if (*slot)
            return refuse("the request names a value twice");
        *slot = value;
    }
    if (!order || order->empty())
        return refuse("the request carries no order");
    if (!scheme || !platform::DesktopUrlSystem::isValidScheme(*scheme))
        return refuse("the request carries no usable return scheme");
    return WalletPayment{std::move(*order), std::move(*scheme)};
}

std::optional<WalletAnswer> WalletAnswer::forStatus(std::string_view status) {
    if (status == "9000")
        return paid();
    if (status == "6001")
        return cancelled();
    if (status == "4000")
        return failed();
    return std::nullopt;
}

std::string WalletAnswer::returnUrl(std::string_view returnScheme) const {
    return platform::walletUrls::resultUrl(returnScheme,
                                           platform::Dictionary{{"resultStatus", status}, {"memo", memo}});
}

bool openReturnUrl(const std::string& url, double seconds) {
    if (url.empty() || url.front() == '-')
        return false;
    const pid_t child = platform::ChildProgram::start({"xdg-open", url});
    if (child > 0) {
        const auto status = platform::ChildProgram::waitFor(child, seconds);
        if (!status || *status == 0)
            return true; // opened, or its handler is still running (a newly started host)
        platform::log::write("wallet: xdg-open could not open the return URL (status " +
                             std::to_string(*status) + "); asking GIO");
    }
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error))
        return true;
    platform::log::write(std::string("wallet: the return URL has no handler: ") +
                         (error ? error->message : "?"));
    g_clear_error(&error);
    return false;
}

} // namespace servers
