// The agreement and forgotten-password pages pushed over the sign-in host: their addresses, the
// bar with its title, the agreement's spinner, links, and going back.

#include "platform/scene/Storyboard.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/web/ScriptedWebEngine.h"
#include "sdk/account/PVForgetPasswordVC.h"
#include "sdk/account/PVShowHTMLVC.h"
#include "sdk/core/NSString+URLEncode.h"
#include "sdk/ui/PVBaseNav.h"
#include "sdk/ui/PVBaseVC.h"
#include "tests/sdk/account/SubScreensFixture.h"

#include <gtest/gtest.h>

namespace {

using platform::testkit::ControllerDriver;
using platform::testkit::Gallery;

// Stands in for the sign-in host: the root of the navigation controller, without a bar.
class HostScreen : public PVBaseVC {
public:
    // Hiding at each appearance rather than once at loading matters when a page is popped: the
    // page showed the bar, and the host has to take it away again.
    void viewWillAppear(bool animated) override {
        PVBaseVC::viewWillAppear(animated);
        hiddenNavBar(true);
    }
};

// Each test pushes a real storyboard page onto a real navigation controller, while the web engine
// under the page is scripted. Loads are therefore recorded, and they end only when the test calls
// finishLoad or failLoad.
class PagesFixture : public subscreens::SubScreensFixture {
protected:
    // The base goes first because the window used here belongs to it. Settling lets the host
    // finish appearing, so that a later push starts from a screen at rest.
    void SetUp() override {
        SubScreensFixture::SetUp();
        signInHost_ = std::make_shared<HostScreen>();
        nav_ = std::make_shared<PVBaseNav>(signInHost_);
        platform::ViewController::setRootViewController(*window_, nav_);
        ui_.settle();
    }
    // The controllers are released in the reverse order of their creation, and before the base
    // takes down what they were built on.
    void TearDown() override {
        nav_.reset();
        signInHost_.reset();
        SubScreensFixture::TearDown();
    }
    // Pushes the page as the panel's link does (the storyboard's push segue).
    template <class Page> std::shared_ptr<Page> open(const std::string& scene) {
        auto storyboard = platform::Storyboard::load("PVUserShow", URLEncode::getBundlePath());
        if (!storyboard)
            return nullptr;
        auto page = std::dynamic_pointer_cast<Page>(storyboard->instantiateViewController(scene));
        if (!page)
            return nullptr;
        nav_->pushViewController(page, true);
        // The push is animated. Waiting here means that tests see the page in its final state and
        // that a following pop does not run into an unfinished push.
        ControllerDriver::waitForTransitions();
        return page;
    }
    // Null when the page runs on any engine other than the scripted one.
    std::shared_ptr<platform::ScriptedWebEngine> engineOf(const platform::PageView& page) const {
        return std::dynamic_pointer_cast<platform::ScriptedWebEngine>(page.engine());
    }
    bool barShown() const { return !nav_->navigationBar()->isHidden(); }
    // The title view's text and the file of its image.
    std::pair<std::string, std::string> barTitle() const {
        // The title view is found by its tag. Without one the result is a pair of empty strings,
        // so a missing title fails the comparison rather than the lookup.
        auto titleView = nav_->navigationBar()->viewWithTag(PVBaseVC::kBarTitleViewTag);
        if (!titleView)
            return {};
        auto labels = ui_.findByClassName("Label", titleView);
        auto images = ui_.findByClassName("ImageView", titleView);
        auto image = images.empty() ? nullptr
                                    : std::dynamic_pointer_cast<platform::ImageView>(images.front())->image();
        return {labels.empty() ? "" : platform::testkit::UiDriver::textOf(*labels.front()),
                image ? image->source() : ""};
    }
    // Taps the left item of whichever page is on top. False means there was no page, no item or no
    // successful tap, so callers assert it before judging where the navigation went.
    bool tapBack() {
        auto page = nav_->topViewController();
        auto item = page ? page->navigationItem()->leftBarButtonItem() : nullptr;
        return item && ControllerDriver::tapBarItem(*nav_, *item);
    }
    // Null when the page has no view with the spinner's tag, which is what the forgotten-password
    // test expects.
    std::shared_ptr<platform::ActivityIndicator> spinner(platform::ViewController& page) const {
        return std::dynamic_pointer_cast<platform::ActivityIndicator>(
            page.view()->viewWithTag(PVShowHTMLVC::kSpinnerTag));
    }

    std::shared_ptr<HostScreen> signInHost_;
    std::shared_ptr<PVBaseNav> nav_;
};

TEST_F(PagesFixture, TheAgreementLoadsItsAddressUnderATitledBarWithARedSpinner) {
    // Checked before the push, so that the bar seen later is known to be the page's doing.
    ASSERT_FALSE(barShown());
    auto page = open<PVShowHTMLVC>("PVShowHTMLVC");
    ASSERT_TRUE(page);
    auto engine = engineOf(*page->WebView());
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->loads().size(), 1u);
    const platform::WebRequest& load = engine->loads()[0];
    EXPECT_EQ(load.url, subscreens::kApiRoot + "Agreement/xieyi");
    EXPECT_EQ(load.method, "GET");
    EXPECT_TRUE(load.headers.empty());
    EXPECT_EQ(load.timeout, platform::WebRequest::defaultTimeout);
    EXPECT_EQ(load.cachePolicy, platform::WebCachePolicy::UseProtocolPolicy);
    EXPECT_FALSE(page->WebView()->scrollView().bounces());

