// The payment centre's scene: every name resolves, the outlets and actions the centre needs are
// made, and the screen it builds from them (title, content size, rotation answers).

#include "tests/sdk/payment/PaymentFixture.h"

#include "platform/testkit/render/SceneRendering.h"
#include "platform/testkit/scene/SceneChecker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"

namespace paymenttest {
namespace {

using PayCentreSceneTest = PaymentFixture;

// The scene refers to outlets and actions by name, so a renamed member still compiles and only
// breaks when the scene is loaded. This test ties those names to the controller.
TEST_F(PayCentreSceneTest, TheStoryboardResolvesEveryNameAndMakesTheCentresConnections) {
    const auto check = platform::testkit::SceneChecker::checkBundle(env_->bundlePath() + "/ZIDEZ.bundle",
                                                                    {"PVNewPayVC/PVNewPayVC"});
    EXPECT_TRUE(check.ok()) << check.describe();
    const std::string scene = "PVNewPayVC/PVNewPayVC";
    // Each outlet has the name of the view it connects to, so one word builds the whole expected
    // line, such as "outlet centre.payBtn -> payBtn".
    for (const char* outlet :
         {"productNameL",  "moneyL",      "realMoneyL", "discountL",       "remainPtbL",
          "remainDjqL",    "ptbIconBtn",  "djqIconBtn", "GFAlipayIconBtn", "GFWxIconBtn",
          "alipayIconBtn", "wxIconBtn",   "ptbViewH",   "djqViewH",        "GFAlipayViewH",
          "GFWxViewH",     "alipayViewH", "wxViewH",    "payBtn",          "scrollView"})
        EXPECT_TRUE(check.connected(scene, std::string("outlet centre.") + outlet + " -> " + outlet))
            << outlet;
    // The colon in doPay: belongs to the name and marks an action that receives its sender. The
    // row actions take no argument, so they have none.
    for (const auto& [button, selector] :
         std::vector<std::pair<std::string, std::string>>{{"alipayIconBtn", "doAlipay"},
                                                          {"wxIconBtn", "doWXPay"},
                                                          {"ptbIconBtn", "doPtbPay"},
                                                          {"djqIconBtn", "doDjqPay"},
                                                          {"GFAlipayIconBtn", "doGFAlipay"},
                                                          {"GFWxIconBtn", "doGFWxPay"},
                                                          {"payBtn", "doPay:"}}) {
        std::string line = "action ";
        line += button;
        line += " -> centre ";
        line += selector;
        EXPECT_TRUE(check.connected(scene, line)) << line;
    }
}

TEST_F(PayCentreSceneTest, TheSceneDrawsWithoutProblems) {
    const auto drawn = platform::testkit::SceneRendering::ofBundle(env_->bundlePath() + "/ZIDEZ.bundle");
    EXPECT_NE(std::find(drawn.rendered.begin(), drawn.rendered.end(), "PVNewPayVC/PVNewPayVC"),
              drawn.rendered.end());
    // Drawing covers the whole bundle, so problems that do not mention this scene are passed over
    // here.
    for (const auto& problem : drawn.problems)
        EXPECT_EQ(problem.find("PVNewPayVC"), std::string::npos) << problem;
}

TEST_F(PayCentreSceneTest, OpeningPresentsTheCentreWithItsTitleAndHidesTheFloatingButton) {
    // The pay way request is left unanswered, so everything below describes the centre in its
    // loading state.
    open();
    const auto screen = centre();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(helperShown());
    EXPECT_EQ(centreNav()->className(), "PVBaseNav");
    EXPECT_EQ(centreNav()->modalPresentationStyle(), platform::PresentationStyle::FullScreen);

    // The title is a view placed in the navigation bar and found by its tag, not the navigation
    // item's title. Closing the centre has to take it out again.
    const auto title = centreNav()->navigationBar()->viewWithTag(PVBaseVC::kBarTitleViewTag);
    ASSERT_TRUE(title);
    EXPECT_FALSE(ui_.findByText("充值中心", title).empty());
    const auto icons = ui_.findByClassName("ImageView", title);
    // The count is asserted before the first element is used, and the class name searched for is
    // what makes the static cast below valid.
    ASSERT_EQ(icons.size(), 1U);
    const auto icon = std::static_pointer_cast<platform::ImageView>(icons[0])->image();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->source(), env_->bundlePath() + "/ZIDEZ.bundle/por_pay_titleIcon.png");

    // The content reaches 92 + 50 points below the pay button as the scene first laid it out.
    const auto pay = screen->payBtn()->frame();
    // The height comes from the pay button's lower edge plus 142 points. A width of 0 leaves
    // nothing to scroll sideways.
    EXPECT_EQ(screen->scrollView()->contentSize(), (platform::Size{0, pay.maxY() + 92 + 50}));

    // Loading: the labels show the order at no discount, and a dimming overlay covers the game window.
    EXPECT_EQ(textOf(screen->productNameL()), "60钻石");
    EXPECT_EQ(textOf(screen->moneyL()), "6元");
    EXPECT_FALSE(struck(screen->moneyL()));
    // With no reply yet the discount counts as 1, so 6 becomes 6.00, and the discount text is ten
    // times the factor, 10.0.
    EXPECT_EQ(textOf(screen->realMoneyL()), "6.00元");
    EXPECT_EQ(textOf(screen->discountL()), "（10.0折）");
    ASSERT_TRUE(screen->hud());
    EXPECT_EQ(screen->hud()->superview(), window_);
    // As the last subview the overlay is drawn above the others, the presented centre included.
    EXPECT_EQ(window_->subviews().back(), screen->hud());
    EXPECT_EQ(screen->hud()->backgroundColor(), platform::Color::white(0, 0.1));
    // A selection is made from the reply, so while loading no row is marked.
    EXPECT_EQ(selectedRow(), 0U);
    capture("centre-loading");
}

TEST_F(PayCentreSceneTest, TheCentreAndThePayPageStayUpright) {
    open();
    // The raw pointers stay good through the loop because the presented stack is not closed until
    // after it.
    for (platform::ViewController* screen :
         std::vector<platform::ViewController*>{centre().get(), centreNav().get()}) {
        EXPECT_FALSE(screen->shouldAutorotate()) << screen->className();
        EXPECT_EQ(screen->preferredInterfaceOrientationForPresentation(), platform::Orientation::Portrait)
            << screen->className();
        // The supported mask is wider than portrait. What keeps the screen upright is the refusal
        // to rotate together with the preferred orientation, so neither answer can be dropped.
        EXPECT_EQ(screen->supportedInterfaceOrientations(), platform::OrientationMaskAllButUpsideDown)
            << screen->className();
    }
    // The page is never shown or given an address, so its rotation answers must not depend on a
    // loaded view.
    PVWebPayVC page;
    EXPECT_FALSE(page.shouldAutorotate());
    EXPECT_EQ(page.preferredInterfaceOrientationForPresentation(), platform::Orientation::Portrait);
}

} // namespace
} // namespace paymenttest
