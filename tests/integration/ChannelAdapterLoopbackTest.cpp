// The channel adapter end to end over real HTTP (libcurl) against both stand-in servers in this
// process: the launch notice from the aggregation server, the SDK's sign-in screens driven like a
// finger would (typing, the sign-in button, the sub-account row), the registration on the
// aggregation server, a role report whose aggregation role id reaches the SDK server, a coin order
// paid in the payment centre, and the aggregation server's log showing both signs verified while
// the program's own log shows no token, sign or password.

#include "adapter/DUVCoreEntity.h"
#include "servers/SdkSeed.h"
#include "servers/SdkServer.h"
#include "servers/SdkServices.h"
#include "servers/agg/AggServices.h"

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Scheduler.h"
#include "platform/net/Backend.h"
#include "platform/net/CurlBackend.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/wallet/ScriptedWalletService.h"
#include "platform/web/ScriptedWebEngine.h"
#include "sdk/account/DMNSubNameVC.h"
#include "sdk/account/PVAlterLoginVC.h"
#include "sdk/account/PVLoginView.h"
#include "sdk/account/SdkAccountClasses.h"
#include "sdk/payment/PVNewPayVC.h"
#include "sdk/payment/SdkPaymentClasses.h"
#include "sdk/ui/LoginOutCarrier.h"
#include "tests/stage/ChannelApp.h"
#include "tests/stage/HelperButtonStandIn.h"
#include "tests/stage/RealTimeWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>

namespace {

using platform::Dictionary;
using platform::Value;

// Plays one player's session through the adapter: notice, sign-in, role report and a paid order,
// each needing ids from the step before. The fixture starts both servers, points the settings at
// them and registers a host that records the adapter's callbacks. The program's timers run on a
// virtual clock while HTTP takes real time, so the test waits by pumping both until a condition
// holds. Results are then compared on three sides: the callbacks, the servers' databases and the
// logs.
constexpr const char* kSignKey = "5f1d3c0a9b8e7d6c5b4a39281706f5e4";
constexpr const char* kPassword = "Pass-Word-1";

// The game screen's side of the adapter, kept to what the test needs to see.
class GameHost : public DUVCoreEntityDelegate {
public:
    void tbjh_LightGetChannelLoginCallBack(const std::optional<Value>& data) override { login = data; }
    void getUpdateRoleCallBack(const std::optional<Value>& reply) override { roleReply = reply; }
    void getPaySuccessCallBack(const Dictionary& result) override { paid = result; }
    void getPayFailCallBack(const Dictionary& result) override { failed = result; }
    void logOutCallBack(const std::string&) override { ++logOuts; }

    // The outer optional tells whether the callback came, the inner one whether it carried data. A
    // callback without data therefore still ends a wait.
    std::optional<std::optional<Value>> login;
    std::optional<std::optional<Value>> roleReply;
    // Kept apart from the failure so that a wait can end on either and the test can tell which it
    // was.
    std::optional<Dictionary> paid;
    std::optional<Dictionary> failed;
    int logOuts = 0;
};

class ChannelAdapterLoopbackTest : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // Replaces the network backend with libcurl, so requests really travel to the servers
        // started below.
        platform::net::Backend::install(std::make_shared<platform::net::CurlBackend>());
        // Shared by both servers, which may log while the test thread reads; hence the lock here
        // and in serverLog(). The line is copied, as the view need not outlive the call. The
        // lambda holds this, so the servers must stop before the fixture goes.
        auto keep = [this](std::string_view line) {
            std::lock_guard lock(serverLogMutex_);
            serverLog_.emplace_back(line);
        };

        servers::SdkServicesOptions sdk;
        sdk.databasePath = env_.root() + "/sdk.sqlite";
        sdk.passwordIterations = 1000;
        sdk.newAccountsVerified = true;
        sdk.log = keep;
        std::string error;
        sdkServices_ = servers::SdkServices::install(sdkServer_, sdk, &error);
        ASSERT_TRUE(sdkServices_) << error;
        // The seed has to match what the test does later: it signs in with this name and password
        // for game 778, taps the sub-account 战士 and pays from these coins.
        ASSERT_TRUE(servers::SdkSeed::apply(
            *sdkServices_,
            Value(Dictionary{{"accounts", platform::Array{Dictionary{
                                              {"name", "player01"},
                                              {"password", kPassword},
                                              {"coins", "1000"},
                                              {"realNameVerified", true},
                                              {"game", "778"},
                                              {"subAccounts", platform::Array{"战士"}},
                                          }}}}),
            &error))
            << error;
        ASSERT_TRUE(sdkServer_.start());

