// The user-centre web pages: their addresses with the signed query, the spinner and the bar
// title, QQ links, going back through the history and closing.

#include "tests/sdk/usercentre/UserCentreFixture.h"

#include "platform/foundation/Url.h"
#include "platform/scene/Storyboard.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "sdk/core/NSString+URLEncode.h"

namespace usercentre {
namespace {

using platform::ScriptedWebEngine;

// Opens the web pages from the portrait menu and checks their addresses, bar titles, links and
// ways of closing. The scripted engine records each request and then waits: the test describes a
// page with definePage, ends the load with finishLoad or failLoad, and reads the result from the
// screen. page() and engine() follow whatever the game's root presents at that moment. tapBack(),
// tapClose() and barTitle() therefore need a page on screen, and the two taps leave the wait for a
// load or a transition to the caller.
class PVUserHtmlVCTest : public UserCentreFixture {
protected:
    // Opens the page of a portrait menu item and lets its presentation end.
    void openPage(int tag) {
        openMenu();
        ASSERT_TRUE(menu());
        tapItem(tag);
        ASSERT_TRUE(page());
    }
    std::shared_ptr<ScriptedWebEngine> engine() const {
        const auto p = page();
        const auto view = p ? p->webView() : nullptr;
        return view ? std::dynamic_pointer_cast<ScriptedWebEngine>(view->engine()) : nullptr;
    }
    bool tapBack() {
        return platform::testkit::ControllerDriver::tapBarItem(
            *pageNav(), *page()->navigationItem()->leftBarButtonItem());
    }
    bool tapClose() {
        return platform::testkit::ControllerDriver::tapBarItem(
            *pageNav(), *page()->navigationItem()->rightBarButtonItem());
    }
    // The bar's title as the player reads it.
    std::string barTitle() const {
        // The title is read from a label used as the title view; any other view gives the
        // placeholder, which equals none of the expected titles.
        const auto view = page()->navigationItem()->titleView();
        const auto label = std::dynamic_pointer_cast<platform::Label>(view);
        return label ? label->text() : "<no title>";
    }
    // The digest is taken over the name as it is, not its escaped form, with the sign key between
    // name and time. The time is kNow without its fraction: 1700000000.4 gives 1700000000.
    static std::string signFor(const std::string& name) {
        return URLEncode::md5String("username=" + name + "&appkey=" + kSignKey + "&logintime=1700000000");
    }
};

TEST_F(PVUserHtmlVCTest, EachStyleLoadsTheWebRootItsPathAndTheSignedQueryWithEscapedValues) {
    // A name with the query's own marks and Chinese: escaped in the address, signed as it is.
    const std::string name = "玩家&a=1#x";
    // Each Chinese character becomes its three UTF-8 bytes, so 玩 turns into %E7%8E%A9. The marks
    // &, = and # become %26, %3D and %23, while a, 1 and x stay.
    const std::string escaped = "%E7%8E%A9%E5%AE%B6%26a%3D1%23x";
    ShareVale::sharedInstance()->setUserName(name);
    struct Case {
        int tag;
        const char* path;
    };
    const Case cases[] = {{10, "/Appview/User/sdkuser"},
                          {11, "/Appview/Gift/sdkgift"},
                          {13, "/Appview/user/gg"},
                          {14, "/Appview/Kefu/kefu"},
                          {15, "/Appview/user/gl"}};
    for (const Case& c : cases) {
        openPage(c.tag);
        const auto e = engine();
        ASSERT_TRUE(e) << c.tag;
        ASSERT_EQ(e->loads().size(), 1U) << c.tag;
        const platform::WebRequest& request = e->loads().front();
        EXPECT_EQ(request.url, std::string("http://sdk.test") + c.path +
                                   "?gid=778&gameid=778&sid=sid-42&username=" + escaped +
                                   "&logintime=1700000000&sign=" + signFor(name));
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.cachePolicy, platform::WebCachePolicy::UseProtocolPolicy);
        EXPECT_EQ(request.timeout, platform::WebRequest::defaultTimeout);
        // What the server reads back.
        const auto url = platform::Url::parse(request.url);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->path(), c.path);
        const auto items = url->queryItems();
        // Six items show that the name stayed whole. Unescaped, its & would split off an extra
        // item and its # would end the query before logintime and sign. The name is at index 3,
        // after gid, gameid and sid.
        ASSERT_EQ(items.size(), 6U);
        EXPECT_EQ(items[3], (platform::QueryItem{"username", name}));
        EXPECT_FALSE(page()->webView()->scrollView().bounces());
        ASSERT_TRUE(tapClose());
        ui_.advance(platform::ViewController::kTransitionDuration);
    }
    // The key goes into the digest for every address above, and no captured log line may carry it.
    EXPECT_TRUE(log_->never(kSignKey));
}

