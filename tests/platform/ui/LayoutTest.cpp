#include "UiFixture.h"

#include "platform/ui/LayoutPass.h"

using namespace platform;

namespace {

// Counts its passes; like the notice pop-up it may ask for another pass from inside one.
class CountingView : public View {
public:
    using View::View;
    void layoutSubviews() override {
        ++passes;
        if (onLayout)
            onLayout(*this);
    }
    int passes = 0;
    std::function<void(CountingView&)> onLayout;
};

} // namespace

TEST_F(UiFixture, LayoutHookRunsOnEveryPassThatCoversTheView) {
    auto panel = std::make_shared<CountingView>(Rect{0, 0, 300, 310});
    auto child = std::make_shared<CountingView>(Rect{0, 0, 10, 10});
    panel->addSubview(child);
    EXPECT_EQ(panel->passes, 0); // not in a window yet

    game->addSubview(panel);
    ui.settle(); // the end of the turn
    EXPECT_EQ(panel->passes, 1);
    EXPECT_EQ(child->passes, 1);

    ui.settle();
    EXPECT_EQ(panel->passes, 1); // nothing marked, nothing laid out

    panel->setFrame({0, 0, 300, 200}); // size change
    ui.settle();
    EXPECT_EQ(panel->passes, 2);
    panel->setFrame({10, 10, 300, 200}); // a move alone needs no layout
    ui.settle();
    EXPECT_EQ(panel->passes, 2);

    panel->setNeedsUpdateConstraints();
    panel->layoutIfNeeded(); // forced, before the turn ends
    EXPECT_EQ(panel->passes, 3);
    ui.settle();
    EXPECT_EQ(panel->passes, 3);
    EXPECT_EQ(child->passes, 1);
}

TEST_F(UiFixture, AHookThatMarksItselfAgainWaitsForTheNextPass) {
    auto popup = std::make_shared<CountingView>(Rect{0, 0, 100, 100});
    popup->onLayout = [](CountingView& v) { v.setNeedsLayout(); };
    game->addSubview(popup);
    const auto before = LayoutPass::passCount();
    ui.settle();
    EXPECT_EQ(popup->passes, 1);
    ui.layout();
    ui.layout();
    EXPECT_EQ(popup->passes, 3);
    EXPECT_EQ(LayoutPass::passCount(), before + 3);

    // Views added by a hook are laid out in the same pass.
    auto parent = std::make_shared<CountingView>(Rect{0, 0, 50, 50});
    auto added = std::make_shared<CountingView>(Rect{0, 0, 5, 5});
    parent->onLayout = [added](CountingView& v) {
        if (!added->superview())
            v.addSubview(added);
    };
    game->addSubview(parent);
    ui.layout();
    EXPECT_EQ(parent->passes, 1);
    EXPECT_EQ(added->passes, 1);
}

TEST_F(UiFixture, FramesFollowCentreBoundsAnchorAndTransform) {
    auto dropDown = std::make_shared<View>();
    dropDown->layer()->setAnchorPoint({0.5, 0});
    dropDown->setFrame({18, 116, 264, 126});
    EXPECT_EQ(dropDown->center(), (Point{150, 116}));
    dropDown->setTransform(AffineTransform::scale(1, 0.5));
    EXPECT_EQ(dropDown->frame(), (Rect{18, 116, 264, 63}));

    auto panel = std::make_shared<View>(Rect{20, 30, 100, 100});
    auto body = std::make_shared<View>(Rect{10, 45, 50, 50});
    game->addSubview(panel);
    panel->addSubview(body);
    EXPECT_EQ(body->convertPointTo({1, 2}, nullptr), (Point{31, 77}));
    EXPECT_EQ(body->convertPointFrom({31, 77}, nullptr), (Point{1, 2}));
    EXPECT_EQ(body->convertPointTo({0, 0}, panel.get()), (Point{10, 45}));
    EXPECT_EQ(body->window(), game);
}
