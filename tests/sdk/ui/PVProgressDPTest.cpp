// The loading animation: the ring as layer records, the title's dot cycle on the clock, and
// dismiss stopping everything.

#include "sdk/ui/PVProgressDP.h"
#include "platform/gfx/Transform3D.h"
#include "platform/testkit/Clock.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using platform::Rect;
using platform::testkit::advance;

// Stops at the first timer among the main scheduler's pending items. Items of other kinds don't
// count, so other work left on the clock cannot fail a test that expects no timer.
bool timerPending() {
    for (const auto& item : platform::Scheduler::main().pending())
        if (item.kind == platform::PendingItem::Kind::Timer)
            return true;
    return false;
}

class PVProgressDPTest : public platform::testkit::ClockTest {
protected:
    // The sign-in panel's size.
    std::shared_ptr<PVProgressDP> progress_ = std::make_shared<PVProgressDP>(Rect(0, 0, 144, 85));
};

TEST_F(PVProgressDPTest, AFreshInstanceHoldsTheRingWithInvisibleDots) {
    const auto replicator = progress_->replayer();
    ASSERT_TRUE(replicator);
    EXPECT_EQ(replicator->superlayer(), progress_->layer());
    EXPECT_EQ(replicator->frame(), Rect(0, 0, 144, 85));
    EXPECT_EQ(replicator->instanceCount(), 9);
    // Nine copies, each turned by 2π/9 (40 degrees) about the z axis, close the circle exactly.
    // The delay of 0.7 / 9 spreads the copies over one 0.7-second pulse: the ninth starts 8 × 0.7
    // / 9, about 0.62 s, after the first.
    EXPECT_EQ(replicator->instanceTransform(),
              platform::Transform3D::rotation(2 * std::numbers::pi / 9, 0, 0, 1));
    EXPECT_DOUBLE_EQ(replicator->instanceDelay(), 0.7 / 9);

    const auto dot = progress_->dotLayer();
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->superlayer(), replicator);
    // 72 is half the view's width of 144. A corner radius of 6.5, half of 13, turns the square
    // layer into a circle.
    EXPECT_EQ(dot->position(), (platform::Point{72, 10}));
    EXPECT_EQ(dot->bounds(), Rect(0, 0, 13, 13));
    EXPECT_EQ(dot->cornerRadius(), 6.5);
    EXPECT_TRUE(dot->masksToBounds());
    EXPECT_EQ(dot->backgroundColor(), platform::Color::gray());
    EXPECT_EQ(dot->transform(), platform::Transform3D::scale(0, 0, 0));
    EXPECT_TRUE(dot->animations().empty());
    EXPECT_TRUE(progress_->subviews().empty());
    EXPECT_FALSE(timerPending());
}

TEST_F(PVProgressDPTest, ShowPulsesTheDotsWithoutTitleOrTimer) {
    progress_->show();
    const auto dot = progress_->dotLayer();
    ASSERT_EQ(dot->animations().size(), 1U);
    // A reference to the layer's own record, not a copy, so its checks come before dismiss()
    // empties the list.
    const auto& pulse = *dot->animations()[0];
    EXPECT_EQ(pulse.keyPath, "transform.scale");
    EXPECT_EQ(pulse.from, platform::AnimationValue(1.0));
    EXPECT_EQ(pulse.to, platform::AnimationValue(0.0));
    EXPECT_EQ(pulse.duration, 0.7);
    EXPECT_TRUE(pulse.isEndless());
    EXPECT_EQ(pulse.timing, platform::TimingFunction::EaseInEaseOut);
    EXPECT_FALSE(progress_->label());
    EXPECT_FALSE(progress_->timer());
    EXPECT_FALSE(timerPending());

    progress_->dismiss();
    EXPECT_TRUE(dot->animations().empty());
    EXPECT_FALSE(progress_->replayer());
    EXPECT_FALSE(timerPending());
}

TEST_F(PVProgressDPTest, TitleDotsCycleEveryFifthOfASecond) {
    progress_->showWithTitle("正在登陆");
    const auto label = progress_->label();
    ASSERT_TRUE(label);
    // The label is a child of the view although its y of 93 lies 8 points below the view's
    // 85-point height. Centred on 72, its x is 72 - 41.25 = 30.75.
    EXPECT_EQ(label->superview(), progress_);
    EXPECT_EQ(label->font(), platform::Font::system(15));
    EXPECT_EQ(label->textColor(), platform::Color::gray());
    // Four wide characters of 15 and three dots of 7.5, one line of 18.
    EXPECT_EQ(label->frame(), Rect(72 - 82.5 / 2, 93, 82.5, 18));

    struct Step {
        double at;
        const char* text;
    };
    // The first tick, at 0.2, writes three dots again, so the text first changes at 0.4. From then
    // on the pattern repeats after three ticks: the text of 0.2 is back at 0.8.
    const Step steps[] = {
        {0.0, "正在登陆..."}, {0.2, "正在登陆..."}, {0.4, "正在登陆.."},
        {0.6, "正在登陆."},   {0.8, "正在登陆..."}, {1.0, "正在登陆.."},
    };
    // Whole steps of the interval, as the timer itself counts them.
    for (const auto& step : steps) {
        // The clock moves relative to the row before, so rows must stay in order and 0.2 apart;
        // the first is read before any tick.
        if (step.at > 0)
            advance(0.2);
        EXPECT_EQ(label->text(), step.text) << step.at;
    }
}

TEST_F(PVProgressDPTest, DismissStopsTheCycleAndRemovesRingAndTitle) {
    progress_->showWithTitle("正在注册");
    const auto label = progress_->label();
    const auto dot = progress_->dotLayer();
    advance(0.4);
    ASSERT_EQ(label->text(), "正在注册..");

    progress_->dismiss();
    EXPECT_FALSE(label->superview());
    EXPECT_FALSE(progress_->timer());
    EXPECT_TRUE(progress_->layer()->sublayers().empty());
    EXPECT_TRUE(dot->animations().empty());
    EXPECT_FALSE(timerPending());
    // Had the timer survived, these five further ticks would have brought the text to three dots
    // at 1.4 s. The two dots of 0.4 s still standing show that the cycle stopped.
    advance(1.0);
    EXPECT_EQ(label->text(), "正在注册..");
}

TEST_F(PVProgressDPTest, AShownInstanceLivesUntilDismissed) {
    std::weak_ptr<PVProgressDP> alive = progress_;
    progress_->showWithTitle("正在登陆");
    // Drops the fixture's reference. The view is in no superview, so what keeps it alive from here
    // on was set up by showWithTitle().
    progress_.reset();
    advance(0.2);
    auto held = alive.lock();
    ASSERT_TRUE(held);

    held->dismiss();
    // The local strong reference must go first; after that the view can expire only if dismiss()
    // released what was holding it.
    held.reset();
    EXPECT_TRUE(alive.expired());
}

} // namespace
