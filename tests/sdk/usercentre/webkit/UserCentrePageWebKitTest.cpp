// The user-centre page in the real web engine (WebKitGTK) against the stand-in SDK server, run in
// this process on a free loopback port: the player signs in over HTTP, taps the floating button
// twice, picks the first item of the menu and reads the page the server signed for them; a
// tampered address, or the right one after signing out, gets the server's refusal. The main
// scheduler runs on GLib's main loop, as in the product, and every wait pumps that loop up to a
// deadline. Needs a display (scripts/with-xvfb); without one the test is skipped. The program has
// a hard time-out of its own.

#include "servers/SdkSeed.h"
#include "servers/SdkServer.h"
#include "servers/SdkServices.h"

#include "platform/foundation/Scheduler.h"
#include "platform/net/Backend.h"
#include "platform/net/CurlBackend.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/testkit/render/Gallery.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "platform/web/webkit/WebKitEngine.h"
#include "platform/web/webkit/WebKitRuntime.h"
#include "sdk/api/PVLoginAPI.h"
#include "sdk/core/ShareVale.h"
#include "sdk/ui/PVBaseNav.h"
#include "sdk/usercentre/DMNHelperBtn.h"
#include "sdk/usercentre/PVHelperVC.h"
#include "sdk/usercentre/PVUserHtmlVC.h"
#include "sdk/usercentre/SdkUserCentreClasses.h"

#include <cairo.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr unsigned kHardTimeoutSeconds = 90;
constexpr auto kWaitLimit = std::chrono::seconds(20);
constexpr const char* kSignKey = "k9Sign#07";
// The query's own marks and Chinese: the address must carry them escaped for the server to read
// the name back whole and find the sign right.
constexpr const char* kPlayerName = "玩家&a=1#x";
constexpr const char* kPassword = "Pass-Word-1";

