// The toast: which window it goes on, the box's geometry from the screen, the fade and the
// removal.

#include "sdk/ui/DMNMessage.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Rect;
using platform::Window;

// A full-screen key window on the default 375 x 667 screen.
class DMNMessageTest : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // The frame equals the screen, which is what makes this window count as full-screen when
        // the toast picks its window.
        main_ = std::make_shared<Window>(Rect(0, 0, 375, 667));
        main_->makeKeyAndVisible();
    }

    // The toast boxes on a view, in order: black views holding a label.
    static std::vector<std::shared_ptr<platform::View>> boxesOn(const platform::View& view) {
        // A box is recognised by its structure alone: exactly one subview, and that a label.
        // Subview order is kept, so a later toast comes later in the result.
        std::vector<std::shared_ptr<platform::View>> boxes;
        for (const auto& sub : view.subviews())
            if (sub->subviews().size() == 1 && sub->subviews()[0]->isKindOf<platform::Label>())
                boxes.push_back(sub);
        return boxes;
    }
    static std::shared_ptr<platform::Label> labelOf(const std::shared_ptr<platform::View>& box) {
        return std::dynamic_pointer_cast<platform::Label>(box->subviews().at(0));
    }

    platform::testkit::UiDriver ui_;
    std::shared_ptr<Window> main_;
};

// An absent message differs from an empty one: nullopt adds no view and starts no fade, while ""
// still puts up a 40 x 20 box, as the geometry cases show.
TEST_F(DMNMessageTest, NoMessageShowsNothing) {
    DMNMessage::showMessage(std::nullopt);
    EXPECT_TRUE(main_->subviews().empty());
    EXPECT_TRUE(ui_.animationsInFlight().empty());
}

// The label sits 20 in from the sides and 10 from top and bottom. For "ok" that gives a box 17 +
// 40 = 57 wide and 20.4 + 20 = 40.4 high, at x (375 - 57) / 2 = 159 and y (667 - 40.4) / 3 * 2,
// about 417.7. Long text is neither wrapped nor clamped: 60 characters make a box 550 wide at x
// -87.5, running over both edges equally.
TEST_F(DMNMessageTest, BoxGeometryComesFromTheLabelAndTheScreen) {
    struct Case {
        const char* what;
        std::string message;
        double labelWidth;
    };
    // Measured before the bold 16-point font is set: narrow characters 8.5 wide, lines 20.4 high.
    const Case cases[] = {
        {"empty", "", 0},
        {"short", "ok", 17},
        {"wider than the screen", std::string(60, 'a'), 510},
    };
    for (const auto& c : cases) {
        DMNMessage::showMessage(c.message);
        const auto box = main_->subviews().back();
        const auto label = labelOf(box);
        // Empty text measures no line at all, so only the padding gives the box its height.
        const double h = c.message.empty() ? 0 : 20.4;
        EXPECT_EQ(label->frame(), Rect(20, 10, c.labelWidth, h)) << c.what;
        EXPECT_DOUBLE_EQ(box->frame().width(), c.labelWidth + 40) << c.what;
        EXPECT_DOUBLE_EQ(box->frame().height(), h + 20) << c.what;
        EXPECT_DOUBLE_EQ(box->frame().x(), (375 - c.labelWidth - 40) / 2) << c.what;
        EXPECT_DOUBLE_EQ(box->frame().y(), (667 - h - 20) / 3 * 2) << c.what;
        // The clock stands still in this loop, so no fade would take the box away; removing it
        // gives the next case a window without toasts.
        box->removeFromSuperview();
    }
}

TEST_F(DMNMessageTest, LooksLikeABlackRoundedBoxWithWhiteBoldText) {
    DMNMessage::showMessage("登录成功");
    const auto box = main_->subviews().back();
    EXPECT_EQ(box->backgroundColor(), platform::Color::black());
    EXPECT_EQ(box->layer()->cornerRadius(), 5);
    EXPECT_TRUE(box->clipsToBounds());
    const auto label = labelOf(box);
    EXPECT_EQ(label->text(), "登录成功");
    EXPECT_EQ(label->textColor(), platform::Color::white());
    EXPECT_EQ(label->font(), platform::Font::boldSystem(16));
    EXPECT_EQ(label->textAlignment(), platform::TextAlignment::Center);
    EXPECT_EQ(label->backgroundColor(), platform::Color::clear());
    EXPECT_EQ(box->frame().x(), (375 - 68 - 40) / 2.0); // four wide characters of 17
}

