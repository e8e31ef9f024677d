#include "UiFixture.h"

using namespace platform;

namespace {

class GameRoot : public WindowRoot {
public:
    std::shared_ptr<View> rootView() override {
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
    root->rotates = false;
    EXPECT_FALSE(ui.rotate(Orientation::LandscapeRight));

    root->rotates = true;
    EXPECT_TRUE(ui.rotate(Orientation::LandscapeRight));
    EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 667, 375}));
    EXPECT_EQ(Screen::main().orientation(), Orientation::LandscapeRight);
    EXPECT_EQ(static_cast<int>(Screen::main().orientation()), 3);
    EXPECT_EQ(game->frame(), (Rect{0, 0, 667, 375}));
    EXPECT_EQ(webView->frame(), (Rect{0, 0, 667, 375}));
    EXPECT_EQ(root->view->frame(), (Rect{0, 0, 667, 375}));
    EXPECT_EQ(button->frame(), (Rect{345, 100, 60, 60})); // the floating button does not move
    EXPECT_EQ(root->sizes, std::vector<Size>{(Size{667, 375})});

    // A window in front that does not fill the screen does not decide.
    auto popup = std::make_shared<Window>(Rect{10, 10, 100, 100});
    popup->setHidden(false);
    EXPECT_TRUE(ui.rotate(Orientation::Portrait));
    EXPECT_EQ(Screen::main().bounds(), (Rect{0, 0, 375, 667}));
}
