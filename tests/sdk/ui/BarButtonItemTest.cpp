// Bar button items made from two image names.

#include "platform/testkit/Clock.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/ui/Button.h"
#include "sdk/ui/UIBarButtonItem+Extension.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The header of a PNG file of w x h pixels: all that image loading reads.
std::string pngHeader(unsigned w, unsigned h) {
    // The length is passed because the literal holds zero bytes, at which the plain char pointer
    // constructor would stop: 8 bytes of signature, 4 of chunk length and 4 of IHDR make 16.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width comes before height, each as four bytes with the highest first: 22 is written as 00 00
    // 00 16 in hex.
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((v >> shift) & 0xFF);
    png += std::string("\x08\x06\0\0\0", 5);
    return png;
}

class Target : public platform::Object {
public:
    void tapped() { ++taps; }
    int taps = 0;
};

class BarButtonItemTest : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        env_ = std::make_unique<platform::testkit::TempAppEnvironment>();
        env_->writeBundleFile("nav_menu.png", pngHeader(22, 18));
        env_->writeBundleFile("nav_menu_high.png", pngHeader(30, 30));
    }
    void TearDown() override {
        env_.reset();
        ClockTest::TearDown();
    }
    static std::shared_ptr<platform::Button> buttonOf(const platform::BarButtonItem& item) {
        return std::dynamic_pointer_cast<platform::Button>(item.customView());
    }

    std::unique_ptr<platform::testkit::TempAppEnvironment> env_;
    std::shared_ptr<Target> target_ = std::make_shared<Target>();
    // Has to stay below target_: members are initialised in declaration order, and the action is
    // built from the target.
    platform::Action action_ = platform::makeAction(target_, "tapped", &Target::tapped);
};

// A width of 0 replaces both dimensions, so the 40 in {0, 40} is dropped and {22, 18} results. A
// non-zero width keeps the size as given, and a missing image has no size to lend, which leaves
// {0, 0}.
TEST_F(BarButtonItemTest, SizeOfWidthZeroTakesTheNormalImagesSize) {
    struct Case {
        const char* what;
        std::string image;
        platform::Size size;
        platform::Size expected;
    };
    const Case cases[] = {
        {"width 0, height not", "nav_menu", {0, 40}, {22, 18}},
        {"size given", "nav_menu", {44, 44}, {44, 44}},
        {"missing image", "no_such_image", {0, 40}, {0, 0}},
    };
    for (const auto& c : cases) {
        // The highlighted image is 30 x 30, so a result of 22 x 18 can only have come from the
        // normal one.
        auto item = UIBarButtonItemExtension::itemWithTarget(action_, c.image, "nav_menu_high", c.size);
        auto button = buttonOf(*item);
        ASSERT_TRUE(button) << c.what;
        EXPECT_EQ(button->frame().size, c.expected) << c.what;
        EXPECT_EQ(button->buttonType(), platform::ButtonType::Custom) << c.what;
    }
}

TEST_F(BarButtonItemTest, ImagesFollowTheStateAndTheActionIsSent) {
    auto item = UIBarButtonItemExtension::itemWithTarget(action_, "nav_menu", "nav_menu_high", {0, 0});
    auto button = buttonOf(*item);
    EXPECT_EQ(button->backgroundImage(platform::ControlStateNormal)->source(),
              env_->bundlePath() + "/nav_menu.png");
    EXPECT_EQ(button->backgroundImage(platform::ControlStateHighlighted)->source(),
              env_->bundlePath() + "/nav_menu_high.png");
    // Goes straight to the control's actions without a touch, so the button needs no window here.
    button->sendActionsForControlEvents(platform::ControlEventTouchUpInside);
    EXPECT_EQ(target_->taps, 1);
}

} // namespace
