// The game host end to end in this process, on the real web engine under a display: the sample
// game page served by the stand-in game-page host, the stand-in SDK and aggregation servers over
// real HTTP, the product's launch, and a player who clicks the page's buttons and taps the SDK's
// screens. What the page receives is read back from the page itself.

#include "app/GameHostMain.h"
#include "app/ViewController.h"
#include "app/check/InProcessHost.h"
#include "app/check/PageConversation.h"
#include "app/check/SampleGamePlayer.h"
#include "servers/SdkSeed.h"
#include "servers/SdkServer.h"
#include "servers/SdkServices.h"
#include "servers/agg/AggServices.h"
#include "servers/gamepage/GamePageServer.h"

#include "platform/app/AppLauncher.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/net/Backend.h"
#include "platform/net/CurlBackend.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/web/WebView.h"
#include "tests/stage/RepositoryPath.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

using platform::Dictionary;
using platform::Value;

constexpr const char* kSignKey = "5f1d3c0a9b8e7d6c5b4a39281706f5e4";
constexpr const char* kPassword = "Pass-Word-1";
constexpr unsigned kHardTimeoutSeconds = 180;

// What the page itself shows, read in the real engine.
std::string pageText(const std::string& id) {
    auto screen = SampleGamePlayer::gameScreen();
    return screen ? screen->wkWebView()->engine()->evaluateText("document.getElementById('" + id +
                                                                "').textContent")
                  : "";
}

TEST(GamePageEndToEnd, ThePlayerSignsInReportsBuysIsRefusedSignsOutAndUrlsAreAnswered) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (scripts/with-xvfb)";
    alarm(kHardTimeoutSeconds); // a hung engine ends the program instead of the whole run

    platform::testkit::TempAppEnvironment env;
    platform::net::Backend::install(std::make_shared<platform::net::CurlBackend>());

    servers::SdkServer sdkServer;
    servers::SdkServicesOptions sdk;
    sdk.databasePath = env.root() + "/sdk.sqlite";
    sdk.passwordIterations = 1000;
    std::string error;
    auto sdkServices = servers::SdkServices::install(sdkServer, sdk, &error);
    ASSERT_TRUE(sdkServices) << error;
    // 100 platform coins: one purchase of 60 goes through, the second is refused.
    ASSERT_TRUE(
        servers::SdkSeed::apply(*sdkServices,
                                Value(Dictionary{{"accounts", platform::Array{Dictionary{
                                                                  {"name", "player01"},
                                                                  {"password", kPassword},
                                                                  {"coins", "100"},
                                                                  {"realNameVerified", true},
                                                                  {"game", "778"},
                                                                  {"subAccounts", platform::Array{"战士"}},
                                                              }}}}),
                                &error))
        << error;
    ASSERT_TRUE(sdkServer.start());

    servers::LoopbackHttpServer aggServer;
    servers::AggServicesOptions agg;
    agg.databasePath = env.root() + "/agg.sqlite";
    agg.signKey = kSignKey;
    agg.platformId = "256";
    auto aggServices = servers::AggServices::install(aggServer, agg, &error);
    ASSERT_TRUE(aggServices) << error;
    ASSERT_TRUE(aggServer.start());

    servers::GamePageServer gamePage;
    ASSERT_TRUE(gamePage.start());

    std::filesystem::copy(stage::repositoryPath("bundle"), env.bundlePath(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    env.writeSettings({{"SdkServerBaseURL", sdkServer.baseUrl()},
                       {"AggregationServerBaseURL", aggServer.baseUrl()},
                       {"AggregationSignKey", kSignKey},
                       {"AggregationPlatformId", "256"},
                       {"WalletOrderSignKey", "wallet-key"},
                       {"UserCentreSignKey", "centre-key"},
                       {ViewController::kStartUrlSetting, gamePage.baseUrl() + "index.html?kt_pf=8_1022"},
                       {ViewController::kPageGameIdSetting, "778"}});
    platform::DeviceInfo::overrideAdvertisingIdentifier("6D1A2B3C-0000-4000-8000-00000000AD1D");

    PageConversation conversation;
    GameHostMain::prepare();
    ASSERT_TRUE(InProcessHost::launch());
    SampleGamePlayer player(conversation, std::chrono::seconds(30));

    ASSERT_TRUE(player.waitForGamePage()) << player.error();
    EXPECT_EQ(pageText("player"), "未登录");

    // Sign-in: typed into the SDK's screen, registered, and the page shows the account.
    ASSERT_TRUE(player.signIn("player01", kPassword)) << player.error();
    ASSERT_TRUE(player.loginData());
    const std::string superUserId = platform::textForm(player.loginData()->find("super_user_id"));
    EXPECT_NE(superUserId, "(null)");
    EXPECT_FALSE(superUserId.empty());
    EXPECT_NE(pageText("player").find("玩家 " + superUserId), std::string::npos) << pageText("player");
    const auto token = SampleGamePlayer::gameScreen()->serviceToken();
    ASSERT_TRUE(token);
    EXPECT_EQ(SampleGamePlayer::gameScreen()->wkWebView()->engine()->evaluateText("String(game.token())"),
              *token)
        << "the page got the real token";
    EXPECT_EQ(pageText("log").find(*token), std::string::npos) << "the page's log on screen shows it masked";
    EXPECT_FALSE(conversation.logContains(*token)) << "the log shows it masked only";

    // Role report, answered.
    ASSERT_TRUE(player.reportRole()) << player.error();
    EXPECT_NE(pageText("log").find(R"({"action":"uploadGameRoleInfo","data":""})"), std::string::npos);

    // A purchase with coins, paid; a second one beyond the balance, refused.
    EXPECT_EQ(player.buyWithCoins(), "1") << player.error();
    EXPECT_NE(pageText("log").find(R"("status":"1")"), std::string::npos);
    EXPECT_EQ(player.buyWithCoins(), "2") << player.error();
    EXPECT_NE(pageText("log").find(R"("status":"2")"), std::string::npos);
    EXPECT_EQ(sdkServices->database().orders("player01", "paid", 0, 10).size(), 1U);

    // Sign-out: the page hears of it, then is loaded again from the start.
    ASSERT_TRUE(player.signOut()) << player.error();
    EXPECT_EQ(pageText("player"), "未登录");
    EXPECT_EQ(pageText("log").find("clientlogout"), std::string::npos) << "a new page, with an empty log";
    EXPECT_TRUE(conversation.callback("clientlogout"));

    // A URL opened in each of the three forms is answered yes.
    const std::string url = "PorvelAliPayScheme778://safepay/?resultStatus=6001";
    EXPECT_TRUE(platform::AppLauncher::handleOpenURL(url));
    EXPECT_TRUE(platform::AppLauncher::openURL(url, "com.other.app", ""));
    EXPECT_TRUE(platform::AppLauncher::openURL("weixin://unknown", std::map<std::string, std::string>{}));

    InProcessHost::end();
    SampleGamePlayer::pause(0.2);
    gamePage.stop();
    aggServer.stop();
    sdkServer.stop();
    alarm(0);
}

} // namespace
