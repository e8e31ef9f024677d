// The payment web page: the request it loads, finishing when the application becomes active
// again or the player goes back, a page that fails to load, and its release.

#include "tests/sdk/payment/PaymentFixture.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "sdk/ui/PVBaseNav.h"

namespace paymenttest {
namespace {

// Each test shows a page above a plain root controller and then drives it from outside: through
// the scripted engine, the application's life-cycle event or the bar item. The fixture counts
// finishes and holds the page only weakly, so that the release of the page can be observed.
class PVWebPayVCTest : public PaymentFixture {
public:
    // Pushes a page with the address on a stack presented over the game.
    std::shared_ptr<PVWebPayVC> show(const std::string& url, bool withCallback = true) {
        auto page = std::make_shared<PVWebPayVC>();
        page->setUrl(url);
        if (withCallback)
            page->setWebViewCallBack([this](PVWebPayVC& finished) {
                // A count, not a flag, because one page may finish several times. The page passed
                // to the callback must be the one that show() made.
                ++finishes_;
                EXPECT_EQ(&finished, page_.lock().get());
            });
        // A strong reference here would keep the page alive after it is popped, and the release
        // test could not pass.
        page_ = page;
        nav_ = std::make_shared<PVBaseNav>(std::make_shared<PVBaseVC>());
        game_->presentViewController(nav_, false);
        // The stack is presented without animation and needs only a moment. The push below is
        // animated, so the clock then moves by a whole transition before the page is used.
        ui_.advance(0.1);
        nav_->pushViewController(page, true);
        ui_.advance(platform::ViewController::kTransitionDuration);
        return page;
    }
    static std::shared_ptr<platform::ScriptedWebEngine> engineOf(PVWebPayVC& page) {
        // The result is null if the web view runs on an engine of another kind, so the first test
        // asserts it before use.
        return std::dynamic_pointer_cast<platform::ScriptedWebEngine>(page.webView()->engine());
    }
    void becomeActive() {
        // This stands for the player coming back from another app. The page has to hear it by
        // itself, since nothing here calls the page directly.
        platform::Application::shared()->deliver(platform::Application::LifeCycleEvent::DidBecomeActive);
        settle();
    }

    std::shared_ptr<PVBaseNav> nav_;
    std::weak_ptr<PVWebPayVC> page_;
    int finishes_ = 0;
};

TEST_F(PVWebPayVCTest, ThePageLoadsAGetWithTheServersRefererAndASixtySecondTimeOut) {
    const auto page = show("http://pay.test/wx/1?redirect_url=http%3A%2F%2Fgame.test&name=支付 测试");
    const auto engine = engineOf(*page);
    ASSERT_TRUE(engine);
    // Exactly one load, so showing the page must not request the address twice; a payment address
    // may not bear a second request.
    ASSERT_EQ(engine->loads().size(), 1U);
    const platform::WebRequest& request = engine->loads()[0];
    // Escapes already in the address stay; spaces and other characters are escaped in UTF-8.
    EXPECT_EQ(request.url,
              "http://pay.test/wx/"
              "1?redirect_url=http%3A%2F%2Fgame.test&name=%E6%94%AF%E4%BB%98%20%E6%B5%8B%E8%AF%95");
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.header("Referer"), "sdk.test://");
    EXPECT_EQ(request.timeout, 60);
    EXPECT_EQ(request.cachePolicy, platform::WebCachePolicy::UseProtocolPolicy);

    EXPECT_EQ(page->webView()->frame(), page->view()->bounds());
    EXPECT_EQ(page->webView()->backgroundColor(), platform::Color::white());
    EXPECT_EQ(page->webView()->delegate(), page);
    EXPECT_EQ(page->view()->backgroundColor(), platform::Color::white());
    // On a view of 375 by 667 the indicator's frame starts at 137.5, 253.5. It is centred across,
    // and its middle at 303.5 lies 30 points above the middle of the view at 333.5.
    EXPECT_EQ(page->avi()->frame(), platform::Rect(375.0 / 2 - 50, 667.0 / 2 - 80, 100, 100));
    EXPECT_EQ(page->avi()->color(), platform::Color::red());
    EXPECT_EQ(page->avi()->superview(), page->view());
    EXPECT_TRUE(page->avi()->isAnimating());

    engine->finishLoad();
    settle();
    EXPECT_TRUE(log_->contains("开始加载"));
    // The finished load stops the indicator but does not finish the payment, so the count stays at
    // zero.
    EXPECT_FALSE(page->avi()->isAnimating());
    EXPECT_EQ(finishes_, 0);
}

TEST_F(PVWebPayVCTest, EveryReturnToTheAppAndTheBackItemFinishThePayment) {
    const auto page = show("http://pay.test/wx/2");
    becomeActive();
    EXPECT_EQ(finishes_, 1);
    becomeActive();
    // The page does not stop listening after the first finish; a callback that must act once has
    // to close the page or guard itself.
    EXPECT_EQ(finishes_, 2);
    // Back before the page has loaded still finishes; the page itself stays (the callback decides).
    ASSERT_TRUE(
        platform::testkit::ControllerDriver::tapBarItem(*nav_, *page->navigationItem()->leftBarButtonItem()));
    EXPECT_EQ(finishes_, 3);
    // The page reports the tap but does not pop itself, so the owner's callback is responsible for
    // removing it.
    EXPECT_EQ(nav_->topViewController(), page);
    EXPECT_TRUE(log_->contains("监听到取消按钮点击"));
}

TEST_F(PVWebPayVCTest, APageWithoutACallbackOnlyLogs) {
    const auto page = show("http://pay.test/wx/3", false);
    becomeActive();
    page->popAction();
    std::size_t finishLines = 0;
    for (const auto& line : log_->lines())
        finishLines += line.find("监听到取消按钮点击") != std::string::npos ? 1 : 0;
    // One line comes from becoming active and one from popAction. Both paths log and then have to
    // cope with an empty callback.
    EXPECT_EQ(finishLines, 2U);
    EXPECT_EQ(nav_->topViewController(), page);
}

TEST_F(PVWebPayVCTest, AFailedLoadIsOnlyLogged) {
    const auto page = show("http://pay.test/wx/4");
    engineOf(*page)->failLoad(
        platform::urlLoading::makeError(platform::urlLoading::notConnectedToInternet, "offline"));
    settle();
    EXPECT_TRUE(log_->contains("加载失败"));
    // The indicator goes on turning after a failure, and the failure is not passed to the
    // callback, so leaving the page is what ends it.
    EXPECT_TRUE(page->avi()->isAnimating());
    EXPECT_EQ(finishes_, 0);
}

TEST_F(PVWebPayVCTest, AReleasedPageNoLongerListens) {
    // The returned pointer is dropped on purpose, which leaves the navigation stack as the page's
    // owner.
    show("http://pay.test/wx/5");
    nav_->popViewController(false);
    ui_.advance(0.1);
    // If the page were still alive, for instance held by its own callback or by its observer, the
    // check after becomeActive() would no longer be about a released page.
    ASSERT_TRUE(page_.expired());
    EXPECT_TRUE(log_->contains("web销毁了"));
    becomeActive();
    EXPECT_EQ(finishes_, 0);
}

} // namespace
} // namespace paymenttest
