/*
 * Follows controllers through showing, pushing, popping, presenting and rotating.
 * RecordingController writes each appearance callback to a shared log, and log.take() hands over
 * the entries and empties it, so every comparison covers just the steps since the last one. The
 * will callbacks come within the call that starts a change, the did callbacks only once the
 * transition or the current turn is over, which is why the tests settle or advance the clock in
 * between.
 */
#include "ControllerFixture.h"

#include "platform/testkit/ui/ControllerDriver.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

using namespace platform;
using Calls = std::vector<std::string>;

TEST_F(UiFixture, AWindowShownWithARootSaysWillAppearAtOnceAndDidAppearAfterTheTurn) {
    // This test uses the plain UiFixture, so it brings its own log and window.
    CallLog log;
    auto window = std::make_shared<Window>(Screen::main().bounds());
    auto host = std::make_shared<RecordingController>("host", log);
    ViewController::setRootViewController(*window, host);
    EXPECT_TRUE(log.take().empty()); // a hidden window loads nothing

    window->setHidden(false);
    EXPECT_EQ(log.take(), (Calls{"host didLoad", "host willAppear"}));
    EXPECT_EQ(host->view()->superview(), window);
    // The responder chain runs from the view through its controller to the window.
    EXPECT_EQ(host->view()->nextResponder(), host);
    EXPECT_EQ(host->nextResponder(), window);
    ui.settle();
    EXPECT_EQ(log.take(), (Calls{"host didAppear"}));
    EXPECT_EQ(ViewController::rootViewController(*window), host);
}

