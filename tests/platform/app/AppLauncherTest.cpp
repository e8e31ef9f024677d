// The application entry: launch order, life cycle, the three incoming URL forms, outgoing URLs.

#include "platform/app/AppLauncher.h"
#include "platform/app/DesktopUrlSystem.h"
#include "platform/app/ScriptedUrlSystem.h"
#include "platform/app/UrlOpenDelegate.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Shared by the delegate, the scene loader and the root stub, which append an entry as they are
// called, so one vector comparison checks both which calls came and in what order. It outlives a
// test, so SetUp clears it, and a test clears it again to leave the launch entries out.
std::vector<std::string> journal;

// Implements all three incoming URL forms, each with its own prefix, so the journal shows which
// form the launcher picked.
struct Delegate : ApplicationDelegate, UrlOpenDelegate {
    bool didFinishLaunching(Application&, const LaunchOptions&) override {
        // window() is read inside the callback, so the entry records whether the window existed at
        // the moment the delegate was told of the launch. Checking it after launch() returned
        // could not show that.
        journal.push_back(window() ? "launch with window" : "launch without window");
        return true;
    }
    void willResignActive(Application&) override { journal.emplace_back("resign"); }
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
        // The entry is written on the first request alone, so its place in the journal marks when
        // the view was first needed, and later requests add nothing.
        if (!view) {
            journal.emplace_back("root view loaded");
            view = std::make_shared<View>();
        }
        return view;
    }
};

// Counts the posted notification apart from the delegate's "active" entry, so a post that is
// missing or doubled shows up even when the delegate is called correctly.
struct ActiveObserver : Object {
    int count = 0;
    void becameActive() { ++count; }
};

class AppLauncherTest : public ::testing::Test {
protected:
    // Prepares what launch() needs but does not launch, so a test can still replace the scene
    // loader or call the launcher beforehand.
    void SetUp() override {
        journal.clear();
        env.writeBundlePlist("Info.plist",
                             Value(Dictionary{{"CFBundleIdentifier", "test.app"},
                                              {"UIMainStoryboardFile", "Main"},
                                              {"LSApplicationQueriesSchemes", Array{"mqq", "weixin"}}}));
        urls = ScriptedUrlSystem::install();
        // Two schemes are listed as queried but only mqq gets a handler, which gives the outgoing
        // test one scheme that opens and one that does not.
        urls->addHandler("mqq");
        AppLauncher::registerDelegateClass("AppDelegate", [] { return std::make_shared<Delegate>(); });
        // The lambda captures the fixture, so it must not stay installed after the test. It hands
        // back the fixture's own root, which lets a test compare the window's root by pointer.
        AppLauncher::setMainSceneLoader([this](const std::string& name) -> std::shared_ptr<WindowRoot> {
            journal.push_back("scene " + name);
            return root;
        });
        NotificationCenter::shared().addObserver(
            makeAction(observer, "becameActive", &ActiveObserver::becameActive),
            std::string(applicationDidBecomeActiveNotification));
    }
    // Drops the loader that captured this fixture. Passing an empty function is also how two tests
    // below go back to the built-in loader.
    void TearDown() override { AppLauncher::setMainSceneLoader({}); }

    testkit::TempAppEnvironment env;
    std::shared_ptr<ScriptedUrlSystem> urls;
    std::shared_ptr<GameRoot> root = std::make_shared<GameRoot>();
    std::shared_ptr<ActiveObserver> observer = std::make_shared<ActiveObserver>();
};

TEST_F(AppLauncherTest, LaunchLoadsTheSceneThenLaunchesThenShowsTheWindow) {
    // The failed launch must leave no trace: the journal compared below starts with "scene Main"
    // and holds it once, so an unknown delegate class has to be refused before the scene is
    // loaded.
    EXPECT_FALSE(AppLauncher::launch("NoSuchDelegate"));
    ASSERT_TRUE(AppLauncher::launch("AppDelegate"));
    // "root view loaded" comes after the delegate's entry, so the view is first requested once the
    // delegate has returned, and "active" ends the sequence.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"scene Main", "launch with window", "root view loaded", "active"}));
    auto app = Application::shared();
    auto window = app->delegate()->window();
    ASSERT_TRUE(window);
    EXPECT_EQ(app->keyWindow(), window);
    EXPECT_EQ(window->root(), root);
    EXPECT_EQ(observer->count, 1);
}

