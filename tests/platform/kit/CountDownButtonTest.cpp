/*
 * Drives a button's count-down with the fixture's simulated clock, so that seconds pass only
 * through ui.advance. Each tick asks one callback for the title; the end, whether reached or
 * forced by stopCountDown, asks another one. The tests check the moment of every change, that the
 * finish callback runs once, and that a released button leaves no timer behind.
 */
#include "../ui/UiFixture.h"

#include "platform/kit/CountDownButton.h"

#include <string>

using namespace platform;

namespace {

std::shared_ptr<CountDownButton> makeCodeButton() {
    auto button = std::make_shared<CountDownButton>(Rect{0, 0, 90, 30});
    button->setChangeText([](CountDownButton&, int count) { return "剩余" + std::to_string(count) + "秒"; });
    button->setFinishText([](CountDownButton& b) {
        // The button does not enable itself at the end in these tests; the finish callback does it
        // before returning the title.
        b.setEnabled(true);
        return std::string("重新获取");
    });
    return button;
}

} // namespace

TEST_F(UiFixture, TheCountDownFallsOnceASecondAndFinishesOnTheTickAfterOne) {
    auto button = makeCodeButton();
    button->setEnabled(false);
    // The caller sets the title for the first second, as the first tick already brings 29.
    button->setTitle("剩余30秒");
    button->startCountDown(30);

    ui.advance(0.99);
    EXPECT_EQ(button->title(), "剩余30秒");
    ui.advance(0.01);
    EXPECT_EQ(button->title(), "剩余29秒");
    // 29 seconds have now passed, so 30 - 29 = 1 is shown and the count is still running; the
    // finish needs one more tick.
    ui.advance(28);
    EXPECT_EQ(button->title(), "剩余1秒");
    EXPECT_TRUE(button->isCounting());
    EXPECT_FALSE(button->isEnabled());
    ui.advance(1);
    EXPECT_EQ(button->title(), "重新获取");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->isCounting());
    EXPECT_EQ(button->count(), 0);
    ui.advance(5);
    EXPECT_EQ(button->title(), "重新获取");
}

TEST_F(UiFixture, StoppingFinishesAtOnceWhileCountingAndDoesNothingWhenIdle) {
    auto button = makeCodeButton();
    int finishes = 0;
    // Replaces the callback set by makeCodeButton, so the button's enabled state plays no part
    // here.
    button->setFinishText([&](CountDownButton&) {
        ++finishes;
        return std::string("重新获取");
    });
    button->stopCountDown();
    EXPECT_EQ(finishes, 0);
    EXPECT_EQ(button->title(), std::nullopt);

    button->startCountDown(30);
    ui.advance(3);
    EXPECT_EQ(button->title(), "剩余27秒");
    button->stopCountDown();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(button->title(), "重新获取");
    // Goes well past the original 30 seconds: a timer left running would finish a second time.
    ui.advance(40);
    EXPECT_EQ(finishes, 1);
}

TEST_F(UiFixture, AReleasedCountDownButtonStopsTicking) {
    auto button = makeCodeButton();
    button->startCountDown(5);
    std::weak_ptr<CountDownButton> weak = button;
    button.reset();
    // Expires only if the running timer holds no owning reference to the button.
    EXPECT_TRUE(weak.expired());
    ui.advance(10);
    // The timer itself must be gone from the clock too, not merely tick without effect.
    EXPECT_TRUE(clock().pending().empty());
}
