/*
 * Checks who decides whether the interface turns and what turns with it. The first test puts a
 * plain WindowRoot in the window; the others use view controllers and go through present and
 * dismiss, which can turn the interface by themselves. The result is read from the one
 * Screen::main(), which rotations and presentations both change, so each test depends on the order
 * of its turns.
 */
#include "UiFixture.h"

#include "platform/ui/ViewController.h"

using namespace platform;

namespace {

// The answers are public fields, so a test can change them between two rotations.
class GameRoot : public WindowRoot {
public:
    std::shared_ptr<View> rootView() override {
        // Created once and kept: the test reads the view field directly and must see the same view
        // the window uses. It is null until rootView is first called.
        if (!view)
            view = std::make_shared<View>();
        return view;
    }
    bool shouldAutorotate() override { return rotates; }
    unsigned supportedOrientations() override { return supported; }
    void sizeWillChange(Size size) override { sizes.push_back(size); }

    std::shared_ptr<View> view;
    bool rotates = true;
    unsigned supported = OrientationMaskAllButUpsideDown;
    std::vector<Size> sizes;
};

} // namespace

TEST_F(UiFixture, TheFrontFullScreenRootDecidesRotation) {
    auto root = std::make_shared<GameRoot>();
    game->setRoot(root);
    auto webView = std::make_shared<View>(Screen::main().bounds());
    auto button = std::make_shared<View>(Rect{345, 100, 60, 60});
    game->addSubview(webView);
    game->addSubview(button);

    root->supported = OrientationMaskPortrait; // a payment page: portrait only
    EXPECT_FALSE(ui.rotate(Orientation::LandscapeRight));
    EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 375, 667}));
    root->supported = OrientationMaskAllButUpsideDown;
    // The orientation is supported here, so the refusal comes from shouldAutorotate alone; a turn
    // needs both answers.
    root->rotates = false;
    EXPECT_FALSE(ui.rotate(Orientation::LandscapeRight));

    root->rotates = true;
    EXPECT_TRUE(ui.rotate(Orientation::LandscapeRight));
    EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 667, 375}));
    EXPECT_EQ(Screen::main().orientation(), Orientation::LandscapeRight);
    EXPECT_EQ(static_cast<int>(Screen::main().orientation()), 3);
    EXPECT_EQ(game->frame(), (Rect{0, 0, 667, 375}));
    // The web view was created with the screen's bounds and follows them to the new size.
    EXPECT_EQ(webView->frame(), (Rect{0, 0, 667, 375}));
    EXPECT_EQ(root->view->frame(), (Rect{0, 0, 667, 375}));
    EXPECT_EQ(button->frame(), (Rect{345, 100, 60, 60})); // the floating button does not move
    // One entry only: the two refused turns must not announce a size.
    EXPECT_EQ(root->sizes, std::vector<Size>{(Size{667, 375})});

    // A window in front that does not fill the screen does not decide.
    auto popup = std::make_shared<Window>(Rect{10, 10, 100, 100});
    popup->setHidden(false);
    // The popup is in front but covers just 100 by 100 points, so the full-screen root is still
    // asked, and it agrees.
    EXPECT_TRUE(ui.rotate(Orientation::Portrait));
    EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 375, 667}));
}

// ---- presentation turns the interface ---------------------------------------------------------

namespace {

// A screen with chosen rotation answers; it writes down the sizes it is told about.
class Oriented : public ViewController {
public:
    Oriented(bool rotates, unsigned supported, Orientation preferred)
        : rotates_(rotates), supported_(supported), preferred_(preferred) {}
    bool shouldAutorotate() override { return rotates_; }
    unsigned supportedInterfaceOrientations() override { return supported_; }
    Orientation preferredInterfaceOrientationForPresentation() override { return preferred_; }
    void viewWillTransitionToSize(Size size) override { sizes.push_back(size); }

    std::vector<Size> sizes;

private:
    bool rotates_;
    unsigned supported_;
    Orientation preferred_;
};

class PresentationRotation : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // This root turns freely, except upside down, so a turn forced by a presentation comes
        // from the presented screen's answers.
        game_ = std::make_shared<Oriented>(true, OrientationMaskAllButUpsideDown, Orientation::Portrait);
        ViewController::setRootViewController(*game, game_);
        ui.settle();
    }
    Orientation now() const { return Screen::main().orientation(); }

    std::shared_ptr<Oriented> game_;
};

const Rect kPortrait{0, 0, 375, 667};
const Rect kLandscape{0, 0, 667, 375};

} // namespace

TEST_F(PresentationRotation, APortraitOnlyScreenOverALandscapeGameShowsInPortraitUntilDismissed) {
    ASSERT_TRUE(ui.rotate(Orientation::LandscapeRight));
    auto pay = std::make_shared<Oriented>(false, OrientationMaskPortrait, Orientation::Portrait);
    game_->presentViewController(pay, true);

    // The turn happens inside the present call, before the transition has run, so the new screen
    // has its portrait frame from the start.
    EXPECT_EQ(now(), Orientation::Portrait);
    EXPECT_EQ(Screen::main().bounds(), kPortrait);
    EXPECT_EQ(game->frame(), kPortrait);
    EXPECT_EQ(pay->view()->frame(), kPortrait);
    EXPECT_EQ(game_->view()->frame(), kPortrait);
    EXPECT_EQ(pay->sizes, std::vector<Size>{kPortrait.size});
    ui.advance(ViewController::kTransitionDuration);
    EXPECT_FALSE(ui.rotate(Orientation::LandscapeRight)); // it refuses rotation while it shows

    pay->dismissViewController(true);
    EXPECT_EQ(now(), Orientation::LandscapeRight) << "turns back as the dismissal starts";
    EXPECT_EQ(game->frame(), kLandscape);
    EXPECT_EQ(game_->view()->frame(), kLandscape);
    // Landscape from the rotation at the top, portrait when pay is shown, landscape again as it is
    // dismissed: the covered game hears every turn.
    EXPECT_EQ(game_->sizes, (std::vector<Size>{kLandscape.size, kPortrait.size, kLandscape.size}));
    ui.advance(ViewController::kTransitionDuration);
    EXPECT_EQ(now(), Orientation::LandscapeRight);
    EXPECT_TRUE(ui.rotate(Orientation::LandscapeLeft)); // the game rotates again
}

