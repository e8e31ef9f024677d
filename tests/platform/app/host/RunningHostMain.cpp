// A host program for tests of the running program: its delegate writes each life-cycle event and
// each URL it is handed as one line on standard output; a URL of the wallet app's return goes on to
// the wallet service, whose result is written too. "--pay ORDER" starts a wallet-app payment of
// that signed order once launched (through the desktop: xdg-open walletapp://...).
// Otherwise it is the product's entry: AppLauncher::main with its flags.

#include "platform/app/AppLauncher.h"
#include "platform/app/UrlOpenDelegate.h"
#include "platform/foundation/CommandLine.h"
#include "platform/foundation/Scheduler.h"
#include "platform/wallet/WalletService.h"

#include <cstdio>
#include <string>

namespace {

using namespace platform;

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void sayResult(const std::string& how, const Dictionary& result) {
    std::string line = how;
    for (const char* key : {"resultStatus", "memo"})
        if (auto found = result.find(key); found != result.end())
            line += std::string(" ") + key + "=" + textForm(found->second);
    say(line);
}

struct HostDelegate : ApplicationDelegate, UrlOpenDelegate {
    bool didFinishLaunching(Application&, const LaunchOptions&) override {
        say("launch");
        if (auto order = CommandLine::flag("pay")) {
            const auto schemes = AppLauncher::urlSchemes();
            const std::string scheme = schemes.empty() ? "" : schemes.front();
            Scheduler::main().post([order = *order, scheme] {
                say("pay " + scheme);
                WalletService::shared()->payOrder(order, scheme,
                                                  [](const Dictionary& r) { sayResult("pay ended", r); });
            });
        }
        return true;
    }
    void willResignActive(Application&) override { say("resign"); }
    void didEnterBackground(Application&) override { say("background"); }
    void willEnterForeground(Application&) override { say("foreground"); }
    void didBecomeActive(Application&) override { say("active"); }
    void willTerminate(Application&) override { say("terminate"); }
    bool openURL(Application&, const std::string& url, const std::map<std::string, std::string>&) override {
        say("url " + url);
        WalletService::shared()->processOrderWithPaymentResult(
            url, [](const Dictionary& result) { sayResult("wallet", result); });
        return true;
    }
};

} // namespace

int main(int argc, char** argv) {
    AppLauncher::registerDelegateClass("HostDelegate", [] { return std::make_shared<HostDelegate>(); });
    return AppLauncher::main(argc, argv, "HostDelegate");
}
