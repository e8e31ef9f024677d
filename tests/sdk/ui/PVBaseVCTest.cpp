// The base screen and navigation controller: the back item and popAction, the two title forms,
// hiding the bar and the back item, the return-key rule, ending editing on a background touch,
// and the rotation questions answered by the top screen.

#include "sdk/ui/PVBaseVC.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "sdk/ui/PVBaseNav.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Rect;
using platform::ViewController;

// The header of a PNG file of w x h pixels: all that image loading reads.
std::string pngHeader(unsigned w, unsigned h) {
    // The explicit lengths here and below keep the zero bytes, which would otherwise end the
    // string early.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((v >> shift) & 0xFF);
    png += std::string("\x08\x06\0\0\0", 5);
    return png;
}

// A screen that counts its own back actions instead of the base behaviour.
class OwnBackScreen : public PVBaseVC {
public:
    // Does not call the base, so neither the title view nor the back item is cleared and nothing
    // is popped or dismissed.
    void popAction() override { ++pops; }
    int pops = 0;
};

// A screen that locks rotation, as the payment centre does.
class PortraitScreen : public PVBaseVC {
public:
    // All three rotation answers are overridden together, so the test can check that the
    // navigation controller forwards each of them.
    bool shouldAutorotate() override { return false; }
    platform::Orientation preferredInterfaceOrientationForPresentation() override {
        return platform::Orientation::Portrait;
    }
    unsigned supportedInterfaceOrientations() override { return platform::OrientationMaskPortrait; }
};

// A game window with a host screen; SDK screens are presented from the host inside a PVBaseNav.
class PVBaseVCTest : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        env_ = std::make_unique<platform::testkit::TempAppEnvironment>();
        // Written before a screen is presented, because the back button takes its image from this
        // bundle path.
        env_->writeBundleFile("ZIDEZ.bundle/PV_nav_back.png", pngHeader(24, 24));
        window_ = std::make_shared<platform::Window>(Rect(0, 0, 375, 667));
        ViewController::setRootViewController(*window_, host_);
        window_->makeKeyAndVisible();
        ui_.advance(0.1);
    }
    void TearDown() override {
        // The window goes while the environment and the test clock are still in place; the base
        // fixture, set up first, is torn down last.
        window_.reset();
        env_.reset();
        ClockTest::TearDown();
    }

    // Presents without animation and then advances a little so that the screen has appeared: the
    // back item and the title label are there only from then on. The root given here is the sole
    // screen on the stack, which is the case where popAction dismisses instead of popping.
    std::shared_ptr<PVBaseNav> present(const std::shared_ptr<ViewController>& root) {
        auto nav = std::make_shared<PVBaseNav>(root);
        host_->presentViewController(nav, false);
        ui_.advance(0.1);
        return nav;
    }
    // Tells two states apart: null means that there is no left item or that it has no custom view,
    // while a hidden back item still yields a view, one without subviews.
    static std::shared_ptr<platform::View> backItemView(ViewController& screen) {
        auto item = screen.navigationItem()->leftBarButtonItem();
        return item ? item->customView() : nullptr;
    }
    // Null also when the back item has been hidden, since the empty view that replaces it holds no
    // button. Tests that tap the result need the item still in place.
    static std::shared_ptr<platform::Button> backButton(ViewController& screen) {
        auto container = backItemView(screen);
        if (!container || container->subviews().empty())
            return nullptr;
        return std::dynamic_pointer_cast<platform::Button>(container->subviews()[0]);
    }

    std::unique_ptr<platform::testkit::TempAppEnvironment> env_;
    platform::testkit::UiDriver ui_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<ViewController> host_ = std::make_shared<ViewController>();
};

TEST_F(PVBaseVCTest, TheBackItemIsAnImageButtonInAClearContainer) {
    auto screen = std::make_shared<PVBaseVC>();
    auto nav = present(screen);

    const auto container = backItemView(*screen);
    ASSERT_TRUE(container);
    // The container is wider than the button in it: the 30 x 25 button starts at its left edge, 2
    // down, and the rest of the 70 stays clear.
    EXPECT_EQ(container->frame(), Rect(15, 0, 70, 30));
    EXPECT_EQ(container->backgroundColor(), platform::Color::clear());
    const auto back = backButton(*screen);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frame(), Rect(0, 2, 30, 25));
    ASSERT_TRUE(back->image());
    EXPECT_EQ(back->image()->source(), env_->bundlePath() + "/ZIDEZ.bundle/PV_nav_back.png");
    EXPECT_EQ(nav->navigationBar()->barTintColor(), platform::Color::white());
}