TEST_F(PVUserHtmlVCTest, AStyleOutsideZeroToFourLoadsNothing) {
    // The menu items give styles 0 to 4, so the screen is built from its storyboard and presented
    // directly; 5 is the first value above that range.
    const auto storyboard = platform::Storyboard::load("PVUserShow", env_->bundlePath() + "/ZIDEZ.bundle");
    ASSERT_TRUE(storyboard);
    const auto screen =
        std::dynamic_pointer_cast<PVUserHtmlVC>(storyboard->instantiateViewController("PVUserHtmlVC"));
    ASSERT_TRUE(screen);
    screen->setHtmlStyle(5);
    gameRoot_->presentViewController(std::make_shared<PVBaseNav>(screen), false);
    ui_.advance(0.1);
    const auto view = screen->webView();
    ASSERT_TRUE(view);
    // Without a load there would be no finish to stop the spinner, so it must not be running
    // either.
    EXPECT_FALSE(view->request());
    EXPECT_FALSE(screen->avi()->isAnimating());
}

TEST_F(PVUserHtmlVCTest, TheSpinnerRunsWhileLoadingAndTheBarTakesEachFinishedPagesTitle) {
    openPage(10);
    const auto screen = page();
    const auto spinner = screen->avi();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->superview(), screen->view());
    // The spinner's centre is (187.5, 303.5): half of the 375-point width, and 30 points less than
    // half of the 667-point screen height.
    EXPECT_EQ(spinner->frame(), platform::Rect(137.5, 253.5, 100, 100));
    EXPECT_EQ(spinner->color(), platform::Color::red());
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(screen->view()->backgroundColor(), platform::Color::white());

    // The address holds a computed sign, so it is read back from the engine rather than written
    // out. The page is defined before finishLoad, which then brings its title to the bar.
    ScriptedWebEngine::definePage(engine()->loads().front().url, {"个人中心", {}});
    ASSERT_TRUE(engine()->finishLoad());
    settle();
    EXPECT_FALSE(spinner->isAnimating());
    EXPECT_EQ(barTitle(), "个人中心");
    capture("page-0-user");

    ScriptedWebEngine::definePage("http://sdk.test/Appview/User/bind", {"绑定手机", {}});
    ASSERT_TRUE(engine()->followLink("http://sdk.test/Appview/User/bind"));
    ASSERT_TRUE(engine()->finishLoad());
    EXPECT_EQ(barTitle(), "绑定手机") << "the last page that finished names the bar";

    ASSERT_TRUE(engine()->followLink("http://sdk.test/Appview/User/none"));
    ASSERT_TRUE(engine()->failLoad(
        platform::urlLoading::makeError(platform::urlLoading::cannotConnectToHost, "no server")));
    EXPECT_EQ(barTitle(), "绑定手机") << "a failure shows nothing";
    EXPECT_TRUE(page()) << "and the screen stays";
}

TEST_F(PVUserHtmlVCTest, EachPageHasItsFrame) {
    struct Case {
        int tag;
        const char* title;
        const char* picture;
    };
    // Style 0 is left out because the spinner test above already captures its page.
    const Case cases[] = {{11, "礼包中心", "page-1-gift"},
                          {13, "公告", "page-2-notice"},
                          {14, "联系客服", "page-3-service"},
                          {15, "游戏攻略", "page-4-guide"}};
    for (const Case& c : cases) {
        openPage(c.tag);
        ScriptedWebEngine::definePage(engine()->loads().front().url, {c.title, {}});
        ASSERT_TRUE(engine()->finishLoad());
        settle();
        EXPECT_EQ(barTitle(), c.title);
        // The bar: the back item on the left, the 40-point close item on the right.
        const auto close = page()->navigationItem()->rightBarButtonItem();
        ASSERT_TRUE(close);
        const auto closeButton = std::dynamic_pointer_cast<platform::Button>(close->customView());
        ASSERT_TRUE(closeButton);
        EXPECT_EQ(closeButton->frame().size, (platform::Size{40, 40}));
        ASSERT_TRUE(closeButton->backgroundImage());
        EXPECT_EQ(closeButton->backgroundImage()->source(),
                  env_->bundlePath() + "/ZIDEZ.bundle/por_cancel2@2x.png");
        EXPECT_TRUE(page()->navigationItem()->leftBarButtonItem());
        capture(c.picture);
        ASSERT_TRUE(tapClose());
        ui_.advance(platform::ViewController::kTransitionDuration);
    }
}

