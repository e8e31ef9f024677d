/*
 * Checks view animations against the test's own clock. A view takes its final value as soon as the
 * animation block has run, while a record of the change stays in flight until its time is up or it
 * is removed. Completions notes when each callback came and whether the animation had finished, so
 * the tests can tell a late, early or repeated call from the right one.
 */
#include "UiFixture.h"

#include "platform/ui/ViewAnimation.h"

using namespace platform;

namespace {

// Collects the calls of completion blocks. A block from record() points back at this object, which
// must therefore stay in place until the block has run.
struct Completions {
    // The clock's time at the call, and the finished flag that was passed.
    std::vector<std::pair<double, bool>> calls;
    ViewAnimation::Completion record() {
        return [this](bool finished) { calls.emplace_back(Scheduler::main().now(), finished); };
    }
};

} // namespace

TEST_F(UiFixture, FadeSetsTheFinalValueAtOnceAndCompletesOnceAtDelayPlusDuration) {
    auto box = std::make_shared<View>(Rect{1, 1, 1, 1});
    game->addSubview(box);
    Completions done;
    ViewAnimation::animate(
        2.0, 0.3, AnimationOptionAllowUserInteraction, [&] { box->setAlpha(0); }, done.record());

    EXPECT_EQ(box->alpha(), 0);
    const auto flying = ui.animationsInFlight();
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0].view, box);
    EXPECT_EQ(flying[0].record->keyPath, "opacity");
    // The record keeps the alpha from before the block as its start and the value the block set as
    // its end.
    EXPECT_EQ(flying[0].record->from, AnimationValue(1.0));
    EXPECT_EQ(flying[0].record->to, AnimationValue(0.0));
    EXPECT_EQ(flying[0].record->delay, 0.3);
    EXPECT_EQ(flying[0].options, AnimationOptionAllowUserInteraction);

    // The end is at 0.3 of delay + 2.0 of duration = 2.3; this stops just short of it, and the
    // next step of 0.01 reaches it.
    ui.advance(2.29);
    EXPECT_TRUE(done.calls.empty());
    ui.advance(0.01);
    ASSERT_EQ(done.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(done.calls[0].first, 2.3);
    EXPECT_TRUE(done.calls[0].second);
    EXPECT_TRUE(ui.animationsInFlight().empty());
    // Gives a second call ample time to show up.
    ui.advance(10);
    EXPECT_EQ(done.calls.size(), 1u);
}

TEST_F(UiFixture, LaterAnimationOfTheSamePropertyDoesNotCutTheEarlierOneShort) {
    auto button = std::make_shared<View>(Rect{345, 100, 60, 60});
    game->addSubview(button);
    Completions first, second, nothing;
    ViewAnimation::animate(
        1.0,
        [&] {
            button->setCenter({100, 130});
        },
        first.record());
    // From here on the clock stands at 0.5, so the next two animations end at 0.5 + 0.1 = 0.6 and
    // 0.5 + 0.2 = 0.7, both before the first one's end at 1.0.
    ui.advance(0.5);
    ViewAnimation::animate(
        0.1,
        [&] {
            button->setCenter({30, 130});
        },
        second.record());
    EXPECT_EQ(button->center(), (Point{30, 130})); // the next touch reads the value left by the last snap
    // A block that changes nothing still completes, at its own end.
    ViewAnimation::animate(
        0.2, [] {}, nothing.record());

    // Now 0.6: the second animation is over, while the first still runs although both move the
    // same centre.
    ui.advance(0.1);
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_TRUE(first.calls.empty());
    // Now 1.0. The empty block was called on the way, at 0.7, and the clock noted that time and
    // not the end of the step.
    ui.advance(0.4);
    ASSERT_EQ(first.calls.size(), 1u);
    EXPECT_TRUE(first.calls[0].second);
    EXPECT_DOUBLE_EQ(first.calls[0].first, 1.0);
    ASSERT_EQ(nothing.calls.size(), 1u);
    EXPECT_DOUBLE_EQ(nothing.calls[0].first, 0.7);
}

TEST_F(UiFixture, RemovedAnimationsReportUnfinishedAtOnceAndNeverAgain) {
    auto panel = std::make_shared<View>(Rect{0, 0, 300, 310});
    auto toast = std::make_shared<View>(Rect{0, 0, 40, 20});
    game->addSubview(panel);
    game->addSubview(toast);
    Completions spring, fade;
    ViewAnimation::animateWithSpring(
        0.5, 0, 0.6, 0.8, 0, [&] { panel->setTransform(AffineTransform::identity().translated(0, -600)); },
        spring.record());
    ViewAnimation::animate(
        2.0, 0.3, 0, [&] { toast->setAlpha(0); }, fade.record());
    const auto flying = ui.animationsInFlight();
    ASSERT_EQ(flying.size(), 2u);
    EXPECT_EQ(flying[0].record->springDamping, 0.6);
    EXPECT_EQ(flying[0].record->springVelocity, 0.8);

    // The callback comes from within this call, before the clock has moved, so its time is 0.
    panel->layer()->removeAllAnimations();
    ASSERT_EQ(spring.calls.size(), 1u);
    EXPECT_FALSE(spring.calls[0].second);
    EXPECT_DOUBLE_EQ(spring.calls[0].first, 0);

    // Leaving the window ends the toast's fade too; its completion (which removes it) runs once.
    toast->removeFromSuperview();
    ASSERT_EQ(fade.calls.size(), 1u);
    EXPECT_FALSE(fade.calls[0].second);
    // Passes the times at which both would have ended by themselves, 0.5 and 2.3, to show that
    // neither reports again.
    ui.advance(5);
    EXPECT_EQ(spring.calls.size(), 1u);
    EXPECT_EQ(fade.calls.size(), 1u);
    // Removing an animation does not take back the value its block has set.
    EXPECT_EQ(panel->transform(), AffineTransform::translation(0, -600));
}

TEST_F(UiFixture, WindowBackgroundAnimatesLikeAnyView) {
    auto signIn = std::make_shared<Window>(Screen::main().bounds());
    signIn->setWindowLevel(Window::kLevelAlert);
    signIn->setHidden(false);
    Completions dim;
    ViewAnimation::animate(
        0.5, [&] { signIn->setBackgroundColor(Color::white(0, 0.5)); }, dim.record());
    // The colour reads as final at once, though the change is still in flight.
    EXPECT_EQ(signIn->backgroundColor(), Color::white(0, 0.5));
    ASSERT_EQ(ui.animationsInFlight().size(), 1u);
    EXPECT_EQ(ui.animationsInFlight()[0].record->keyPath, "backgroundColor");
    ui.advance(0.5);
    EXPECT_EQ(dim.calls.size(), 1u);
}