// With nothing below it to pop to, the screen has the whole navigation controller dismissed. Its
// title view and back item are cleared first, at once on the tap, while the dismissal itself takes
// the transition's duration.
TEST_F(PVBaseVCTest, PopActionOnTheOnlyScreenDismissesTheNavigationController) {
    auto screen = std::make_shared<PVBaseVC>();
    auto nav = present(screen);
    screen->SetBarTitleViewWithTitle("支付中心", nullptr);
    // The title view enters the bar during layout; without this pass the tag lookup on the bar
    // would find nothing.
    ui_.layout();
    ASSERT_TRUE(nav->navigationBar()->viewWithTag(PVBaseVC::kBarTitleViewTag));

    ui_.tap(backButton(*screen));
    EXPECT_FALSE(nav->navigationBar()->viewWithTag(PVBaseVC::kBarTitleViewTag));
    const auto hidden = backItemView(*screen);
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->subviews().empty()); // the back item became an empty view
    ui_.advance(ViewController::kTransitionDuration);
    EXPECT_FALSE(host_->presentedViewController());
    // Dismissal leaves the stack as it was: the screen was not popped from its controller.
    EXPECT_EQ(nav->viewControllers().size(), 1U);
}

// With two screens on the stack the same action pops the top one, and the host goes on presenting
// the navigation controller.
TEST_F(PVBaseVCTest, PopActionOnADeeperScreenPopsOne) {
    auto root = std::make_shared<PVBaseVC>();
    auto nav = present(root);
    auto deeper = std::make_shared<PVBaseVC>();
    nav->pushViewController(deeper, false);
    ui_.advance(0.1);
    deeper->SetBarTitleViewWithTitle("忘记密码", nullptr);
    ui_.layout();

    ui_.tap(backButton(*deeper));
    // Checked before time advances: the title view has to leave the bar when the pop starts, not
    // when its transition ends.
    EXPECT_FALSE(nav->navigationBar()->viewWithTag(PVBaseVC::kBarTitleViewTag));
    ui_.advance(ViewController::kTransitionDuration);
    EXPECT_EQ(nav->viewControllers(), std::vector<std::shared_ptr<ViewController>>{root});
    EXPECT_EQ(host_->presentedViewController(), nav);
}

// The button reaches popAction through the override, so a subclass can replace what going back
// means without touching the back item.
TEST_F(PVBaseVCTest, TheBackItemSendsASubclassesOwnPopAction) {
    auto screen = std::make_shared<OwnBackScreen>();
    auto nav = present(screen);
    ui_.tap(backButton(*screen));
    EXPECT_EQ(screen->pops, 1);
    // A full transition is waited out, because a dismissal started by mistake would show only
    // after it.
    ui_.advance(ViewController::kTransitionDuration);
    EXPECT_EQ(host_->presentedViewController(), nav);
    EXPECT_TRUE(backButton(*screen)); // the override did not hide it
}

// The title label is created when the screen first appears. An earlier setTitle has no label to
// write to, and the text is not kept for later, so callers have to set the title again after the
// first appearance.
TEST_F(PVBaseVCTest, ATitleSetBeforeTheFirstAppearanceDoesNotShow) {
    auto screen = std::make_shared<PVBaseVC>();
    screen->setTitle("用户中心");
    EXPECT_FALSE(screen->titlelable());
    EXPECT_FALSE(screen->navigationItem()->titleView());
    EXPECT_EQ(screen->title(), "");

    auto nav = present(screen);
    // The label exists by now but is not yet the title view; the next setTitle both fills it and
    // installs it.
    EXPECT_FALSE(screen->navigationItem()->titleView());
    const auto label = screen->titlelable();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(label->frame(), Rect(0, 0, 95, 30));
    EXPECT_EQ(label->font(), platform::Font::boldSystem(20));
    EXPECT_EQ(label->textAlignment(), platform::TextAlignment::Center);
    EXPECT_FALSE(screen->automaticallyAdjustsScrollViewInsets());

    screen->setTitle("用户中心");
    EXPECT_EQ(screen->navigationItem()->titleView(), label);
    EXPECT_EQ(label->text(), "用户中心");
    EXPECT_EQ(screen->title(), ""); // the platform's own title stays unset
    ui_.layout();
    EXPECT_EQ(label->superview(), nav->navigationBar());
}

