// Every scene file of the SDK resource bundle resolves once every screen module has registered
// its classes, as the program does at start-up: the modules' own tests check only their own scenes.

#include "tests/sdk/facade/FacadeFixture.h"

#include "platform/testkit/scene/SceneChecker.h"
#include "sdk/usercentre/SdkUserCentreClasses.h"

#include <gtest/gtest.h>

namespace facadetest {
namespace {

using SdkScenesTest = FacadeFixture;

TEST_F(SdkScenesTest, EverySceneOfTheBundleResolvesWithEveryModuleRegistered) {
    SdkUserCentreClasses::registerClasses();
    const auto check = platform::testkit::SceneChecker::checkBundle(env_->bundlePath() + "/ZIDEZ.bundle");
    EXPECT_TRUE(check.ok()) << check.describe();
    for (const char* scene : {"PVUserShow/PVAlterLoginVC", "PVUserShow/PVHelperVC", "PVUserShow/PVUserHtmlVC",
                              "PVNewPayVC/PVNewPayVC", "DMNRealNameView", "DMNSubNameCell"})
        EXPECT_EQ(check.scenes.count(scene), 1U) << scene;
}

} // namespace
} // namespace facadetest