// What a presentation over a landscape game does, by the presented screen's answers and style.
TEST_F(PresentationRotation, WhichPresentationsTurnTheInterface) {
    struct Case {
        const char* what;
        bool rotates;
        unsigned supported;
        Orientation preferred;
        PresentationStyle style;
        Orientation shown;
    };
    // Of the styles listed, only FullScreen and PageSheet can turn the interface. Under them, a
    // screen that rotates keeps the current orientation if it supports it, and otherwise its
    // preferred one is used; a screen that refuses rotation gets its preferred one even if it
    // supports the current one. So the first row turns to portrait, and the third, which differs
    // only in rotating, stays in landscape.
    const std::vector<Case> cases = {
        {"refuses rotation, prefers portrait, supports every orientation (the payment centre)", false,
         OrientationMaskAllButUpsideDown, Orientation::Portrait, PresentationStyle::FullScreen,
         Orientation::Portrait},
        {"supports portrait only but rotates", true, OrientationMaskPortrait, Orientation::Portrait,
         PresentationStyle::FullScreen, Orientation::Portrait},
        {"the platform's defaults: stays as it is", true, OrientationMaskAllButUpsideDown,
         Orientation::Portrait, PresentationStyle::FullScreen, Orientation::LandscapeRight},
        {"refuses rotation and prefers the current orientation", false, OrientationMaskAll,
         Orientation::LandscapeRight, PresentationStyle::FullScreen, Orientation::LandscapeRight},
        {"portrait only, but in the custom style over the game", false, OrientationMaskPortrait,
         Orientation::Portrait, PresentationStyle::Custom, Orientation::LandscapeRight},
        {"portrait only, over the full screen without covering", false, OrientationMaskPortrait,
         Orientation::Portrait, PresentationStyle::OverFullScreen, Orientation::LandscapeRight},
        {"portrait only, as a page sheet", false, OrientationMaskPortrait, Orientation::Portrait,
         PresentationStyle::PageSheet, Orientation::Portrait},
    };
    ASSERT_TRUE(ui.rotate(Orientation::LandscapeRight));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = std::make_shared<Oriented>(c.rotates, c.supported, c.preferred);
        screen->setModalPresentationStyle(c.style);
        game_->presentViewController(screen, false);
        ui.settle();
        EXPECT_EQ(now(), c.shown);
        screen->dismissViewController(false);
        ui.settle();
        // Each case must end in landscape, as the next one starts from there.
        EXPECT_EQ(now(), Orientation::LandscapeRight);
    }
}

TEST_F(PresentationRotation, NestedPresentationsTurnBackStepByStep) {
    auto pay = std::make_shared<Oriented>(false, OrientationMaskPortrait, Orientation::Portrait);
    // Prefers the other landscape side than the one the game is in, so the checks can tell video's
    // turn from the game's own orientation.
    auto video = std::make_shared<Oriented>(true, OrientationMaskLandscape, Orientation::LandscapeLeft);
    ASSERT_TRUE(ui.rotate(Orientation::LandscapeRight));
    game_->presentViewController(pay, false);
    ui.settle();
    pay->presentViewController(video, false);
    ui.settle();
    EXPECT_EQ(now(), Orientation::LandscapeLeft);

    video->dismissViewController(false);
    // One level down is pay's portrait, not the game's landscape.
    EXPECT_EQ(now(), Orientation::Portrait);
    pay->presentViewController(video, false);
    ui.settle();
    // Dismissing from the game takes both and goes back to where the first one found it.
    game_->dismissViewController(false);
    // pay was shown over LandscapeRight, so that is restored, not the portrait in which video was
    // shown.
    EXPECT_EQ(now(), Orientation::LandscapeRight);
}

TEST_F(PresentationRotation, ARotationWhileThePresentedScreenShowsIsKeptOnDismissal) {
    auto video = std::make_shared<Oriented>(true, OrientationMaskLandscape, Orientation::LandscapeRight);
    game_->presentViewController(video, false);
    ui.settle();
    // The game was in portrait, which video does not support, so video's preferred side is used.
    EXPECT_EQ(now(), Orientation::LandscapeRight);
    ASSERT_TRUE(ui.rotate(Orientation::LandscapeLeft)); // the user turned the device

    video->dismissViewController(false);
    EXPECT_EQ(now(), Orientation::LandscapeLeft) << "the game supports the orientation the user chose";

    // A game that does not support what the user chose meanwhile goes to its preferred one.
    auto portraitGame = std::make_shared<Oriented>(true, OrientationMaskPortrait, Orientation::Portrait);
    ViewController::setRootViewController(*game, portraitGame);
    ui.settle();
    // Setting a root does not turn the interface by itself, even when the root supports portrait
    // only.
    EXPECT_EQ(now(), Orientation::LandscapeLeft);
    portraitGame->presentViewController(video, false);
    ui.settle();
    // video prefers LandscapeRight, but it rotates and supports the current side, so nothing
    // turns.
    EXPECT_EQ(now(), Orientation::LandscapeLeft);
    video->dismissViewController(false);
    EXPECT_EQ(now(), Orientation::Portrait);
}