// The container is 120 x 30, so half of that, 60 and 15, is taken from the bar's middle; on a bar
// 375 wide its x is 127.5. Inside, the 20 x 20 icon is centred in height, (30 - 20) / 2 = 5, and
// the label starts 5 after it at 25 and fills the remaining 95.
TEST_F(PVBaseVCTest, ImageAndTitleViewIsCentredOnTheBar) {
    auto screen = std::make_shared<PVBaseVC>();
    auto nav = present(screen);
    auto icon = platform::Image::filled(platform::Color::red(), {20, 20});
    screen->SetBarTitleViewWithTitle("支付中心", icon);

    const auto container = screen->navigationItem()->titleView();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->tag(), PVBaseVC::kBarTitleViewTag);
    const Rect bar = nav->navigationBar()->frame();
    EXPECT_EQ(container->frame(), Rect(bar.width() / 2 - 60, bar.height() / 2 - 15, 120, 30));
    // The label is added before the icon, and the lookups by index below depend on that order.
    ASSERT_EQ(container->subviews().size(), 2U);
    const auto label = std::dynamic_pointer_cast<platform::Label>(container->subviews()[0]);
    const auto image = std::dynamic_pointer_cast<platform::ImageView>(container->subviews()[1]);
    ASSERT_TRUE(label && image);
    EXPECT_EQ(label->frame(), Rect(25, 0, 95, 30));
    EXPECT_EQ(label->text(), "支付中心");
    EXPECT_EQ(label->font(), platform::Font::boldSystem(20));
    EXPECT_EQ(image->frame(), Rect(0, 5, 20, 20));
    EXPECT_EQ(image->image(), icon);
}

TEST_F(PVBaseVCTest, HidingTheBarAndTheBackItem) {
    auto screen = std::make_shared<PVBaseVC>();
    auto nav = present(screen);
    screen->hiddenNavBar(true);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    screen->hiddenNavBar(false);
    EXPECT_FALSE(nav->isNavigationBarHidden());

    // Hiding puts an empty plain view in the item's place rather than clearing the item, so the
    // left item is still set afterwards.
    screen->hiddenLeftBtn();
    const auto empty = backItemView(*screen);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->subviews().empty());
    EXPECT_FALSE(empty->isKindOf<platform::Button>());

    // Outside a navigation controller the bar operations change nothing and popAction goes nowhere.
    auto alone = std::make_shared<PVBaseVC>();
    // Loads the view without presenting it, so the calls below run on a loaded screen that has no
    // navigation controller.
    alone->view();
    alone->hiddenNavBar(true);
    alone->popAction();
    ui_.advance(ViewController::kTransitionDuration);
    EXPECT_EQ(host_->presentedViewController(), nav);
}

TEST_F(PVBaseVCTest, ReturnKeyEndsEditingAndAPastedNewlineIsKept) {
    auto screen = std::make_shared<PVBaseVC>();
    present(screen);
    auto field = std::make_shared<platform::TextField>(Rect(20, 100, 200, 30));
    // The return-key rule lives in the screen and reaches the field only through its delegate.
    field->setDelegate(screen);
    screen->view()->addSubview(field);

    ui_.type(field, "ab");
    ASSERT_TRUE(field->isFirstResponder());
    // The key press ends editing and leaves no newline in the text. A newline within a longer
    // paste is not taken for the return key, so "c\nd" goes in whole.
    ui_.pressReturn(field);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_EQ(field->text(), "ab");

    ui_.paste(field, "c\nd");
    EXPECT_EQ(field->text(), "abc\nd");
}

TEST_F(PVBaseVCTest, ATouchOnTheBackgroundEndsEditingInEveryField) {
    auto screen = std::make_shared<PVBaseVC>();
    present(screen);
    auto first = std::make_shared<platform::TextField>(Rect(20, 100, 200, 30));
    screen->view()->addSubview(first);
    ui_.type(first, "x");
    ASSERT_TRUE(first->isFirstResponder());

    // The point lies outside the field, which spans x 20 to 220 and y 100 to 130, so the touch
    // lands on the screen's own view. No delegate is set on the field: this path works without
    // one.
    ui_.tapAt({300, 500});
    EXPECT_FALSE(first->isFirstResponder());
}

// The navigation controller is asked directly and never presented. Its answers change as soon as
// another screen is on top, so a locked screen further down the stack no longer counts.
TEST_F(PVBaseVCTest, RotationIsDecidedByTheTopScreen) {
    auto locked = std::make_shared<PortraitScreen>();
    auto nav = std::make_shared<PVBaseNav>(locked);
    EXPECT_FALSE(nav->shouldAutorotate());
    EXPECT_EQ(nav->supportedInterfaceOrientations(), platform::OrientationMaskPortrait);
    EXPECT_EQ(nav->preferredInterfaceOrientationForPresentation(), platform::Orientation::Portrait);

    auto plain = std::make_shared<PVBaseVC>();
    nav->pushViewController(plain, false);
    // A plain controller supplies the expected values, so the test does not fix the platform's
    // defaults; it shows only that the base screen adds no rotation rule of its own.
    auto defaults = std::make_shared<ViewController>();
    EXPECT_EQ(nav->shouldAutorotate(), defaults->shouldAutorotate());
    EXPECT_EQ(nav->supportedInterfaceOrientations(), defaults->supportedInterfaceOrientations());
    EXPECT_EQ(nav->preferredInterfaceOrientationForPresentation(),
              defaults->preferredInterfaceOrientationForPresentation());
}

} // namespace