TEST_F(PVUserHtmlVCTest, QQLinksGoToThePlatformsUrlOpeningAndThePageGoesOn) {
    platform::Application::shared()->declareOpenableScheme("mqq"); // the QQ app is installed
    openPage(14);
    ScriptedWebEngine::definePage(engine()->loads().front().url, {"联系客服", {}});
    ASSERT_TRUE(engine()->finishLoad());

    // The QQ app's own address: handed to the platform; the page view may go on, and as no
    // engine shows that scheme, the load fails and the customer-service page stays.
    const std::string chat = "mqq://im/chat?chat_type=wpa&uin=800000";
    ASSERT_TRUE(engine()->followLink(chat)) << "the page view is allowed to go on";
    EXPECT_EQ(opened(), (std::vector<std::string>{chat}));
    ASSERT_TRUE(engine()->failLoad(
        platform::urlLoading::makeError(platform::urlLoading::unsupportedUrl, "unsupported URL")));
    EXPECT_EQ(engine()->currentPage()->title, "联系客服");
    EXPECT_EQ(barTitle(), "联系客服");

    // A page address that merely carries the mark inside a value is handed over too, and loads.
    const std::string jump = "http://sdk.test/jump?to=mqqapi://card/show_pslcard";
    // The scheme of this address is http, so the match cannot rest on the scheme alone.
    ASSERT_TRUE(engine()->followLink(jump));
    EXPECT_EQ(opened(), (std::vector<std::string>{chat, jump}));
    ScriptedWebEngine::definePage(jump, {"跳转", {}});
    ASSERT_TRUE(engine()->finishLoad());
    EXPECT_EQ(barTitle(), "跳转");

    // Other links are the page's own business.
    ASSERT_TRUE(engine()->followLink("http://sdk.test/Appview/Kefu/faq"));
    // The list keeps its earlier entries, so a count still at 2 means this third link was not
    // handed over.
    EXPECT_EQ(opened().size(), 2U);
}

TEST_F(PVUserHtmlVCTest, TheBackItemWalksBackThroughTheHistoryThenClosesAndShowsTheButton) {
    openPage(10);
    ASSERT_TRUE(engine()->finishLoad());
    ASSERT_TRUE(engine()->followLink("http://sdk.test/Appview/User/a"));
    ASSERT_TRUE(engine()->finishLoad());
    ASSERT_TRUE(engine()->followLink("http://sdk.test/Appview/User/b"));
    ASSERT_TRUE(engine()->finishLoad());
    // The three entries are the user page, then a, then b, with the newest at the back.
    ASSERT_EQ(engine()->history().size(), 3U);

    // Going back starts a load too, so finishLoad follows each tap; the history shrinks from 3 to
    // 2 to 1.
    ASSERT_TRUE(tapBack());
    ASSERT_TRUE(engine()->finishLoad());
    EXPECT_EQ(engine()->history().back(), "http://sdk.test/Appview/User/a");
    ASSERT_TRUE(tapBack());
    ASSERT_TRUE(engine()->finishLoad());
    EXPECT_EQ(engine()->history().size(), 1U);
    EXPECT_TRUE(page()) << "still up while the history lasted";
    EXPECT_FALSE(buttonShown());

    // Weak, so that the test does not hold the screen itself. The further second before the last
    // check lets animations that still hold views end.
    std::weak_ptr<PVUserHtmlVC> screen = page();
    // With a single entry left there is nothing to go back to, so this third tap closes the page,
    // and the wait is for the transition instead of a load.
    ASSERT_TRUE(tapBack());
    ui_.advance(platform::ViewController::kTransitionDuration);
    EXPECT_FALSE(page());
    EXPECT_TRUE(buttonShown());
    ui_.advance(1);
    EXPECT_TRUE(screen.expired()) << "released once closed";
}

TEST_F(PVUserHtmlVCTest, TheCloseItemClosesAtOnceWhateverTheHistory) {
    openPage(13);
    ASSERT_TRUE(engine()->finishLoad());
    // The second history entry is made on purpose: with it the back item would step to the first
    // page, while the close item must leave at once.
    ASSERT_TRUE(engine()->followLink("http://sdk.test/Appview/user/gg/2"));
    ASSERT_TRUE(engine()->finishLoad());
    ASSERT_TRUE(tapClose());
    ui_.advance(platform::ViewController::kTransitionDuration);
    EXPECT_FALSE(page());
    EXPECT_TRUE(buttonShown());
    // The button comes back still out, so a single tap reaches the menu. openMenu() relies on the
    // same status and adds a first tap when it is not Out.
    EXPECT_EQ(button_->status(), DMNHelperBtn::Out);
    tapButton(); // one tap reopens the menu
    ui_.advance(platform::ViewController::kTransitionDuration);
    EXPECT_TRUE(menu());
}

} // namespace
} // namespace usercentre
