/*
 * Covers the two views that the kit lays over a window: the progress overlay, which swallows
 * touches until it is hidden, and the error toast, which shows a message for a while. Time and
 * turns of the main queue move only through the fixture's ui object. The toast tests also vary the
 * system version and the main window, since both decide whether a toast appears at all.
 */
#include "../ui/UiFixture.h"

#include "platform/foundation/DeviceInfo.h"
#include "platform/kit/ErrorToast.h"
#include "platform/kit/ProgressOverlay.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace platform;

TEST_F(UiFixture, AProgressOverlayBlocksTouchesBeneathItUntilItIsHidden) {
    int taps = 0;
    auto button = std::make_shared<Button>(Rect{100, 100, 100, 40});
    button->addTarget(Action{button, button.get(), "tap", [&](Object&, Object*) { ++taps; }},
                      ControlEventTouchUpInside);
    game->addSubview(button);

    auto overlay = ProgressOverlay::show(game, true);
    overlay->setBackgroundColor(Color::white(0, 0.1));
    EXPECT_EQ(overlay->frame(), game->bounds());
    EXPECT_TRUE(overlay->spinner()->isAnimating());
    // The tap is aimed at the button but lands on the overlay, which covers the window's whole
    // bounds; the count stays 0.
    EXPECT_EQ(ui.tap(button), overlay);
    EXPECT_EQ(taps, 0);

    // The result tells whether there was an overlay to hide. With animation the view leaves its
    // parent only after the fade time.
    EXPECT_TRUE(ProgressOverlay::hideFor(game, true));
    EXPECT_EQ(overlay->superview(), game); // fading out
    ui.advance(ProgressOverlay::kFadeSeconds);
    EXPECT_EQ(overlay->superview(), nullptr);
    ui.tap(button);
    EXPECT_EQ(taps, 1);
    // A second call finds nothing to hide and says so, without an error.
    EXPECT_FALSE(ProgressOverlay::hideFor(game, true));
}

// Meets both conditions for a toast before each test: a system version of at least ten and a
// delegate whose window is the game's.
class ErrorToastTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        DeviceInfo::overrideSystemVersion("12");
        auto delegate = std::make_shared<ApplicationDelegate>();
        delegate->setWindow(game);
        Application::shared()->setDelegate(delegate);
    }
};

TEST_F(ErrorToastTest, AToastShowsOnTheMainWindowOnTheNextTurnAndReplacesTheOneThatIsUp) {
    ErrorToast::show("聚合游戏ID为空");
    // Still empty right after show, because the toast is put up on the next turn of the main
    // queue.
    EXPECT_EQ(ErrorToast::current(), nullptr);
    ui.settle();
    auto first = ErrorToast::current();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->superview(), game);
    EXPECT_EQ(first->label()->text(), "聚合游戏ID为空");

    // The text "(null)" is shown as it stands and not treated as a missing message.
    ErrorToast::show("(null)");
    ui.settle();
    auto second = ErrorToast::current();
    EXPECT_NE(second, first);
    // The first toast is taken down at once, without waiting for its own time to run out.
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(second->label()->text(), "(null)");

    // The toast stays current through its fade, so both times have to pass before it is gone.
    ui.advance(ErrorToast::kShowSeconds + ErrorToast::kFadeSeconds);
    EXPECT_EQ(ErrorToast::current(), nullptr);
}

TEST_F(ErrorToastTest, NothingShowsBelowVersionTenOrWithoutAMainWindow) {
    DeviceInfo::overrideSystemVersion("9.3");
    ErrorToast::show("a");
    ui.settle();
    EXPECT_EQ(ErrorToast::current(), nullptr);

    // Raises the version again, so that the missing window is the only thing left to keep the
    // toast away.
    DeviceInfo::overrideSystemVersion("10");
    Application::shared()->delegate()->setWindow(nullptr);
    ErrorToast::show("b");
    ui.settle();
    EXPECT_EQ(ErrorToast::current(), nullptr);
}

// The version the toast checks is the bundle's setting: a distribution without VERSION_ID, whose
// kernel release reads "6.8", still shows the toast; the setting alone decides.
TEST_F(UiFixture, TheErrorToastFollowsTheBundlesSystemVersionNotTheDistribution) {
    struct Case {
        const char* what;
        std::optional<std::string> setting;
        bool shows;
    };
    const std::vector<Case> cases = {
        {"no setting: the default", std::nullopt, true},
        {"setting 10.3", "10.3", true},
        {"setting 9.3", "9.3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::TempAppEnvironment app;
        platform::Dictionary settings;
        // Without a setting the key is left out entirely instead of being written empty, which is
        // what brings the default into play.
        if (c.setting)
            settings["SystemVersion"] = *c.setting;
        app.writeSettings(settings);
        ui.setScreenSize({375, 667});
        // Each round gets its own window and delegate, so a toast that is missing cannot be put
        // down to a missing window.
        auto window = std::make_shared<Window>(Screen::main().bounds());
        window->makeKeyAndVisible();
        auto delegate = std::make_shared<ApplicationDelegate>();
        delegate->setWindow(window);
        Application::shared()->setDelegate(delegate);
        DeviceInfo::overrideOsVersion("6.8.0-45-generic");

        ErrorToast::show("网络请求超时，请稍后重试！");
        ui.settle();
        // The last case expects no toast right after a round that showed one, so a toast must not
        // carry over between rounds.
        EXPECT_EQ(ErrorToast::current() != nullptr, c.shows);
    }
}