        servers::AggServicesOptions agg;
        agg.databasePath = env_.root() + "/agg.sqlite";
        // The key and the platform id must equal those in the settings written below, or the
        // server could not verify the program's signs.
        agg.signKey = kSignKey;
        agg.platformId = "256";
        agg.notice = servers::AggNotice{"1", "开服公告", "今晚 20:00 开启新服，欢迎各位大侠！", "", "", ""};
        agg.log = keep;
        aggServer_.setLog(keep);
        aggServices_ = servers::AggServices::install(aggServer_, agg, &error);
        ASSERT_TRUE(aggServices_) << error;
        ASSERT_TRUE(aggServer_.start());

        stage::copySdkBundle(env_);
        // Written after both servers have started, since their addresses go in, and before the
        // adapter is first asked for.
        env_.writeSettings({{"SdkServerBaseURL", sdkServer_.baseUrl()},
                            {"AggregationServerBaseURL", aggServer_.baseUrl()},
                            {"AggregationSignKey", kSignKey},
                            {"AggregationPlatformId", "256"}});
        stage::writeSdkPlist(env_);
        stage::writeChannelPlists(env_, "com.example.game778");
        platform::DeviceInfo::overrideOsVersion("12");
        platform::DeviceInfo::overrideAdvertisingIdentifier("6D1A2B3C-0000-4000-8000-00000000AD1D");
        // The wallet and the web engine stay scripted; only the HTTP side is real in this test.
        platform::ScriptedWalletService::install();
        platform::ScriptedWebEngine::install();
        // The screen classes are registered before the game window is built and before a sign-in
        // or payment screen is needed.
        SdkAccountClasses::registerClasses();
        SdkPaymentClasses::registerClasses();
        stage::registerHelperButtonStandIn();

        ui_.setScreenSize({375, 667});
        game_ = stage::showGameWindow(gameScreen_);
        adapter_ = DUVCoreEntity::sharedInstance();
        // The host listens before the launch, so no callback of the session is missed.
        adapter_->tbjh_setStartLoginListener(host_);
        ui_.settle();
    }
    void TearDown() override {
        // Needs the window, so it comes before game_ is reset.
        stage::releaseHelperButtons(*game_);
        // Gives pending timers time to run while the adapter and both servers still exist.
        ui_.advance(3);
        adapter_.reset();
        game_.reset();
        ClockTest::TearDown();
        // The servers stop last, after the program's side has been taken down, so they can still
        // answer it until then.
        sdkServer_.stop();
        aggServer_.stop();
    }

    // Runs the main queue and lets the virtual clock move on (the libcurl backend keeps its
    // time-outs in real time) until `done` holds; bounded in real time.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 30) {
        // Each round moves the virtual clock by 0.05 s and pauses for 1 ms of real time, so 20
        // rounds make one virtual second. The limit counts real seconds; when it runs out the
        // result is false, which the callers assert on.
        return stage::waitUntil(
            done, [this] { ui_.advance(0.05); }, seconds, std::chrono::milliseconds(1));
    }
    std::shared_ptr<PVAlterLoginVC> loginHost() const { return stage::shownSignInScreen(ui_); }
    std::shared_ptr<platform::View> shown(const std::string& text) const {
        // The same text can also sit in a view that is not on screen, so the first shown match is
        // taken, or null if there is none.
        for (const auto& view : ui_.findByText(text))
            if (platform::testkit::UiDriver::isShown(*view))
                return view;
        return nullptr;
    }
    std::shared_ptr<PVNewPayVC> payCentre() const {
        // Null as long as nothing is presented, something other than a navigation controller is,
        // its stack is empty, or its first screen is not the payment centre. That lets a wait call
        // this at any moment.
        auto nav =
            std::dynamic_pointer_cast<platform::NavigationController>(gameScreen_->presentedViewController());
        return nav && !nav->viewControllers().empty()
                   ? std::dynamic_pointer_cast<PVNewPayVC>(nav->viewControllers().front())
                   : nullptr;
    }
    std::string serverLog() const {
        std::lock_guard lock(serverLogMutex_);
        std::string all;
        for (const auto& line : serverLog_)
            all += line + "\n";
        return all;
    }
    static std::string member(const std::optional<Value>& object, const char* key) {
        // A reply without data is passed to textForm as a null pointer, so callers need no check
        // of their own.
        return platform::textForm(object ? object->find(key) : nullptr);
    }

    // Declared first and so destroyed last: the servers' database files lie in this directory.
    platform::testkit::TempAppEnvironment env_;
    platform::testkit::LogCapture log_;
    servers::SdkServer sdkServer_;
    std::unique_ptr<servers::SdkServices> sdkServices_;
    servers::LoopbackHttpServer aggServer_;
    std::unique_ptr<servers::AggServices> aggServices_;
    // Destroyed before the servers declared above, although their log callback uses it. This is
    // why TearDown has to stop them first.
    mutable std::mutex serverLogMutex_;
    std::vector<std::string> serverLog_;
    platform::testkit::UiDriver ui_;
    std::shared_ptr<platform::Window> game_;
    // A plain screen stands in for the game; the payment centre is looked for as the controller it
    // presents.
    std::shared_ptr<platform::ViewController> gameScreen_ = std::make_shared<platform::ViewController>();
    std::shared_ptr<GameHost> host_ = std::make_shared<GameHost>();
    std::shared_ptr<DUVCoreEntity> adapter_;
};

