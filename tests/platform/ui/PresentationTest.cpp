/*
 * Pins the order of appearance callbacks, the links between controllers and the moment a view
 * leaves the window, for presenting and dismissing. The animated tests start a transition, check
 * what happens at once, then advance the driver's clock by kTransitionDuration to check what
 * happens at its end. Unanimated calls are mostly finished with settle. Taking the log empties it,
 * so the checks depend on their order.
 */
#include "ControllerFixture.h"

#include "platform/testkit/LogCapture.h"
#include "platform/testkit/ui/ControllerDriver.h"
#include "platform/ui/View.h"

using namespace platform;
using platform::testkit::ControllerDriver;

using Calls = std::vector<std::string>;

TEST_F(ControllerFixture, FullScreenPresentationCoversThePresenterAndDismissalBringsItBack) {
    auto page = make("page");
    int completions = 0;
    root->presentViewController(page, true, [&] { ++completions; });

    // All of this happens inside the present call, before any time passes: the page's view is
    // loaded only now, and the newcomer hears before the controller it covers.
    EXPECT_EQ(log.take(), (Calls{"page didLoad", "page willAppear", "root willDisappear"}));
    EXPECT_EQ(page->view()->window(), game);
    EXPECT_EQ(page->view()->frame(), game->bounds());
    // Stops just short of the end, to show that the did callbacks wait for the whole duration.
    ui.advance(ViewController::kTransitionDuration - 0.01);
    EXPECT_TRUE(log.take().empty());
    ui.advance(0.01);
    EXPECT_EQ(log.take(), (Calls{"page didAppear", "root didDisappear"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(root->presentedViewController(), page);
    EXPECT_EQ(page->presentingViewController(), root);

    page->dismissViewController(true, [&] { ++completions; });
    EXPECT_EQ(log.take(), (Calls{"page willDisappear", "root willAppear"}));
    // The view stays in the window until the transition ends.
    EXPECT_EQ(page->view()->window(), game);
    ui.advance(ViewController::kTransitionDuration);
    EXPECT_EQ(log.take(), (Calls{"page didDisappear", "root didAppear"}));
    EXPECT_EQ(page->view()->window(), nullptr);
    EXPECT_EQ(completions, 2);
}

TEST_F(ControllerFixture, CustomStyleLeavesThePresenterAlone) {
    auto menu = make("menu");
    menu->setModalPresentationStyle(PresentationStyle::Custom);
    root->presentViewController(menu, true);
    ui.advance(ViewController::kTransitionDuration);
    menu->dismissViewController(true);
    ui.advance(ViewController::kTransitionDuration);
    // With the custom style root hears nothing in either direction, so its state must still be
    // Appeared.
    EXPECT_EQ(log.take(), (Calls{"menu didLoad", "menu willAppear", "menu didAppear", "menu willDisappear",
                                 "menu didDisappear"}));
    EXPECT_EQ(root->appearance(), ViewController::Appearance::Appeared);
}

TEST_F(ControllerFixture, ASecondPresentationIsRefusedWithALogLine) {
    testkit::LogCapture captured;
    auto first = make("first");
    auto second = make("second");
    bool secondDone = false;
    root->presentViewController(first, false);
    // root already has first above it, so this call changes nothing: second's view is not even
    // loaded, and its completion has not run after a further second.
    root->presentViewController(second, false, [&] { secondDone = true; });
    ui.advance(1);

    EXPECT_TRUE(captured.contains("refused to present"));
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_FALSE(second->isViewLoaded());
    EXPECT_FALSE(secondDone);
}

TEST_F(ControllerFixture, ScreensInsideANavigationControllerPresentFromIt) {
    auto host = make("host");
    auto nav = std::make_shared<NavigationController>(host);
    root->presentViewController(nav, false);
    ui.settle();
    auto alertLike = make("chooser");
    host->presentViewController(alertLike, false);
    ui.settle();

    // host is inside nav, so nav becomes the presenter. host still reports the chooser as
    // presented, but the chooser's way back leads to nav, and the chain lists nav rather than
    // host.
    EXPECT_EQ(nav->presentedViewController(), alertLike);
    EXPECT_EQ(host->presentedViewController(), alertLike);
    EXPECT_EQ(alertLike->presentingViewController(), nav);
    EXPECT_EQ(ControllerDriver::presentedChain(*game),
              (std::vector<std::shared_ptr<ViewController>>{root, nav, alertLike}));
}

TEST_F(ControllerFixture, DismissingFromAPushedPageClosesTheWholePresentedStack) {
    auto centre = make("centre");
    auto nav = std::make_shared<NavigationController>(centre);
    root->presentViewController(nav, false);
    ui.settle();
    auto page = make("page");
    nav->pushViewController(page, false);
    auto notice = make("notice");
    notice->setModalPresentationStyle(PresentationStyle::Custom);
    nav->presentViewController(notice, false);
    ui.settle();
    log.take();

    // The stack presents the notice: dismissing from the page takes the notice only.
    page->dismissViewController(false);
    ui.settle();
    EXPECT_EQ(log.take(), (Calls{"notice willDisappear", "notice didDisappear"}));
    EXPECT_EQ(root->presentedViewController(), nav);

    bool done = false;
    // With the notice gone nav presents nothing, so the same call now goes one level down and
    // takes the whole of nav off root. The links are cut at once, while the view stays for the
    // transition.
    page->dismissViewController(true, [&] { done = true; });
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(nav->presentingViewController(), nullptr);
    EXPECT_EQ(nav->view()->window(), game); // until the transition ends
    ui.advance(ViewController::kTransitionDuration);

    EXPECT_TRUE(done);
    EXPECT_EQ(nav->view()->window(), nullptr);
    // The callbacks reach page, the top of the stack; centre lies under it and hears nothing.
    EXPECT_EQ(log.take(),
              (Calls{"page willDisappear", "root willAppear", "page didDisappear", "root didAppear"}));

    // The stack is gone: popping it or dismissing it again is harmless.
    EXPECT_EQ(nav->popViewController(false), page);
    bool again = false;
    nav->dismissViewController(true, [&] { again = true; });
    ui.advance(1);
    // Nothing is left to dismiss, yet the completion still runs, so a caller that waits for it is
    // not stuck.
    EXPECT_TRUE(again);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(ControllerFixture, DismissingOnThePresenterTakesEveryLevelAboveIt) {
    auto first = make("first");
    auto second = make("second");
    root->presentViewController(first, false);
    ui.settle();
    first->presentViewController(second, false);
    ui.settle();
    log.take();

    // root has a chain above it, so both levels go in one transition. Only second, which was
    // showing, and root, which shows again, get callbacks.
    root->dismissViewController(false);
    ui.settle();
    // The first level was covered already: it hears nothing more.
    EXPECT_EQ(log.take(),
              (Calls{"second willDisappear", "root willAppear", "second didDisappear", "root didAppear"}));
    EXPECT_EQ(first->view()->window(), nullptr);
    EXPECT_EQ(second->view()->window(), nullptr);
    EXPECT_EQ(first->presentedViewController(), nullptr);
}

TEST_F(ControllerFixture, ThePresenterMayPresentAgainRightAfterADismissalStarted) {
    auto menu = make("menu");
    menu->setModalPresentationStyle(PresentationStyle::Custom);
    root->presentViewController(menu, false);
    ui.settle();

    // The menu is dismissed (animated) and, in the same call, a page is presented from the root of
    // the window that still holds the menu's view.
    menu->dismissViewController(true);
    auto window = menu->view()->window();
    // The window is dereferenced below, so the test has to stop here if it is null.
    ASSERT_EQ(window, game);
    auto page = std::make_shared<NavigationController>(make("page"));
    ViewController::rootViewController(*window)->presentViewController(page, true);

    // The dismissal frees root's presented slot as soon as it starts; otherwise this presentation
    // would be refused like any second one, as the menu's view is still in the window.
    EXPECT_EQ(root->presentedViewController(), page);
    ui.advance(ViewController::kTransitionDuration);
    EXPECT_EQ(menu->view()->window(), nullptr);
    EXPECT_EQ(page->view()->window(), game);
    EXPECT_EQ(ControllerDriver::topController(*game)->viewIfLoaded()->window(), game);
}

TEST_F(ControllerFixture, PresentingFromAControllerOutsideAnyWindowIsRefused) {
    testkit::LogCapture captured;
    auto loose = make("loose");
    auto page = make("page");
    loose->presentViewController(page, false);
    EXPECT_TRUE(captured.contains("is not in a window"));
    EXPECT_EQ(loose->presentedViewController(), nullptr);
}