TEST_F(ControllerFixture, PushAndPopSwapTheAppearanceOfTheTwoScreens) {
    auto host = make("host");
    auto nav = std::make_shared<NavigationController>(host);
    root->presentViewController(nav, false);
    ui.settle();
    // Drops what the presentation logged, so that the next comparison sees the push alone.
    log.take();

    auto page = make("page");
    nav->pushViewController(page, true);
    // The new page is loaded and told first, and only then the screen it covers.
    EXPECT_EQ(log.take(), (Calls{"page didLoad", "page willAppear", "host willDisappear"}));
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_EQ(page->navigationController(), nav);
    ui.advance(ViewController::kTransitionDuration);
    EXPECT_EQ(log.take(), (Calls{"page didAppear", "host didDisappear"}));
    // The covered screen stays on the stack, but its view leaves the window once the transition is
    // over.
    EXPECT_EQ(host->view()->superview(), nullptr);

    // The host hears will-appear again when the page is popped.
    EXPECT_EQ(nav->popViewController(false), page);
    // Without animation the page's view is taken out at once, yet the did callbacks still wait for
    // the turn to end.
    EXPECT_EQ(log.take(), (Calls{"host willAppear", "page willDisappear"}));
    EXPECT_EQ(page->view()->superview(), nullptr);
    ui.settle();
    EXPECT_EQ(log.take(), (Calls{"host didAppear", "page didDisappear"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The last controller of the stack cannot be popped: the call returns null.
    EXPECT_EQ(nav->popViewController(true), nullptr);
}

TEST_F(ControllerFixture, ChildControllersShareTheirParentsCallbacksWhileTheirViewsAreInside) {
    auto host = make("host");
    auto notice = make("notice");
    auto detached = make("detached");
    host->addChildViewController(notice);
    host->addChildViewController(detached);
    // Only this child's view goes into the host's view, and that decides which child hears the
    // callbacks.
    host->view()->addSubview(notice->view());
    detached->view(); // loaded, but not inside the host's view
    log.take();

    root->presentViewController(host, false);
    ui.settle();
    // The parent is told before its child, and the presenter last. The detached controller is a
    // child too, but does not appear in the list.
    EXPECT_EQ(log.take(), (Calls{"host willAppear", "notice willAppear", "root willDisappear",
                                 "host didAppear", "notice didAppear", "root didDisappear"}));

    notice->removeFromParentViewController();
    EXPECT_EQ(notice->parentViewController(), nullptr);
    // The detached controller is the one left.
    EXPECT_EQ(host->childViewControllers().size(), 1u);
}

TEST_F(ControllerFixture, TheBarShowsTheTopItemAndItsTitleViewIsFoundByTag) {
    auto host = make("host");
    auto nav = std::make_shared<NavigationController>(host);
    root->presentViewController(nav, false);
    ui.settle();

    auto bar = nav->navigationBar();
    // The bar starts 20 points down and is 44 high.
    EXPECT_EQ(bar->frame(), (Rect{0, 20, 375, 44}));
    auto titleView = std::make_shared<View>(Rect{0, 0, 120, 30});
    titleView->setTag(10001);
    host->navigationItem()->setTitleView(titleView);
    EXPECT_EQ(bar->viewWithTag(10001), titleView);
    // The bar centres the title view, whatever origin its frame had: 375 / 2 = 187.5 and 44 / 2 =
    // 22.
    EXPECT_EQ(titleView->center(), (Point{187.5, 22}));

    // Clearing the title view leaves nothing in the bar.
    host->navigationItem()->setTitleView(nullptr);
    EXPECT_EQ(bar->viewWithTag(10001), nullptr);

    auto page = make("page");
    page->setTitle("微信支付");
    nav->pushViewController(page, false);
    // The page has no title view, so the bar falls back to the controller's own title.
    EXPECT_EQ(bar->titleLabel()->text(), "微信支付");
    nav->setNavigationBarHidden(true);
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(ControllerFixture, ABarItemWithACustomViewKeepsItsFrameAndSendsItsAction) {
    // Within this test the name hides platform::Screen.
    struct Screen : RecordingController {
        using RecordingController::RecordingController;
        int pops = 0;
        void popAction() { ++pops; }
    };
    auto host = std::make_shared<Screen>("host", log);
    auto nav = std::make_shared<NavigationController>(host);
    root->presentViewController(nav, false);
    ui.settle();

    // Unlike a title view, a bar item's custom view is not moved by the bar, so the 15 points on
    // the left are kept.
    auto container = std::make_shared<View>(Rect{15, 0, 70, 30});
    auto back = std::make_shared<Button>(Rect{0, 2, 30, 25});
    back->addTarget(makeAction(std::static_pointer_cast<Screen>(host), "popAction", &Screen::popAction),
                    ControlEventTouchUpInside);
    container->addSubview(back);
    auto item = std::make_shared<BarButtonItem>(container);
    host->navigationItem()->setLeftBarButtonItem(item);

    EXPECT_EQ(container->frame(), (Rect{15, 0, 70, 30}));
    EXPECT_TRUE(container->isDescendantOf(*nav->navigationBar()));
    // The item has no action of its own; the tap has to find the button inside its custom view.
    EXPECT_TRUE(testkit::ControllerDriver::tapBarItem(*nav, *item));
    EXPECT_EQ(host->pops, 1);
}

TEST_F(ControllerFixture, RotationQuestionsGoToTheFrontFullScreenController) {
    // Refuses rotation twice over: it does not turn by itself and allows portrait only.
    struct Portrait : RecordingController {
        using RecordingController::RecordingController;
        bool shouldAutorotate() override { return false; }
        unsigned supportedInterfaceOrientations() override { return OrientationMaskPortrait; }
    };
    auto pay = std::make_shared<Portrait>("pay", log);
    root->presentViewController(pay, false);
    ui.settle();
    // The presented controller is asked, not root below it, and its refusal makes rotate() return
    // false.
    EXPECT_FALSE(ui.rotate(Orientation::LandscapeLeft));
    pay->dismissViewController(false);
    ui.settle();
    // With the portrait screen dismissed root answers again and lets the interface turn, which
    // leaves it in landscape for the next step.
    EXPECT_TRUE(ui.rotate(Orientation::LandscapeLeft));

    // Presenting a portrait-only screen turns the interface back.
    auto again = std::make_shared<Portrait>("again", log);
    root->presentViewController(again, false);
    // Checked without settling first: the turn back happens within the presentation call.
    EXPECT_EQ(Screen::main().orientation(), Orientation::Portrait);
}
