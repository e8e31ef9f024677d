// The user centre's scenes in the storyboard "PVUserShow": every name of the bundle resolves with
// all the SDK's classes registered, the menu and page make their connections, and both draw.

#include "tests/sdk/usercentre/UserCentreFixture.h"

#include "platform/testkit/render/SceneRendering.h"
#include "platform/testkit/scene/SceneChecker.h"
#include "sdk/account/SdkAccountClasses.h"
#include "sdk/payment/SdkPaymentClasses.h"

#include <algorithm>

namespace usercentre {
namespace {

// Reads the same ZIDEZ.bundle folder in two ways: SceneChecker reports the connections its scenes
// make as lines of text, and SceneRendering reports which scenes it drew and what problems it met.
// SetUp runs the base fixture first, because bundle() builds its path from that fixture's env_,
// and then registers the account and payment classes, so scenes that use them can be resolved as
// well.
class UserCentreSceneTest : public UserCentreFixture {
protected:
    void SetUp() override {
        UserCentreFixture::SetUp();
        SdkAccountClasses::registerClasses();
        SdkPaymentClasses::registerClasses();
    }
    std::string bundle() const { return env_->bundlePath() + "/ZIDEZ.bundle"; }
};

TEST_F(UserCentreSceneTest, TheBundleResolvesAndTheMenuAndPageMakeTheirConnections) {
    const auto check = platform::testkit::SceneChecker::checkBundle(bundle());
    EXPECT_TRUE(check.ok()) << check.describe();

    const std::string menuScene = "PVUserShow/PVHelperVC";
    // Each outlet is expected to lead to an object of its own name, so "nameL" is looked up as
    // "outlet menu.nameL -> nameL".
    for (const char* outlet :
         {"verticalView", "horizontalView", "nameL", "name2L", "ptbL", "ptb2L", "djqL", "djq2L",
          "verticalViewH", "iconLeft", "ptbCenterX", "djqCenterX", "btnLeft", "horizontalViewW"})
        EXPECT_TRUE(check.connected(menuScene, std::string("outlet menu.") + outlet + " -> " + outlet))
            << outlet;
    // The seven buttons of each layout all send the one action doSomething:, so a button that lost
    // its connection would show up here by name.
    for (const char* button :
         {"vUserBtn", "vGiftBtn", "vBoxBtn", "vNoticeBtn", "vServiceBtn", "vGuideBtn", "vLogoutBtn",
          "hUserBtn", "hGiftBtn", "hBoxBtn", "hNoticeBtn", "hServiceBtn", "hGuideBtn", "hLogoutBtn"})
        EXPECT_TRUE(check.connected(menuScene, std::string("action ") + button + " -> menu doSomething:"))
            << button;

    const std::string pageScene = "PVUserShow/PVUserHtmlVC";
    EXPECT_TRUE(check.connected(pageScene, "outlet userPage.webView -> userPageWeb"));
    EXPECT_TRUE(check.connected(pageScene, "outlet userPageWeb.delegate -> userPage"));
}

TEST_F(UserCentreSceneTest, BothScenesDrawWithoutProblems) {
    const auto drawn = platform::testkit::SceneRendering::ofBundle(bundle());
    for (const char* scene : {"PVUserShow/PVHelperVC", "PVUserShow/PVUserHtmlVC"})
        EXPECT_NE(std::find(drawn.rendered.begin(), drawn.rendered.end(), scene), drawn.rendered.end())
            << scene;
    // Problems are matched by scene name, so trouble in another scene of the bundle does not fail
    // this test.
    for (const auto& problem : drawn.problems) {
        EXPECT_EQ(problem.find("PVHelperVC"), std::string::npos) << problem;
        EXPECT_EQ(problem.find("PVUserHtmlVC"), std::string::npos) << problem;
    }
}

} // namespace
} // namespace usercentre
