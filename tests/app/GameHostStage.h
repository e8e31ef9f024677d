/*
 * Lets a test drive the launched game from both of its ends, the page and the servers, and then
 * look at what the player would see. SetUp puts the scripted services in place, launches, and
 * answers the "/init" request, so a test starts with a quiet game screen. From there a test posts
 * messages through the page, answers requests by their path, and reads the scripts sent back, the
 * toasts, alerts and windows. settle() ties these together by running the session queue, the main
 * queue and the views in turn. TearDown takes the stage apart in an order that matters.
 */
#pragma once
// The stage for the game host on the scripted engine: a throw-away application made of the
// repository's main bundle (main storyboard, SDK resources, PV.plist, TBJHPLIST) with test
// settings, the scripted network, web engine, wallet and desktop; the program's own start-up
// (GameHostMain::prepare) and a real launch through the platform (AppLauncher::launch with
// "AppDelegate"), so the game screen is the main window's root as in the product. The page is
// played through the scripted engine ("as the page"), the servers through scripted replies.

#include "adapter/DUVCoreEntity.h"
#include "app/AppDelegate.h"
#include "app/GameHostMain.h"
#include "app/ViewController.h"

#include "platform/app/AppLauncher.h"
#include "platform/app/ScriptedUrlSystem.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Json.h"
#include "platform/kit/ErrorToast.h"
#include "platform/net/Session.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/testkit/net/NetworkScript.h"
#include "platform/testkit/ui/ControllerDriver.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/wallet/ScriptedWalletService.h"
#include "platform/web/ScriptedWebEngine.h"
#include "platform/web/WebView.h"
#include "sdk/account/PVAlterLoginVC.h"
#include "tests/stage/ChannelApp.h"
#include "tests/stage/SentRequests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

using platform::Dictionary;
using platform::Value;

// Names under .test are reserved for testing, so a request that got past the scripted network
// would find no real server.
inline constexpr const char* kStartUrl = "https://game.test/index.html?kt_pf=8_1022";
inline constexpr const char* kSignKey = "0123456789abcdef0123456789abcdef";

