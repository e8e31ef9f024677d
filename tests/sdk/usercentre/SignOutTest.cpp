// Signing out in the user centre, through the real sign-in host: the host makes the user
// centre's button (registered under the stand-in's name), and the menu's sign-out item reaches
// the failure callback of the first accepted sign-in of the run.

#include "tests/sdk/account/SignInFixture.h"

#include "sdk/account/DMNSubNameVC.h"
#include "sdk/usercentre/DMNHelperBtn.h"
#include "sdk/usercentre/PVHelperVC.h"
#include "sdk/usercentre/SdkUserCentreClasses.h"

namespace signin {
namespace {

class UserCentreSignOutTest : public SignInFixture {
protected:
    void SetUp() override {
        SignInFixture::SetUp();
        SdkUserCentreClasses::registerClasses(); // the real button replaces the sign-in tests' one
        platform::ViewController::setRootViewController(*game_, gameRoot_);
        ui_.settle();
    }
    void TearDown() override {
        ui_.advance(1);
        // The button's action holds the first sign-in screen, which holds the game window.
        if (game_)
            for (const auto& view : game_->subviews())
                if (auto button = std::dynamic_pointer_cast<DMNHelperBtn>(view))
                    button->setLoginOutBlock({});
        SignInFixture::TearDown();
        gameRoot_.reset();
    }

    // An accepted sign-in from the reply to the closed panel (the fixture's), then the window's
    // fade.
    void acceptSignInAndClose() {
        acceptSignIn();
        ui_.advance(0.5);
    }
    std::vector<std::shared_ptr<DMNHelperBtn>> buttons() const {
        std::vector<std::shared_ptr<DMNHelperBtn>> found;
        for (const auto& view : game_->subviews())
            if (auto button = std::dynamic_pointer_cast<DMNHelperBtn>(view))
                found.push_back(button);
        return found;
    }
    void tapAt(const platform::View& view) {
        const platform::Rect frame = view.frame();
        ui_.tapAt({std::min(frame.midX(), 373.0), frame.midY()});
    }
    std::shared_ptr<PVHelperVC> menu() const {
        return std::dynamic_pointer_cast<PVHelperVC>(gameRoot_->presentedViewController());
    }

    std::shared_ptr<platform::ViewController> gameRoot_ = std::make_shared<platform::ViewController>();
};

TEST_F(UserCentreSignOutTest, SignOutAfterTwoSignInsReportsToTheFirstOnlyAndLeavesTheButtonHidden) {
    Results first;
    openAndSettle(first);
    signInWith("player01", "secret1");
    acceptSignInAndClose();
    ASSERT_EQ(buttons().size(), 1U);
    const auto button = buttons()[0];
    EXPECT_EQ(button->frame(), platform::Rect(345, 100, 60, 60)) << "made with loadHelperBtn";
    ASSERT_TRUE(button->loginOutBlock());
    EXPECT_FALSE(button->isHidden());

    Results second; // signs in again automatically with the stored style
    openAndSettle(second);
    EXPECT_TRUE(button->isHidden());
    acceptSignInAndClose();
    ASSERT_EQ(buttons().size(), 1U) << "no second button";
    EXPECT_FALSE(button->isHidden());
    ASSERT_EQ(first.successes.size(), 1U);
    ASSERT_EQ(second.successes.size(), 1U);

    ui_.advance(60);
    tapAt(*button); // out
    tapAt(*button); // the menu
    ui_.advance(platform::ViewController::kTransitionDuration);
    const auto opened = menu();
    ASSERT_TRUE(opened);
    const auto signOut = ui_.findByTag(16, opened->view());
    ASSERT_TRUE(signOut);
    ui_.tap(signOut);
    ui_.advance(platform::ViewController::kTransitionDuration);

    EXPECT_FALSE(menu());
    EXPECT_TRUE(button->isHidden());
    ASSERT_EQ(first.failures.size(), 1U);
    EXPECT_EQ(first.failures[0].message, "注销");
    EXPECT_EQ(first.failures[0].code, "-9");
    EXPECT_TRUE(second.failures.empty());
    EXPECT_EQ(sdkLoginOuts_, 1) << "then the SDK's sign-out";
}

} // namespace
} // namespace signin