class UserCentrePageWebKitTest : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (scripts/with-xvfb)";
        alarm(kHardTimeoutSeconds); // a hung engine ends the program instead of the whole run
        ClockTest::SetUp();
        env_ = std::make_unique<platform::testkit::TempAppEnvironment>(); // a new process again
        platform::Scheduler::main().attachToGLibMainLoop();
        platform::net::Backend::install(std::make_shared<platform::net::CurlBackend>());
        log_ = std::make_unique<platform::testkit::LogCapture>();

        servers::SdkServicesOptions options;
        options.databasePath = env_->root() + "/sdk.sqlite";
        options.passwordIterations = 1000;
        options.userCentreSignKey = kSignKey;
        options.log = [this](std::string_view line) {
            const std::lock_guard lock(serverLogMutex_);
            serverLog_.emplace_back(line);
        };
        std::string error;
        services_ = servers::SdkServices::install(server_, options, &error);
        ASSERT_TRUE(services_) << error;
        ASSERT_TRUE(servers::SdkSeed::apply(
            *services_,
            platform::Value(platform::Dictionary{
                {"accounts", platform::Array{platform::Value(platform::Dictionary{
                                 {"name", kPlayerName}, {"password", kPassword}, {"coins", "88"}})}}}),
            &error))
            << error;
        ASSERT_TRUE(server_.start());

        std::filesystem::copy(std::filesystem::path(GH_SOURCE_DIR) / "bundle/ZIDEZ.bundle",
                              std::filesystem::path(env_->bundlePath()) / "ZIDEZ.bundle",
                              std::filesystem::copy_options::recursive);
        env_->writeSettings({{"SdkServerBaseURL", server_.baseUrl()}, {"UserCentreSignKey", kSignKey}});
        env_->writeBundlePlist("PV.plist", platform::Dictionary{{"PORVEL_GAMEID", "778"},
                                                                {"PORVEL_APPID", "app-9"},
                                                                {"PORVEL_AGENT", "chan-1"},
                                                                {"PORVEL_APPKEY", "key"}});
        platform::WebKitRuntime::setDataFolder(env_->root());
        platform::WebKitEngine::install();
        SdkUserCentreClasses::registerClasses();

        ui_.setScreenSize({375, 667});
        game_ = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        platform::ViewController::setRootViewController(*game_, gameRoot_);
        gameRoot_->view()->setBackgroundColor(platform::Color::rgba(0.16, 0.42, 0.30, 1)); // the game
        game_->makeKeyAndVisible();
        button_ = std::dynamic_pointer_cast<DMNHelperBtn>(platform::ClassRegistry::shared().create(
            LoginOutCarrier::kHelperButtonClassName, platform::CreationMode::FromCode));
        ASSERT_TRUE(button_) << "the registry makes the user centre's button";
        game_->addSubview(button_);
    }
    void TearDown() override {
        if (!env_)
            return; // skipped
        button_.reset();
        game_.reset();
        gameRoot_.reset();                                             // with it the page and its engine
        runUntil([] { return false; }, std::chrono::milliseconds(50)); // let GTK settle
        server_.stop();
        services_.reset();
        log_.reset();
        ClockTest::TearDown();
        env_.reset();
        alarm(0);
    }

    // Runs the main loop until `done` holds or the limit has passed; answers `done()`. The
    // scheduler's items, the web engine and the network's replies all arrive through the loop.
    static bool runUntil(
        const std::function<bool()>& done,
        std::chrono::milliseconds limit = std::chrono::duration_cast<std::chrono::milliseconds>(kWaitLimit)) {
        bool late = false;
        const guint deadline = g_timeout_add(
            static_cast<guint>(limit.count()),
            [](gpointer flag) {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &late);
        while (!done() && !late)
            g_main_context_iteration(nullptr, TRUE);
        if (!late)
            g_source_remove(deadline);
        return done();
    }
    bool settled() const { return ui_.animationsInFlight().empty(); }

    // Signs in over HTTP and keeps the session as the sign-in screen does.
    void signIn() {
        std::shared_ptr<LoginResult> result;
        bool failed = false;
        PVLoginAPI::LonginWithUsername(
            std::string(kPlayerName), std::string(kPassword),
            [&](const std::shared_ptr<LoginResult>& r) { result = r; },
            [&](const ReplyText&, const ReplyText&) { failed = true; });
        ASSERT_TRUE(runUntil([&] { return result || failed; }));
        ASSERT_TRUE(result) << "signed in";
        auto store = ShareVale::sharedInstance();
        store->setUserName(result->userName());
        store->setSid(result->sid());
    }

    // ---- the player ----
    // A tap on the part of the floating button that shows (its centre may lie on the edge).
    void tapButton() {
        const platform::Rect frame = button_->frame();
        const platform::Rect screen = platform::Screen::main().bounds();
        const platform::Point at{std::min(frame.midX(), screen.width() - 2), frame.midY()};
        auto touch = ui_.touchDown(at);
        ui_.touchUp(touch, at);
    }
    std::shared_ptr<PVHelperVC> menu() const {
        return std::dynamic_pointer_cast<PVHelperVC>(gameRoot_->presentedViewController());
    }
    std::shared_ptr<PVUserHtmlVC> page() const {
        const auto nav = std::dynamic_pointer_cast<PVBaseNav>(gameRoot_->presentedViewController());
        if (!nav || nav->viewControllers().empty())
            return nullptr;
        return std::dynamic_pointer_cast<PVUserHtmlVC>(nav->viewControllers().front());
    }
    // The shown menu item with the tag.
    std::shared_ptr<platform::View> item(int tag) const {
        for (const auto& view :
             ui_.findAll([tag](const platform::View& v) { return v.tag() == tag; }, menu()->view()))
            if (platform::testkit::UiDriver::isShown(*view))
                return view;
        return nullptr;
    }
    // The bar's title as the player reads it.
    std::string barTitle() const {
        const auto label = std::dynamic_pointer_cast<platform::Label>(page()->navigationItem()->titleView());
        return label ? label->text() : "<no title>";
    }
    bool pageLoading() const { return page()->avi()->isAnimating(); }
    std::string pageText(const std::string& script) const {
        return page()->webView()->evaluateScript(script);
    }

    // The gallery draws a web view as an empty view: the page is painted into the picture from the
    // engine's own snapshot, at the view's place on the screen.
    void capturePageScreen(const std::string& name) {
        if (!platform::testkit::Gallery::capture(name))
            return; // the gallery is off
        const auto view = page()->webView();
        const auto engine = std::dynamic_pointer_cast<platform::WebKitEngine>(view->engine());
        ASSERT_TRUE(engine);
        struct Shot {
            cairo_surface_t* surface = nullptr;
            bool done = false;
        } shot;
        webkit_web_view_get_snapshot(
            WEBKIT_WEB_VIEW(engine->widget()), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE,
            nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* s = static_cast<Shot*>(data);
                s->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
                s->done = true;
            },
            &shot);
        ASSERT_TRUE(runUntil([&] { return shot.done; }));
        ASSERT_TRUE(shot.surface) << "no snapshot of the page";
        const std::string path = std::string(std::getenv(platform::testkit::Gallery::kFolderVariable)) + "/" +
                                 platform::testkit::Gallery::fileName(name);
        cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
        cairo_t* cr = cairo_create(picture);
        const platform::Point at = view->toScreen(view->bounds().origin);
        cairo_scale(cr, platform::testkit::Gallery::kScale, platform::testkit::Gallery::kScale);
        cairo_set_source_surface(cr, shot.surface, at.x, at.y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_rectangle(cr, at.x, at.y, view->bounds().width(), view->bounds().height());
        cairo_fill(cr);
        cairo_destroy(cr);
        const std::string written = path + ".part"; // the gallery never shows half a picture
        EXPECT_EQ(cairo_surface_write_to_png(picture, written.c_str()), CAIRO_STATUS_SUCCESS);
        std::filesystem::rename(written, path);
        cairo_surface_destroy(picture);
        cairo_surface_destroy(shot.surface);
    }

    std::vector<std::string> serverLog() {
        const std::lock_guard lock(serverLogMutex_);
        return serverLog_;
    }
    std::ptrdiff_t serverLogged(const std::string& text) {
        const auto lines = serverLog();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::unique_ptr<platform::testkit::TempAppEnvironment> env_;
    std::unique_ptr<platform::testkit::LogCapture> log_;
    servers::SdkServer server_;
    std::unique_ptr<servers::SdkServices> services_;
    std::mutex serverLogMutex_;
    std::vector<std::string> serverLog_;
    platform::testkit::UiDriver ui_;
    std::shared_ptr<platform::ViewController> gameRoot_ = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::Window> game_;
    std::shared_ptr<DMNHelperBtn> button_;
};

TEST_F(UserCentrePageWebKitTest, TheSignedPageLoadsForTheSignedInPlayerAndATamperedOrStaleAddressIsRefused) {
    signIn();

    // Tap, tap: the menu; its first item: the personal page.
    tapButton();
    ASSERT_TRUE(runUntil([&] { return button_->status() == DMNHelperBtn::Out && settled(); }));
    tapButton();
    ASSERT_TRUE(runUntil([&] { return menu() && settled(); })) << "the menu opens";
    ASSERT_TRUE(item(10));
    ui_.tap(item(10));
    ASSERT_TRUE(runUntil([&] { return page() && settled(); })) << "the page screen opens";
    ASSERT_TRUE(runUntil([&] { return !pageLoading(); })) << "the page finishes";

    // The server's own page for this player, not its refusal.
    EXPECT_EQ(barTitle(), "个人中心");
    EXPECT_EQ(pageText("document.title"), "个人中心");
    EXPECT_EQ(pageText("document.querySelector('.profile .name').firstChild.textContent"), kPlayerName)
        << "the server read the whole name back from the escaped query";
    EXPECT_EQ(serverLogged("refused"), 0) << ::testing::PrintToString(serverLog());
    const auto request = page()->webView()->request();
    ASSERT_TRUE(request);
    const std::string escapedName = "%E7%8E%A9%E5%AE%B6%26a%3D1%23x";
    ASSERT_NE(request->url.find("&username=" + escapedName + "&"), std::string::npos) << request->url;
    const platform::Rect area = page()->webView()->bounds();
    EXPECT_EQ(area.size, (platform::Size{375, 603})) << "below the bar";
    EXPECT_EQ(pageText("innerWidth + 'x' + innerHeight"), "375x603") << "the page fills its view";
    capturePageScreen("usercentre-webkit-page-0-user");

    // The same address with its sign or its name changed: the server's refusal, in the bar too.
    const std::string signedUrl = request->url;
    std::string otherSign = signedUrl;
    otherSign.back() = otherSign.back() == '0' ? '1' : '0';
    std::string cutName = signedUrl; // the name an unescaped address would have delivered
    cutName.replace(cutName.find(escapedName), escapedName.size(), "%E7%8E%A9%E5%AE%B6");
    for (const std::string& tampered : {otherSign, cutName}) {
        page()->loadUrlWithStr(tampered);
        ASSERT_TRUE(runUntil([&] { return !pageLoading(); })) << tampered;
        EXPECT_EQ(barTitle(), "验证失败") << tampered;
        EXPECT_EQ(pageText("document.title"), "验证失败") << tampered;
    }
    EXPECT_EQ(serverLogged("user-centre page /Appview/User/sdkuser refused: wrong sign"), 2);
    capturePageScreen("usercentre-webkit-page-0-refused");

    // Once the player has signed out, the rightly signed address no longer opens the page.
    PVLoginAPI::LonginOutSendToService();
    ASSERT_TRUE(runUntil([] { return ShareVale::sharedInstance()->userName() == ""; }));
    page()->loadUrlWithStr(signedUrl);
    ASSERT_TRUE(runUntil([&] { return !pageLoading(); }));
    EXPECT_EQ(barTitle(), "登录已失效");
    capturePageScreen("usercentre-webkit-page-0-signed-out");
    EXPECT_EQ(serverLogged("user-centre page /Appview/User/sdkuser refused: no live session"), 1);
    EXPECT_TRUE(log_->never(kSignKey));
}

} // namespace