    EXPECT_TRUE(barShown());
    const auto [title, image] = barTitle();
    EXPECT_EQ(title, "用户协议");
    EXPECT_EQ(image, env_->bundlePath() + "/ZIDEZ.bundle/PV_User_Protocol.png");

    auto turning = spinner(*page);
    ASSERT_TRUE(turning);
    EXPECT_TRUE(turning->isAnimating());
    EXPECT_EQ(turning->color(), platform::Color::red());
    // On the 375 by 667 screen this is x = 187.5 - 50 = 137.5 and y = 333.5 - 80 = 253.5. The
    // spinner is centred across, but its middle lies at 303.5, which is 30 above the middle of the
    // screen.
    EXPECT_EQ(turning->frame(), platform::Rect(375 / 2.0 - 50, 667 / 2.0 - 80, 100, 100));
    Gallery::capture("account-agreement");
}

TEST_F(PagesFixture, TheAgreementSpinnerStopsWhenTheLoadEndsEitherWay) {
    // Both passes share one navigation controller, so each has to pop its page at the end for the
    // next to start from the host.
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        auto page = open<PVShowHTMLVC>("PVShowHTMLVC");
        ASSERT_TRUE(page);
        auto engine = engineOf(*page->WebView());
        if (fails)
            engine->failLoad(platform::Error(std::string(platform::urlLoading::domain),
                                             platform::urlLoading::notConnectedToInternet));
        else
            engine->finishLoad();
        ui_.settle();
        EXPECT_FALSE(spinner(*page)->isAnimating());
        // Stopping is not enough: the spinner must also be out of sight, as a still one would lie
        // over the text.
        EXPECT_FALSE(platform::testkit::UiDriver::isShown(*spinner(*page)));
        // Nothing is said about a failure.
        EXPECT_TRUE(ControllerDriver::presentedAlerts().empty());
        ASSERT_TRUE(tapBack());
        ControllerDriver::waitForTransitions();
    }
}

TEST_F(PagesFixture, ALinkInTheAgreementOpensInPlaceAndBackStillReturnsToTheSignInHost) {
    // The address gets its content before the page opens, because opening starts the load. The
    // second part lists the links that the scripted page offers to followLink.
    platform::ScriptedWebEngine::definePage(subscreens::kApiRoot + "Agreement/xieyi",
                                            {"用户协议", {"http://sdk.test/privacy"}});
    auto page = open<PVShowHTMLVC>("PVShowHTMLVC");
    ASSERT_TRUE(page);
    auto engine = engineOf(*page->WebView());
    engine->finishLoad();
    ASSERT_TRUE(engine->followLink("http://sdk.test/privacy"));
    engine->finishLoad();
    // The followed link became the engine's latest entry, so the page now has somewhere of its own
    // to go back to. That makes the next tap meaningful: the bar's back button has to leave the
    // page, not step back inside it.
    EXPECT_EQ(engine->history().back(), "http://sdk.test/privacy");

    ASSERT_TRUE(tapBack());
    // Popped with the animation: the host comes back once the transition has run.
    EXPECT_EQ(nav_->topViewController(), signInHost_);
    EXPECT_EQ(signInHost_->appearance(), platform::ViewController::Appearance::Appearing);
    // Advancing by exactly the transition's length takes the host from Appearing to Appeared, and
    // the bar is checked only then.
    ui_.advance(platform::ViewController::kTransitionDuration);
    EXPECT_EQ(signInHost_->appearance(), platform::ViewController::Appearance::Appeared);
    EXPECT_FALSE(barShown());
}

TEST_F(PagesFixture, TheForgottenPasswordPageLoadsTheWebRootPageAndGoesBackAtOnce) {
    auto page = open<PVForgetPasswordVC>("PVForgetPasswordVC");
    ASSERT_TRUE(page);
    auto engine = engineOf(*page->web());
    ASSERT_TRUE(engine);
    ASSERT_EQ(engine->loads().size(), 1u);
    // Written out in full, unlike the agreement's address, which is composed from kApiRoot.
    EXPECT_EQ(engine->loads()[0].url, "http://sdk.test/Appview/User/forgetpwd");
    EXPECT_EQ(engine->loads()[0].method, "GET");
    EXPECT_TRUE(engine->loads()[0].headers.empty());
    EXPECT_TRUE(barShown());
    const auto [title, image] = barTitle();
    EXPECT_EQ(title, "忘记密码");
    EXPECT_EQ(image, env_->bundlePath() + "/ZIDEZ.bundle/PV_ForgetPwd_Icon.png");
    // This page never gets the agreement's spinner, so the lookup by tag has to come back empty.
    EXPECT_FALSE(spinner(*page));
    Gallery::capture("account-forgetpassword");

    ASSERT_TRUE(tapBack());
    // Without the animation: the host is back on the next turn.
    ui_.settle();
    EXPECT_EQ(nav_->topViewController(), signInHost_);
    EXPECT_EQ(signInHost_->appearance(), platform::ViewController::Appearance::Appeared);
    EXPECT_FALSE(barShown());
}

} // namespace