TEST_F(DMNMessageTest, FadesAfterADelayAndLeavesWhenTheFadeEnds) {
    DMNMessage::showMessage("bye");
    const auto box = main_->subviews().back();
    const auto flights = ui_.animationsInFlight();
    ASSERT_EQ(flights.size(), 1U);
    EXPECT_EQ(flights[0].view, box);
    EXPECT_EQ(flights[0].record->keyPath, "opacity");
    EXPECT_EQ(flights[0].record->delay, 0.3);
    EXPECT_EQ(flights[0].record->duration, 2.0);
    EXPECT_TRUE(flights[0].options & platform::AnimationOptionAllowUserInteraction);
    // What is seen during the fade comes from the running animation, so an alpha of 0 here does
    // not mean the box is already invisible.
    EXPECT_EQ(box->alpha(), 0); // the model value is final at once

    // The fade ends at 0.3 + 2.0 = 2.3 seconds: at 2.29 the box is still attached, and the last
    // 0.01 removes it.
    ui_.advance(2.29);
    EXPECT_EQ(box->superview(), main_);
    ui_.advance(0.01);
    EXPECT_FALSE(box->superview());
    EXPECT_TRUE(main_->subviews().empty());
}

// Removal hangs on the animation's completion, not on a timer or on the fade having run to its
// end. No time is advanced, so the box must go as soon as the animation is cancelled; otherwise a
// cut-short toast would stay behind as an invisible view.
TEST_F(DMNMessageTest, LeavesAlsoWhenTheFadeIsCutShort) {
    DMNMessage::showMessage("bye");
    const auto box = main_->subviews().back();
    box->layer()->removeAllAnimations();
    EXPECT_FALSE(box->superview());
}

// Toasts neither replace nor delay each other. The first runs from 0 to 2.3 seconds and the second
// from 1.0 to 3.3, so after 1.0 + 1.3 seconds just the second is left.
TEST_F(DMNMessageTest, ALaterToastLiesAboveAnEarlierOne) {
    DMNMessage::showMessage("first");
    ui_.advance(1.0);
    DMNMessage::showMessage("second");
    auto boxes = boxesOn(*main_);
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(labelOf(boxes[0])->text(), "first");
    EXPECT_EQ(labelOf(boxes[1])->text(), "second");
    ui_.advance(1.3);
    boxes = boxesOn(*main_);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(labelOf(boxes[0])->text(), "second");
}

TEST_F(DMNMessageTest, GoesOnTheFrontmostFullScreenWindowElseTheKeyWindow) {
    auto popup = std::make_shared<Window>(Rect(40, 100, 300, 200));
    popup->setWindowLevel(Window::kLevelAlert);
    // Unhiding shows a window without making it key, so main_ stays the key window. The popup lies
    // above it by level but is passed over because 300 x 200 does not fill the screen.
    popup->setHidden(false);
    EXPECT_EQ(DMNMessage::lastWindow(), main_);

    auto front = std::make_shared<Window>(Rect(0, 0, 375, 667));
    front->setHidden(false);
    EXPECT_EQ(DMNMessage::lastWindow(), front); // not key, but frontmost of the full-screen ones
    DMNMessage::showMessage("hi");
    EXPECT_EQ(boxesOn(*front).size(), 1U);
    EXPECT_TRUE(boxesOn(*main_).empty());
}

TEST_F(DMNMessageTest, WithoutAFullScreenWindowTheKeyWindowTakesIt) {
    // Shrinking the window leaves it key but no longer full-screen. The other window is shown
    // later and is not full-screen either, so being key decides.
    main_->setFrame(Rect(0, 0, 200, 200));
    auto other = std::make_shared<Window>(Rect(0, 0, 100, 100));
    other->setHidden(false);
    EXPECT_EQ(DMNMessage::lastWindow(), main_);
    DMNMessage::showMessage("hi");
    EXPECT_EQ(boxesOn(*main_).size(), 1U);
    EXPECT_TRUE(boxesOn(*other).empty());
}

} // namespace