// The game screen of a fixture main storyboard.
class FixtureGameScreen : public ViewController {
public:
    // Gives the name used in the registry and in the storyboard, which differs from the C++ class
    // name.
    std::string_view className() const override { return "ViewController"; }
    // Set by the storyboard's outlet connection and not by this class, so it stays null if the
    // connection is not made.
    std::shared_ptr<Label> title;
    void viewDidLoad() override { journal.emplace_back("game screen loaded"); }
};

TEST_F(AppLauncherTest, TheMainStoryboardsInitialScreenBecomesTheRootOfTheDelegatesShownWindow) {
    AppLauncher::setMainSceneLoader({}); // the product's loader: the bundle's storyboard
    // Must come before launch(), because the storyboard names its class and outlet as text and the
    // registry turns them into this type and this member.
    ClassRegistry::shared()
        .add<FixtureGameScreen>("ViewController", "PlatformViewController")
        .outlet("title", &FixtureGameScreen::title);
    // The file name starts with the plist's main storyboard value, "Main". The connection runs
    // from the id "game" to the id "title", and its name has to match the outlet registered above.
    env.writeBundleFile("Main.storyboard.json", R"({
      "initialScene": "Game",
      "scenes": [{"identifier": "Game",
                  "controller": {"class": "ViewController", "id": "game",
                                 "view": {"class": "View", "frame": [0, 0, 375, 667], "children": [
                                   {"class": "Label", "id": "title", "frame": [0, 0, 375, 44],
                                    "properties": {"text": "游戏"}}]}},
                  "connections": [{"kind": "outlet", "from": "game", "name": "title", "to": "title"}]}]})");
    ASSERT_TRUE(AppLauncher::launch("AppDelegate"));
    // There is no "scene Main" entry because the fixture's loader is gone. The screen's view loads
    // after the delegate's launch callback, the same order as with the stub root.
    EXPECT_EQ(journal, (std::vector<std::string>{"launch with window", "game screen loaded", "active"}));
    auto window = Application::shared()->delegate()->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Application::shared()->keyWindow(), window);
    // The cast yields null unless the registry built the fixture's type, so a plain ViewController
    // as root fails here.
    auto game = std::dynamic_pointer_cast<FixtureGameScreen>(ViewController::rootViewController(*window));
    ASSERT_TRUE(game) << "the root of the delegate's window is the game screen";
    ASSERT_TRUE(game->title);
    EXPECT_EQ(game->title->text(), "游戏");
    EXPECT_EQ(game->view()->window(), window);
}

TEST_F(AppLauncherTest, AMissingMainStoryboardIsLoggedAndTheWindowStillShows) {
    AppLauncher::setMainSceneLoader({});
    // Has to exist before launch(), since the message is logged during it.
    testkit::LogCapture log;
    ASSERT_TRUE(AppLauncher::launch("AppDelegate"));
    EXPECT_TRUE(log.contains("the main scene Main could not be loaded")) << log.text();
    auto window = Application::shared()->delegate()->window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // The launch still succeeds without a root, so code that reads the window's root has to allow
    // for null.
    EXPECT_FALSE(window->root());
}

TEST_F(AppLauncherTest, BecomingActiveIsPostedOncePerReturnToTheForeground) {
    ASSERT_TRUE(AppLauncher::launch("AppDelegate"));
    // Clears the launch entries but not the observer's count, which is why the count below
    // includes the launch.
    journal.clear();
    AppLauncher::returnToForeground(); // already active: nothing
    // Both directions are called twice. The second call must add nothing, otherwise "resign" and
    // "background" or "foreground" and "active" would appear again in the journal.
    AppLauncher::enterBackground();
    AppLauncher::enterBackground();
    AppLauncher::returnToForeground();
    AppLauncher::returnToForeground();
    AppLauncher::terminate();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"resign", "background", "foreground", "active", "terminate"}));
    EXPECT_EQ(observer->count, 2); // the launch and the one return
}

