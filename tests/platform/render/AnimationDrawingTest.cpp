/*
 * Checks animations by what is seen on the screen: each test puts views in the fixture's white
 * window, starts a change, moves time on through ui and reads pixels at points chosen for that
 * moment. The views' own properties jump to their final values at once, so only the drawn picture
 * can show the values in between. Pictures are snapshots and have to be taken again after every
 * advance.
 */
#include "RenderFixture.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ViewAnimation.h"

using namespace platform;

TEST_F(RenderFixture, FadeShowsValuesBetweenFromAndToWhileItRuns) {
    auto box = std::make_shared<View>(Rect{0, 0, 100, 100});
    box->setBackgroundColor(Color::red());
    box->setAlpha(0);
    game->addSubview(box);
    ViewAnimation::animate(1.0, 0.5, AnimationOptionCurveLinear, [&] { box->setAlpha(1); });
    ASSERT_EQ(box->alpha(), 1); // the model holds the final value at once

    EXPECT_TRUE(near(pixels().at({50, 50}), Color::white())); // waiting out the delay: from
    // Half a second of delay and half of the one-second linear fade have passed, so alpha is 0.5
    // and red over white gives (1, 0.5, 0.5).
    ui.advance(1.0);
    EXPECT_TRUE(near(pixels().at({50, 50}), Color::rgba(1, 0.5, 0.5, 1), 0.02));
    ui.advance(0.5);
    EXPECT_TRUE(near(pixels().at({50, 50}), Color::red()));
}

TEST_F(RenderFixture, MovesAndScaleInsAreSeenAsMotion) {
    auto box = std::make_shared<View>(Rect{0, 0, 20, 20});
    box->setBackgroundColor(Color::blue());
    box->setCenter({50, 50});
    game->addSubview(box);
    auto grower = std::make_shared<View>(Rect{100, 300, 100, 100});
    grower->setBackgroundColor(Color::red());
    grower->setTransform(AffineTransform::scale(0, 0));
    game->addSubview(grower);

    ViewAnimation::animate(1.0, 0, AnimationOptionCurveLinear, [&] {
        box->setCenter({250, 50});
        grower->setTransform(AffineTransform::identity());
    });
    // Half way, the box's centre is at x 150, between 50 and 250. The grower, centred on (150,
    // 350), covers 125 to 175 across and 325 to 375 down, so (110, 310) is still outside it.
    ui.advance(0.5);
    auto p = pixels();
    EXPECT_TRUE(near(p.at({150, 50}), Color::blue()));
    EXPECT_TRUE(near(p.at({250, 50}), Color::white()));
    EXPECT_TRUE(near(p.at({150, 350}), Color::red()));   // half size about the centre
    EXPECT_TRUE(near(p.at({110, 310}), Color::white())); // not yet full size
    ui.advance(0.5);
    p = pixels();
    EXPECT_TRUE(near(p.at({250, 50}), Color::blue()));
    EXPECT_TRUE(near(p.at({110, 310}), Color::red()));
}

TEST_F(RenderFixture, SpringOvershootsAndSettlesOnTheModelValue) {
    auto box = std::make_shared<View>(Rect{0, 0, 20, 20});
    box->setBackgroundColor(Color::blue());
    box->setCenter({50, 100});
    game->addSubview(box);
    ViewAnimation::animateWithSpring(1.0, 0, 0.3, 0, 0, [&] { box->setCenter({250, 100}); });
    // A light damping passes the target before it settles.
    bool passed = false;
    // Looks every 0.04 seconds for up to 0.8 seconds, because the moment of the overshoot is not
    // fixed here.
    for (int i = 0; i < 20 && !passed; ++i) {
        ui.advance(0.04);
        // At rest the box covers x 240 to 260, so blue at 268 means that its centre has gone past
        // the target.
        passed = near(pixels().at({268, 100}), Color::blue());
    }
    EXPECT_TRUE(passed);
    // Another full second goes beyond the animation's duration, however early the loop ended.
    ui.advance(1.0);
    EXPECT_TRUE(near(pixels().at({250, 100}), Color::blue()));
    EXPECT_TRUE(near(pixels().at({268, 100}), Color::white()));
}

TEST_F(RenderFixture, ActivityIndicatorTurnsWhileAnimatingAndHidesWhenStopped) {
    auto spinner = std::make_shared<ActivityIndicator>(ActivityIndicator::Style::Gray);
    spinner->setFrame({100, 100, 40, 40});
    game->addSubview(spinner);
    const Rect frame = spinner->frame();
    EXPECT_EQ(pixels().countDifferent(frame, Color::white()), 0);
    spinner->startAnimating();
    // A point straight above the spinner's centre (120, 120), where a spoke is drawn; its shade
    // changes as the spinner turns.
    const Color first = pixels().at({120, 112});
    EXPECT_GT(pixels().countDifferent(frame, Color::white()), 20);
    ui.advance(0.5); // half a turn: another spoke is the brightest
    EXPECT_FALSE(near(pixels().at({120, 112}), first, 0.02));
    spinner->stopAnimating();
    EXPECT_EQ(pixels().countDifferent(frame, Color::white()), 0);
}