TEST_F(ChannelAdapterLoopbackTest, LaunchSignInRoleReportAndACoinOrderPaidThroughBothServers) {
    // Launch: the aggregation server's notice, closed by the player.
    EXPECT_TRUE(adapter_->didFinishLaunching(*platform::Application::shared(), {}));
    // The title is the one set in the server's notice options, so seeing it proves that the notice
    // came over HTTP.
    ASSERT_TRUE(pumpUntil([&] { return shown("开服公告") != nullptr; }));
    ui_.tap(shown("知道了"));
    EXPECT_FALSE(shown("开服公告"));

    // Sign-in through the SDK's screens.
    adapter_->tbjh_lightLoginWithGameId(std::string("778"));
    // The sign-in screen can be up before its panel exists, so both are asked for.
    ASSERT_TRUE(pumpUntil([&] { return loginHost() && loginHost()->loginView(); }));
    ui_.advance(0.6);
    auto panel = loginHost()->loginView();
    ui_.type(panel->loginName(), "player01");
    ui_.type(panel->loginPwd(), kPassword);
    ui_.tap(shown("登录"));
    // Choosing the sub-account is a separate step: the account is accepted first, and the login
    // callback comes only after the row is tapped and the aggregation server has registered the
    // player.
    ASSERT_TRUE(pumpUntil([&] { return shown("战士") != nullptr; })) << "the sub-account chooser lists 战士";
    ui_.tap(shown("战士"));
    ASSERT_TRUE(pumpUntil([&] { return host_->login.has_value(); }))
        << "registered on the aggregation server";
    const std::string superUserId = member(*host_->login, "super_user_id");
    const std::string token = member(*host_->login, "token");
    EXPECT_FALSE(superUserId.empty());
    EXPECT_EQ(token.size(), 32U);
    EXPECT_EQ(adapter_->super_user_id(), superUserId);

    // Role report: the game's role, then the SDK's report with the aggregation role id.
    const Value role = Dictionary{{"super_user_id", superUserId},
                                  {"service_id", "1"},
                                  {"service_name", "一区"},
                                  {"role_id", "page-7"},
                                  {"role_name", "剑客"},
                                  {"role_level", "12"},
                                  {"describe", ""},
                                  {"money", "金币"},
                                  {"experience", ""}};
    adapter_->tbjh_superRoleUpdate(*platform::json::write(role, platform::json::Format::Indented));
    // This callback answers the aggregation server's part only; the report to the SDK server
    // follows with the role id from that reply.
    ASSERT_TRUE(pumpUntil([&] { return host_->roleReply.has_value(); }));
    EXPECT_EQ(member(*host_->roleReply, "code"), "200");
    const std::string aggRoleId = *adapter_->roleid();
    EXPECT_NE(aggRoleId, "page-7");
    // The second report ends later than the callback, so its log line is awaited; reading the SDK
    // server's database sooner could find no role yet.
    ASSERT_TRUE(pumpUntil([&] { return log_.contains("上报角色code:1"); }));
    const auto sdkRole = sdkServices_->database().role("player01", "778", aggRoleId);
    ASSERT_TRUE(sdkRole) << "the SDK server holds the role under the aggregation role id";
    EXPECT_EQ(sdkRole->zoneName, "一区");

    // A coin order, paid in the payment centre.
    const Value order =
        Dictionary{{"good_id", "g60"},       {"good_name", "60 钻石"}, {"game_id", "778"},
                   {"game_order_sn", "G-1"}, {"role_level", "12"},     {"super_user_id", superUserId},
                   {"money", "6"},           {"service_id", "1"},      {"service_name", "一区"},
                   {"role_id", "page-7"},    {"role_name", "剑客"},    {"remark", "首充"}};
    adapter_->tbjh_superOrder(*platform::json::write(order, platform::json::Format::Indented));
    // Up once its pay ways have come and the loading overlay has gone.
    ASSERT_TRUE(pumpUntil([&] {
        // A tap is useful only when the coin row has a height, the button is enabled and no
        // overlay lies on top. The pointers are checked first, since the centre may not be there
        // yet.
        auto centre = payCentre();
        auto coins = centre ? centre->rowHeight(PVNewPayVC::kPtbStyle) : nullptr;
        return coins && coins->constant() > 0 && centre->payBtn() && centre->payBtn()->isEnabled() &&
               ui_.findByClassName("ProgressOverlay").empty();
    })) << "the payment centre is up with its pay ways";
    ui_.advance(1);
    // Read before paying, so that the callback and both databases can be compared with the id this
    // order was given.
    const std::string aggOrderId = *adapter_->order_id();
    // A tap returns the view it hit, so comparing it with the button proves that nothing covers
    // it. The coin row is chosen before paying.
    EXPECT_EQ(ui_.tap(payCentre()->rowButton(PVNewPayVC::kPtbStyle)),
              payCentre()->rowButton(PVNewPayVC::kPtbStyle));
    EXPECT_EQ(ui_.tap(payCentre()->payBtn()), payCentre()->payBtn());
    // Waiting for either result lets a refused payment fail at once with its details instead of
    // running into the time limit.
    ASSERT_TRUE(pumpUntil([&] { return host_->paid.has_value() || host_->failed.has_value(); }));
    ASSERT_TRUE(host_->paid) << "failed: "
                             << (host_->failed ? platform::json::write(Value(*host_->failed)).value_or("")
                                               : "");
    EXPECT_EQ((*host_->paid)["order_id"], Value(aggOrderId));
    EXPECT_EQ((*host_->paid)["cpOrder"], Value("G-1"));
    const auto paidOrders = sdkServices_->database().orders("player01", "paid", 0, 10);
    ASSERT_EQ(paidOrders.size(), 1U);
    EXPECT_EQ(paidOrders[0].cpExtend, aggOrderId) << "the aggregation order id rides through the SDK";
    // The order was written with page-7, so the adapter replaced it with the id learned from the
    // role report.
    EXPECT_EQ(paidOrders[0].roleId, aggRoleId);
    const auto aggOrder = aggServices_->database().order(aggOrderId);
    ASSERT_TRUE(aggOrder);
    EXPECT_EQ(aggOrder->goodName, "60钻石");
    // The package name comes from the channel plists written in SetUp.
    EXPECT_EQ(aggOrder->package, "com.example.game778");

    // The aggregation server verified both signs; the program logged no secret.
    const std::string serverLines = serverLog();
    EXPECT_NE(serverLines.find("/role/index sign verified (super_user_id " + superUserId + ")"),
              std::string::npos)
        << serverLines;
    EXPECT_NE(serverLines.find("/order/index sign verified (super_user_id " + superUserId + ")"),
              std::string::npos);
    EXPECT_EQ(serverLines.find(kSignKey), std::string::npos);
    // These look at the program's own log over the whole session, so they stand at the end, after
    // each secret has been used.
    EXPECT_TRUE(log_.never(token));
    EXPECT_TRUE(log_.never(kPassword));
    EXPECT_TRUE(log_.never(kSignKey));
    EXPECT_EQ(host_->logOuts, 0);
}

} // namespace