TEST_F(AppLauncherTest, TheWindowsFocusAndIconifiedStateMoveTheApplicationInTheMobileOrder) {
    // Window events can arrive before there is an application, and they must then be ignored.
    AppLauncher::followWindow(false, true);
    EXPECT_TRUE(journal.empty()) << "nothing before the launch";
    ASSERT_TRUE(AppLauncher::launch("AppDelegate"));
    journal.clear();
    // A row lists just the events caused by moving from the state the row before left behind, so
    // the rows depend on their order. Inserting or moving one changes what its neighbours should
    // expect. Restoring without focus gives "foreground" alone, and "active" waits for the focus.
    const struct {
        bool focused;
        bool iconified;
        std::vector<std::string> events;
    } steps[] = {
        {true, false, {}},                       // already active
        {false, false, {"resign"}},              // another window took the focus
        {true, false, {"active"}},               // it came back
        {true, true, {"resign", "background"}},  // iconified while focused
        {false, true, {}},                       // still iconified
        {false, false, {"foreground"}},          // restored, not yet focused
        {true, false, {"active"}},               // then focused
        {false, true, {"resign", "background"}}, // iconified from inactive after a resign
        {true, false, {"foreground", "active"}}, // restored with the focus
    };
    int step = 0;
    for (const auto& s : steps) {
        // Emptied per step so that a row is compared with its own events and not with the whole
        // history.
        journal.clear();
        AppLauncher::followWindow(s.focused, s.iconified);
        EXPECT_EQ(journal, s.events) << "step " << step++;
    }
    // The count is not reset between steps. "active" stands in the third, seventh and ninth rows,
    // which makes three, and the launch makes four.
    EXPECT_EQ(observer->count, 4) << "the launch and three returns to active";
}

TEST_F(AppLauncherTest, TheThreeIncomingFormsReachTheDelegate) {
    ASSERT_TRUE(AppLauncher::launch("AppDelegate"));
    journal.clear();
    const std::string url = "PorvelAliPayScheme778://safepay/?resultStatus=9000";
    // The arguments choose the form: a URL alone goes to the handle method, a source with an
    // annotation to the source method, and an options map to the options method. There is no
    // fallback here, as the delegate implements all three.
    EXPECT_TRUE(AppLauncher::handleOpenURL(url));
    EXPECT_TRUE(AppLauncher::openURL(url, "wallet", ""));
    EXPECT_TRUE(AppLauncher::openURL(url, std::map<std::string, std::string>{}));
    EXPECT_EQ(journal, (std::vector<std::string>{"handle " + url, "source wallet " + url, "options " + url}));

    // Swaps the delegate of the running application without a new launch. The plain base class
    // overrides none of the URL methods, so the answer is false and not an error.
    Application::shared()->setDelegate(std::make_shared<ApplicationDelegate>());
    EXPECT_FALSE(AppLauncher::handleOpenURL(url)) << "a delegate without the method answers no";
    EXPECT_FALSE(AppLauncher::openURL(url, std::map<std::string, std::string>{}));
}

// Leaves out the options form, so delivery has to fall through to the source form and must stop
// there, although the handle form exists too.
struct SourceAndHandle : ApplicationDelegate, UrlOpenDelegate {
    bool handleOpenURL(Application&, const std::string& url) override {
        journal.push_back("handle " + url);
        return true;
    }
    bool openURLFromSource(Application&, const std::string& url, const std::string&,
                           const std::string&) override {
        journal.push_back("source " + url);
        return true;
    }
};
struct HandleOnly : ApplicationDelegate, UrlOpenDelegate {
    bool handleOpenURL(Application&, const std::string& url) override {
        journal.push_back("handle " + url);
        return true;
    }
};

TEST_F(AppLauncherTest, AHandedOverUrlReachesTheDelegateOnceInTheFirstFormItImplements) {
    ASSERT_TRUE(AppLauncher::launch("AppDelegate"));
    const std::string url = "PorvelAliPayScheme778://safepay/?resultStatus=9000";
    // The rows fix the order of preference: options, then source, then handle, then nothing. The
    // first delegate implements all three and still hears one entry, so delivery ends at the first
    // form found and does not try the rest.
    const struct {
        std::shared_ptr<ApplicationDelegate> delegate;
        std::vector<std::string> heard;
        bool answer;
    } cases[] = {
        {std::make_shared<Delegate>(), {"options " + url}, true},
        {std::make_shared<SourceAndHandle>(), {"source " + url}, true},
        {std::make_shared<HandleOnly>(), {"handle " + url}, true},
        {std::make_shared<ApplicationDelegate>(), {}, false},
    };
    for (const auto& c : cases) {
        journal.clear();
        // Replacing the delegate per row avoids a relaunch, so the launcher must look up the
        // current delegate on delivery and not keep the one from the launch.
        Application::shared()->setDelegate(c.delegate);
        EXPECT_EQ(AppLauncher::deliverURL(url), c.answer);
        EXPECT_EQ(journal, c.heard);
    }
}

