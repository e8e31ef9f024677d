// The wallet app stand-in as a program, registered with the desktop for walletapp://.
// Usage:
//   wallet_app [--settings FILE] [--auto 9000|6001|4000] walletapp://pay?order=...&returnScheme=...
//   wallet_app --register-schemes [--settings FILE] [--auto STATUS]
// It checks the signed order with the setting "WalletOrderSignKey" (a forged or malformed order
// is answered "4000" at once), shows the payment sheet (or answers with the --auto status), then
// opens <returnScheme>://safepay/?resultStatus=...&memo=... Exit status: 0 when the answer was
// opened, 1 when it could not be, 2 for a request it cannot answer (no usable return scheme).

#include "servers/wallet/PaymentSheet.h"
#include "servers/wallet/WalletOrder.h"
#include "servers/wallet/WalletPayment.h"

#include "platform/app/SchemeRegistration.h"
#include "platform/foundation/CommandLine.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Settings.h"
#include "platform/wallet/WalletUrls.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace servers;

int usage() {
    std::fprintf(stderr, "usage: wallet_app [--settings FILE] [--auto 9000|6001|4000] walletapp://pay?...\n"
                         "       wallet_app --register-schemes [--settings FILE] [--auto STATUS]\n");
    return 2;
}

std::string self(const char* argv0) {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : argv0;
}

WalletAnswer askThePayer(const WalletOrder& order) {
    if (!gtk_init_check(nullptr, nullptr)) {
        platform::log::write("wallet: no display for the payment sheet");
        return WalletAnswer::failed("钱包无法打开");
    }
    WalletAnswer answer = WalletAnswer::cancelled();
    PaymentSheet sheet(order, [&answer](PaymentSheet::Choice choice) {
        answer = choice == PaymentSheet::Choice::Pay ? WalletAnswer::paid() : WalletAnswer::cancelled();
        gtk_main_quit();
    });
    sheet.show();
    gtk_main();
    return answer;
}

} // namespace

int main(int argc, char** argv) {
    platform::CommandLine::set(argc, argv);
    bool registering = false;
    std::optional<WalletAnswer> automatic;
    std::optional<std::string> request;
    std::vector<std::string> kept;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--register-schemes") {
            registering = true;
        } else if (argument == "--auto" && i + 1 < argc) {
            automatic = WalletAnswer::forStatus(argv[++i]);
            if (!automatic)
                return usage();
            kept.insert(kept.end(), {"--auto", automatic->status});
        } else if (argument == "--settings" && i + 1 < argc) {
            kept.insert(kept.end(), {"--settings", std::filesystem::absolute(argv[++i]).string()});
        } else if (!argument.empty() && argument.front() != '-' && !request) {
            request = argument;
        } else {
            return usage();
        }
    }

    if (registering) {
        platform::SchemeHandler handler{"walletapp-standin",
                                        "Wallet stand-in",
                                        {self(argv[0])},
                                        {std::string(platform::walletUrls::walletAppScheme)}};
        handler.command.insert(handler.command.end(), kept.begin(), kept.end());
        std::string error;
        if (!platform::SchemeRegistration::install(handler, &error)) {
            platform::log::write("wallet: cannot register walletapp://: " + error);
            return 1;
        }
        platform::log::write("wallet: registered " +
                             platform::SchemeRegistration::entryPath(handler.desktopId));
        return 0;
    }
    if (!request)
        return usage();

    std::string reason;
    auto payment = WalletPayment::fromUrl(*request, &reason);
    if (!payment) {
        platform::log::write("wallet: cannot answer the request: " + reason);
        return 2;
    }
    const std::string key = platform::Settings::text(WalletOrder::signKeySetting).value_or("");
    auto order = WalletOrder::read(payment->orderString, key, &reason);
    WalletAnswer answer = WalletAnswer::failed();
    if (!order) {
        platform::log::write("wallet: the order was refused: " + reason);
        answer = WalletAnswer::failed("订单校验失败");
    } else if (automatic) {
        answer = *automatic;
    } else {
        answer = askThePayer(*order);
    }
    return openReturnUrl(answer.returnUrl(payment->returnScheme)) ? 0 : 1;
}
