// The scene files of the sign-in chain's sub-screens resolve every name against the registered
// classes and make each connection their screens rely on.

#include "platform/testkit/scene/SceneChecker.h"
#include "tests/sdk/account/SubScreensFixture.h"

#include <gtest/gtest.h>

namespace {

using SubScreenScenesTest = subscreens::SubScreensFixture;

// The comparison goes one way: every line listed must be connected, while a scene may hold further
// connections without failing.
TEST_F(SubScreenScenesTest, EverySubScreenSceneResolvesAndIsWired) {
    // Scenes are named by their path inside the bundle, without an extension. A name added here
    // needs an entry in the table below too, or its own problems and connections are not looked
    // at.
    const auto check = platform::testkit::SceneChecker::checkBundle(
        env_->bundlePath() + "/ZIDEZ.bundle",
        {"PVUserShow/PVNoticeVC", "PVUserShow/DMNSubNameVC", "PVUserShow/PVShowHTMLVC",
         "PVUserShow/PVForgetPasswordVC", "DMNRealNameView", "DMNSubNameCell"});
    EXPECT_TRUE(check.fileProblems.empty()) << check.describe();
    // An outlet line reads "owner.outlet -> target" and an action line "control -> receiver
    // method". So "action btn -> panel btnClick" means that btn calls btnClick on panel. The names
    // are the ids used within that scene.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"DMNRealNameView",
         {"outlet panel.nameView -> nameBox", "outlet panel.numberView -> numberBox",
          "outlet panel.realNameF -> realNameF", "outlet panel.userNumberF -> userNumberF",
          "outlet panel.btn -> btn", "outlet panel.refuseBtn -> refuseBtn", "action btn -> panel btnClick",
          "action refuseBtn -> panel cancelBtnClick"}},
        {"DMNSubNameCell", {"outlet cell.nickNameL -> nickNameL"}},
        {"PVUserShow/DMNSubNameVC",
         {"outlet subName.nameL -> nameL", "outlet subName.tableView -> subNameTable",
          "outlet subName.addBtn -> addBtn", "outlet subName.viewTop -> viewTop",
          "outlet subName.viewMid -> viewMid", "outlet subNameTable.dataSource -> subName",
          "outlet subNameTable.delegate -> subName", "action addBtn -> subName addSubName",
          "action loginOutBtn -> subName loginOut"}},
        {"PVUserShow/PVNoticeVC",
         {"outlet notice.textView -> noticeText", "action noticeClose -> notice doCloseBtnClick"}},
        {"PVUserShow/PVShowHTMLVC",
         {"outlet agreement.WebView -> agreementPage", "outlet agreementPage.delegate -> agreement"}},
        {"PVUserShow/PVForgetPasswordVC", {"outlet forgetPassword.web -> forgetPasswordPage"}},
    };
    for (const auto& [scene, lines] : expected) {
        SCOPED_TRACE(scene);
        const auto found = check.scenes.find(scene);
        // This must stop the test, because the next line reads through the iterator. A scene
        // listed in the table but not checked above ends up here.
        ASSERT_NE(found, check.scenes.end());
        EXPECT_TRUE(found->second.problems.empty()) << check.describe();
        for (const auto& line : lines)
            EXPECT_TRUE(check.connected(scene, line)) << line;
    }
}

} // namespace
