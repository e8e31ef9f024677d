// The application entry: launch order, life cycle, the three incoming URL forms, outgoing URLs.

#include "platform/app/AppLauncher.h"
#include "platform/app/DesktopUrlSystem.h"
#include "platform/app/ScriptedUrlSystem.h"
#include "platform/app/UrlOpenDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

std::vector<std::string> journal;

struct Delegate : ApplicationDelegate, UrlOpenDelegate {
    bool didFinishLaunching(Application&, const LaunchOptions&) override {
        journal.push_back(window() ? "launch with window" : "launch without window");
        return true;
    }
    void didEnterBackground(Application&) override { journal.emplace_back("background"); }
    void willEnterForeground(Application&) override { journal.emplace_back("foreground"); }
    void didBecomeActive(Application&) override { journal.emplace_back("active"); }
    void willTerminate(Application&) override { journal.emplace_back("terminate"); }
    bool openURL(Application&, const std::string& url, const std::map<std::string, std::string>&) override {
        journal.push_back("options " + url);
        return true;
    }
    bool handleOpenURL(Application&, const std::string& url) override {
        journal.push_back("handle " + url);
        return true;
    }
    bool openURLFromSource(Application&, const std::string& url, const std::string& source,
                           const std::string&) override {
        journal.push_back("source " + source + " " + url);
        return true;
    }
};

struct GameRoot : WindowRoot {
    std::shared_ptr<View> view;
    std::shared_ptr<View> rootView() override {
        if (!view) {
            journal.emplace_back("root view loaded");
            view = std::make_shared<View>();
        }
        return view;
    }
};

struct ActiveObserver : Object {
    int count = 0;
    void becameActive() { ++count; }
};

class AppLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        env.writeBundlePlist("Info.plist",
                             Value(Dictionary{{"CFBundleIdentifier", "test.app"},
                                              {"UIMainStoryboardFile", "Main"},
                                              {"LSApplicationQueriesSchemes", Array{"mqq", "weixin"}}}));
        urls = ScriptedUrlSystem::install();
        urls->addHandler("mqq");
        AppLauncher::registerDelegateClass("AppDelegate", [] { return std::make_shared<Delegate>(); });
        AppLauncher::setMainSceneLoader([this](const std::string& name) -> std::shared_ptr<WindowRoot> {
            journal.push_back("scene " + name);
            return root;
        });
        NotificationCenter::shared().addObserver(
            makeAction(observer, "becameActive", &ActiveObserver::becameActive),
            std::string(applicationDidBecomeActiveNotification));
    }
    void TearDown() override { AppLauncher::setMainSceneLoader({}); }

    testkit::TempAppEnvironment env;
    std::shared_ptr<ScriptedUrlSystem> urls;
    std::shared_ptr<GameRoot> root = std::make_shared<GameRoot>();
    std::shared_ptr<ActiveObserver> observer = std::make_shared<ActiveObserver>();
};

TEST_F(AppLauncherTest, LaunchLoadsTheSceneThenLaunchesThenShowsTheWindow) {
    EXPECT_FALSE(AppLauncher::launch("NoSuchDelegate"));
    ASSERT_TRUE(AppLauncher::launch("AppDelegate"));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"scene Main", "launch with window", "root view loaded", "active"}));
    auto app = Application::shared();
    auto window = app->delegate()->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(app->keyWindow(), window);
    EXPECT_EQ(window->root(), root);
    EXPECT_EQ(observer->count, 1);
}

TEST_F(AppLauncherTest, BecomingActiveIsPostedOncePerReturnToTheForeground) {
    ASSERT_TRUE(AppLauncher::launch("AppDelegate"));
    journal.clear();
    AppLauncher::returnToForeground(); // already active: nothing
    AppLauncher::enterBackground();
    AppLauncher::enterBackground();
    AppLauncher::returnToForeground();
    AppLauncher::returnToForeground();
    AppLauncher::terminate();
    EXPECT_EQ(journal, (std::vector<std::string>{"background", "foreground", "active", "terminate"}));
    EXPECT_EQ(observer->count, 2); // the launch and the one return
}

TEST_F(AppLauncherTest, TheThreeIncomingFormsReachTheDelegate) {
    ASSERT_TRUE(AppLauncher::launch("AppDelegate"));
    journal.clear();
    const std::string url = "PorvelAliPayScheme778://safepay/?resultStatus=9000";
    EXPECT_TRUE(AppLauncher::handleOpenURL(url));
    EXPECT_TRUE(AppLauncher::openURL(url, "wallet", ""));
    EXPECT_TRUE(AppLauncher::openURL(url, std::map<std::string, std::string>{}));
    EXPECT_EQ(journal, (std::vector<std::string>{"handle " + url, "source wallet " + url, "options " + url}));

    Application::shared()->setDelegate(std::make_shared<ApplicationDelegate>());
    EXPECT_FALSE(AppLauncher::handleOpenURL(url)) << "a delegate without the method answers no";
    EXPECT_FALSE(AppLauncher::openURL(url, std::map<std::string, std::string>{}));
}

TEST_F(AppLauncherTest, OutgoingUrlsGoToTheDesktopAndAreRecorded) {
    ASSERT_TRUE(AppLauncher::launch("AppDelegate"));
    EXPECT_EQ(urls->asked(), (std::vector<std::string>{"mqq", "weixin"}));
    auto app = Application::shared();
    EXPECT_TRUE(app->canOpenURL("mqq://im/chat?uin=1"));
    EXPECT_FALSE(app->canOpenURL("weixin://pay"));
    app->openURL("mqq://im/chat?uin=1;rm -rf ~");
    app->openURL("weixin://pay");
    EXPECT_EQ(urls->opened(), (std::vector<std::string>{"mqq://im/chat?uin=1;rm -rf ~"}));
    EXPECT_EQ(app->openedURLs(), urls->opened());
}

TEST(DesktopUrlSystemTest, RefusesWhatWouldReadAsAnOptionOrABadScheme) {
    DesktopUrlSystem desktop;
    EXPECT_FALSE(desktop.open("--help"));
    EXPECT_FALSE(desktop.open(""));
    for (const char* bad : {"", "1abc", "a b", "x;y", "mqq/../", "a$(id)"})
        EXPECT_FALSE(DesktopUrlSystem::isValidScheme(bad)) << bad;
    for (const char* good : {"mqq", "mqqapi", "web+app", "a.b-c"})
        EXPECT_TRUE(DesktopUrlSystem::isValidScheme(good)) << good;
    EXPECT_FALSE(desktop.hasHandler("x;touch /tmp/never"));
}

} // namespace
