#pragma once
// The stage for the SDK's screens over real HTTP: the stand-in SDK server with its accounts and
// payments on a fresh SQLite file, started in this process on 127.0.0.1 with an ephemeral port and
// reached through libcurl; a throw-away application whose main bundle holds the repository's SDK
// resource bundle, settings that point at the server, and PV.plist; the game's full-screen key
// window; a floating button class of the test's own under the floating button's name (the user
// centre sits above the screens under test); and waits that run the main queue until a reply has
// done its work.
//
// The main scheduler's clock stays virtual: a wait lets replies arrive on the real clock while the
// virtual one stands still, and the test moves it on (`ui_.advance`) through the screens' own
// delays, as in the screens' unit tests.

#include "servers/SdkServer.h"
#include "servers/SdkServices.h"

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Scheduler.h"
#include "platform/net/Backend.h"
#include "platform/net/CurlBackend.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/ScriptedWebEngine.h"
#include "tests/stage/ChannelApp.h"
#include "tests/stage/HelperButtonStandIn.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace realhttp {

inline constexpr const char* kWalletOrderKey = "integration-wallet-key";

// The floating button as these tests know it: a plain button carrying the sign-out action.
using HelperButton = stage::HelperButtonStandIn;

class RealHttpStage : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        env_ = std::make_unique<platform::testkit::TempAppEnvironment>();
        platform::net::Backend::install(std::make_shared<platform::net::CurlBackend>());

        servers::SdkServicesOptions options = serverOptions();
        options.databasePath = env_->root() + "/sdk.sqlite";
        options.log = [this](std::string_view line) {
            std::lock_guard lock(serverLogMutex_);
            serverLog_.emplace_back(line);
        };
        std::string error;
        services_ = servers::SdkServices::install(server_, options, &error);
        ASSERT_TRUE(services_) << error;
        ASSERT_TRUE(server_.start());

        stage::copySdkBundle(*env_);
        env_->writeSettings({{"SdkServerBaseURL", server_.baseUrl()}});
        stage::writeSdkPlist(*env_);
        platform::DeviceInfo::overrideAdvertisingIdentifier("6D1A2B3C-0000-4000-8000-00000000AD1D");
        platform::DeviceInfo::overrideOsVersion("12");
        platform::ScriptedWebEngine::install();
        stage::registerHelperButtonStandIn();
    }
    void TearDown() override {
        game_.reset();
        server_.stop();
        services_.reset();
        env_.reset();
        ClockTest::TearDown();
    }

    // What the server is started with; a test may change it before SetUp runs.
    virtual servers::SdkServicesOptions serverOptions() const {
        servers::SdkServicesOptions options;
        options.startingCoins = 15000; // 150 coins
        options.passwordIterations = 1000;
        options.walletOrderSignKey = kWalletOrderKey;
        return options;
    }

    // The game's full-screen window with a plain game screen, key and shown.
    void showGame() {
        game_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        platform::ViewController::setRootViewController(*game_, std::make_shared<platform::ViewController>());
        game_->makeKeyAndVisible();
        ui_.settle();
    }

    // Runs the main queue, and GLib's main context (the instance socket, other programs' output),
    // until `done` holds. The limit guards against a hang; it is not a measure of speed.
    static ::testing::AssertionResult waitFor(const std::function<bool()>& done, const std::string& what,
                                              double seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until)
                return ::testing::AssertionFailure() << "still waiting for " << what;
            bool busy = platform::Scheduler::main().runDue() > 0;
            while (g_main_context_iteration(nullptr, FALSE))
                busy = true;
            if (!busy)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        platform::Scheduler::main().runDue();
        return ::testing::AssertionSuccess();
    }

    // The code the server "sent" to the phone: its log line "SMS code for <phone>: <code>".
    std::string smsCodeFor(const std::string& phone) {
        std::lock_guard lock(serverLogMutex_);
        const std::string prefix = "SMS code for " + phone + ": ";
        std::string code;
        for (const std::string& line : serverLog_)
            if (line.rfind(prefix, 0) == 0)
                code = line.substr(prefix.size());
        return code;
    }

    servers::SdkDatabase& database() { return services_->database(); }

    // Toasts fade in the model at once (alpha 0 with a record), so they are found, not "shown".
    bool toasted(const std::string& text) const { return !ui_.findByText(text).empty(); }
    bool shows(const std::string& text) const {
        for (const auto& view : ui_.findByText(text))
            if (visible(*view))
                return true;
        return false;
    }
    // Shown, and not inside a closed (zero-sized) section.
    static bool visible(const platform::View& view) {
        if (!platform::testkit::UiDriver::isShown(view))
            return false;
        for (auto v = std::static_pointer_cast<const platform::View>(view.shared_from_this()); v;
             v = v->superview())
            if (v->bounds().height() <= 0 || v->bounds().width() <= 0)
                return false;
        return true;
    }
    // The shown button with that title (its own title, or a label inside it), else nothing.
    std::shared_ptr<platform::View> titled(const std::string& title) const {
        for (const auto& view : ui_.findByText(title))
            if (visible(*view))
                return view;
        return nullptr;
    }
    // Taps the shown view with that text as a finger would (a label passes the touch to the
    // button it lies on); fails the test when there is none.
    void tapTitled(const std::string& title) {
        auto view = titled(title);
        ASSERT_TRUE(view) << "nothing shown reads " << title;
        ui_.tap(view);
    }

    std::unique_ptr<platform::testkit::TempAppEnvironment> env_;
    platform::testkit::LogCapture log_;
    platform::testkit::UiDriver ui_;
    servers::SdkServer server_;
    std::unique_ptr<servers::SdkServices> services_;
    std::shared_ptr<platform::Window> game_;

private:
    std::mutex serverLogMutex_;
    std::vector<std::string> serverLog_;
};

} // namespace realhttp