// The order in SetUp is fixed: files and settings first, then the scripted services, then
// prepare() and the launch, because the launch already reads the settings, makes the web view and
// sends "/init".
class GameHostStage : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        env_ = std::make_unique<platform::testkit::TempAppEnvironment>();
        // Copies the whole tree into the temporary application and overwrites what is already
        // there, so a test works on its own copy and leaves the repository's bundle alone.
        std::filesystem::copy(stage::repositoryPath("bundle"), env_->bundlePath(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        env_->writeSettings({{"SdkServerBaseURL", "http://sdk.test/"},
                             {"AggregationServerBaseURL", "http://agg.test/"},
                             {"AggregationSignKey", kSignKey},
                             {"AggregationPlatformId", "256"},
                             {ViewController::kStartUrlSetting, kStartUrl},
                             {ViewController::kPageGameIdSetting, "778"}});
        platform::DeviceInfo::overrideOsVersion("12");
        net_ = std::make_unique<platform::testkit::NetworkScript>();
        log_ = std::make_unique<platform::testkit::LogCapture>();
        wallet_ = platform::ScriptedWalletService::install();
        urls_ = platform::ScriptedUrlSystem::install();
        platform::ScriptedWebEngine::install();
        ui_.setScreenSize({375, 667});
        GameHostMain::prepare();
        // A failed assertion here leaves SetUp early; the test body is then skipped, but TearDown
        // still runs, with page_ still null.
        ASSERT_TRUE(platform::AppLauncher::launch(AppDelegate::kClassName));
        ui_.settle();
        // Takes the engine made last, so it has to be read before anything else opens a web view,
        // such as a web notice.
        page_ = platform::ScriptedWebEngine::last();
        ASSERT_TRUE(page_) << "the game screen made no web view";
        // Without an answer the request would stay open and later reach its time-out in the middle
        // of a test.
        answer("/init", Dictionary{{"code", 200}, {"msg", "ok"}, {"data", Dictionary{}}}); // no notice
    }
    void TearDown() override {
        // Lets timers due within three seconds run out while the stage they use still exists.
        ui_.advance(3);
        // Clears the window held by each sign-in screen while the application can still list its
        // windows.
        for (const auto& window : platform::Application::shared()->windows())
            if (auto screen = stage::signInScreenOf(*window))
                screen->setKeyWindow(nullptr);
        // The page is let go before the base class ends the clock; the log, the network and
        // finally the files follow after it, so they are still there for whatever the base class's
        // TearDown runs.
        page_.reset();
        ClockTest::TearDown();
        log_.reset();
        net_.reset();
        env_.reset();
    }

    // ---- the game ----
    static std::shared_ptr<platform::Window> mainWindow() {
        auto delegate = platform::Application::shared()->delegate();
        return delegate ? delegate->window() : nullptr;
    }
    // Null when there is no window yet, or when the window's root is a controller of another
    // class.
    static std::shared_ptr<ViewController> gameScreen() {
        auto window = mainWindow();
        return window ? std::dynamic_pointer_cast<ViewController>(
                            platform::ViewController::rootViewController(*window))
                      : nullptr;
    }
    // The page posts a text (or any value) under "eventComplete".
    bool post(const Value& body) { return page_->postMessage("eventComplete", body); }
    // Writes the dictionary as a JSON text first, the form in which the page sends its messages.
    // To post an object as an object, wrap it in a Value and use the overload above.
    bool post(const Dictionary& message) { return post(Value(*platform::json::write(Value(message)))); }
    // The callback scripts the page has been asked to run, in order.
    std::vector<std::string> callbacks() const {
        std::vector<std::string> found;
        for (const auto& s : page_->scriptTexts())
            if (s.rfind("CallbackFromIOS(", 0) == 0)
                found.push_back(s);
        return found;
    }
    // Every value is a text, the level and the ids included.
    static Dictionary role() {
        return {{"role_id", "10086"},
                {"role_name", "星海旅人"},
                {"role_level", "12"},
                {"service_id", "1"},
                {"service_name", "一区 晨曦"}};
    }
    // The data goes in as an object, unlike the launch notice's "openurl" message, whose data has
    // to be a JSON text.
    static Dictionary message(const std::string& action, Dictionary data = {}) {
        return {{"action", action}, {"data", std::move(data)}};
    }

    // ---- the servers ----
    void settle() {
        platform::net::Session::shared()->delegateQueue().drain();
        platform::testkit::runDue();
        ui_.settle();
    }
    // Settles once so that a request still waiting to be sent is there to be found, and once more
    // so that the reply has taken effect. The assertion leaves only this function: after a missing
    // request the calling test goes on.
    void answer(const std::string& path, const Value& reply) {
        settle();
        const auto id = net_->pending(path);
        ASSERT_TRUE(id) << "no request " << path;
        net_->replyJson(*id, reply);
        settle();
    }
    std::size_t sentTo(const std::string& path) const { return stage::sentTo(*net_, path); }
    std::map<std::string, std::string> sentFields(const std::string& path) const {
        return stage::sentFields(*net_, path);
    }
    // A sign-in registered with the aggregation server, as the adapter does after the SDK's
    // accepted sign-in, answered with the given data.
    void signInRegistered(const Value& data) {
        DUVCoreEntity::sharedInstance()->tbjh_superLoginCallBackWithGame_id("778", "sdk-sign", "256",
                                                                            "player01", "1700000000");
        answer("/login/index", Dictionary{{"code", 200}, {"msg", "ok"}, {"data", data}});
    }

    // ---- looking ----
    std::size_t signInWindowsShown() const {
        std::size_t n = 0;
        for (const auto& window : ui_.windows())
            if (window->isVisible() && stage::signInScreenOf(*window))
                ++n;
        return n;
    }
    static std::string toastText() {
        // A toast is put up by the main queue, so that queue gets its turn before the toast is
        // read.
        platform::testkit::runDue();
        auto toast = platform::ErrorToast::current();
        return toast ? toast->label()->text() : "";
    }
    // Null when nothing is presented and also when the presented screen is not an alert, since the
    // cast of either gives null.
    std::shared_ptr<platform::AlertController> alert() const {
        auto screen = gameScreen();
        return screen
                   ? std::dynamic_pointer_cast<platform::AlertController>(screen->presentedViewController())
                   : nullptr;
    }
    std::shared_ptr<platform::Button> shownButton(const std::string& title) const {
        // The same text may belong to labels or to buttons that are hidden, so the first match
        // that is both a button and shown is taken.
        for (const auto& view : ui_.findByText(title))
            if (auto button = std::dynamic_pointer_cast<platform::Button>(view);
                button && platform::testkit::UiDriver::isShown(*button))
                return button;
        return nullptr;
    }

    // Held by pointer and made in SetUp, so that TearDown can choose when each one ends, which
    // plain members would leave to their order of declaration.
    std::unique_ptr<platform::testkit::TempAppEnvironment> env_;
    std::unique_ptr<platform::testkit::NetworkScript> net_;
    std::unique_ptr<platform::testkit::LogCapture> log_;
    std::shared_ptr<platform::ScriptedWalletService> wallet_;
    std::shared_ptr<platform::ScriptedUrlSystem> urls_;
    std::shared_ptr<platform::ScriptedWebEngine> page_;
    platform::testkit::UiDriver ui_;
};

} // namespace apptest