// Checks the bundle in the source tree and not a made-up one, so editing either of its two lists
// can fail this test.
TEST(ApplicationBundleTest, TheInformationListDeclaresTheReturnSchemeTheQueriedSchemesAndTheMainStoryboard) {
    const std::string bundle = std::string(GH_SOURCE_DIR) + "/bundle/";
    auto info = PropertyList::readFile(bundle + "Info.plist");
    auto settings = PropertyList::readFile(bundle + "PV.plist");
    ASSERT_TRUE(info && info->isObject());
    ASSERT_TRUE(settings && settings->isObject());
    testkit::TempAppEnvironment env;
    // Copies the real list into the temporary bundle, which is what Bundle::main() and
    // urlSchemes() then answer from.
    env.writeBundlePlist("Info.plist", *info);
    EXPECT_EQ(Bundle::main()->identifier(), "com.porvel.gamehost");
    EXPECT_EQ(info->asObject().at(AppLauncher::mainSceneKey).asText(), "Main");
    // Ties the two lists together: the declared scheme must be the fixed prefix followed by the
    // game id of PV.plist. With an id of 778 the scheme has to be PorvelAliPayScheme778. The whole
    // vector is compared, so a further declared scheme fails as well.
    const std::string gameId = settings->asObject().at("PORVEL_GAMEID").asText();
    EXPECT_EQ(AppLauncher::urlSchemes(), std::vector<std::string>{"PorvelAliPayScheme" + gameId});
    std::vector<std::string> queried;
    for (const auto& scheme : info->asObject().at(AppLauncher::queriedSchemesKey).asArray())
        queried.push_back(scheme.asText());
    // Tests presence alone, so the list may name more schemes in any order.
    for (const char* scheme : {"walletapp", "garoBox", "mqq", "mqqapi"})
        EXPECT_NE(std::find(queried.begin(), queried.end(), scheme), queried.end()) << scheme;
}

TEST_F(AppLauncherTest, OutgoingUrlsGoToTheDesktopAndAreRecorded) {
    ASSERT_TRUE(AppLauncher::launch("AppDelegate"));
    // No URL has been opened or tested yet, so these queries come from the launch itself, in the
    // order of the plist's list.
    EXPECT_EQ(urls->asked(), (std::vector<std::string>{"mqq", "weixin"}));
    auto app = Application::shared();
    EXPECT_TRUE(app->canOpenURL("mqq://im/chat?uin=1"));
    EXPECT_FALSE(app->canOpenURL("weixin://pay"));
    // The text after the scheme holds a semicolon, spaces and a tilde. It must reach the URL
    // system as one unchanged string, neither split nor escaped.
    app->openURL("mqq://im/chat?uin=1;rm -rf ~");
    app->openURL("weixin://pay");
    // The weixin URL is missing because its scheme has no handler, so a refused URL is not
    // recorded as opened.
    EXPECT_EQ(urls->opened(), (std::vector<std::string>{"mqq://im/chat?uin=1;rm -rf ~"}));
    EXPECT_EQ(app->openedURLs(), urls->opened());
}

TEST(DesktopUrlSystemTest, RefusesWhatWouldReadAsAnOptionOrABadScheme) {
    // The real desktop implementation, not the scripted one. The inputs below are refused, so the
    // test expects no program to open.
    DesktopUrlSystem desktop;
    EXPECT_FALSE(desktop.open("--help"));
    EXPECT_FALSE(desktop.open(""));
    // A scheme starts with a letter and goes on with letters, digits, plus, dot or hyphen. "1abc"
    // breaks the first rule, the empty string has no first letter, and the others contain a
    // character outside that set.
    for (const char* bad : {"", "1abc", "a b", "x;y", "mqq/../", "a$(id)"})
        EXPECT_FALSE(DesktopUrlSystem::isValidScheme(bad)) << bad;
    for (const char* good : {"mqq", "mqqapi", "web+app", "a.b-c"})
        EXPECT_TRUE(DesktopUrlSystem::isValidScheme(good)) << good;
    // A malformed scheme is answered as having no handler, so callers need not check it first.
    EXPECT_FALSE(desktop.hasHandler("x;touch /tmp/never"));
}

} // namespace
