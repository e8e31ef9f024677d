/*
 * Loads scene and nib files from the fixtures folder and checks the objects they produce:
 * properties, outlets, actions, constraints, segues and error reports. A storyboard yields a
 * controller whose view is built only when view() is first asked for, and that is when outlets are
 * connected. Tests that need touches or layout go through showHost, which puts the initial
 * controller in a navigation controller inside the window and then drives it with `ui`. The broken
 * fixtures are loaded on purpose, to see that problems are reported while the usable parts
 * survive.
 */
#include "SceneClasses.h"

#include "../ui/UiFixture.h"

#include "platform/scene/Nib.h"
#include "platform/scene/Storyboard.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/scene/SceneChecker.h"
#include "platform/testkit/ui/ControllerDriver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchRouter.h"

using namespace platform;

class SceneTest : public UiFixture {
protected:
    // The classes are registered before any scene is made, since the files refer to them by name.
    // A failed assertion here is fatal, so the test body does not run without a storyboard.
    void SetUp() override {
        UiFixture::SetUp();
        registerSceneTestClasses();
        storyboard = Storyboard::load("Panel", fixturesPath());
        ASSERT_TRUE(storyboard);
    }
    // Expects the initial scene to be a TestHost; otherwise the cast gives null. The navigation
    // controller is kept in `nav` so that tests can look at its stack.
    std::shared_ptr<TestHost> showHost() {
        auto host = std::dynamic_pointer_cast<TestHost>(storyboard->instantiateInitialViewController());
        nav = std::make_shared<NavigationController>(host);
        ViewController::setRootViewController(*game, nav);
        ui.settle();
        return host;
    }
    std::shared_ptr<Storyboard> storyboard;
    std::shared_ptr<NavigationController> nav;
};

TEST_F(SceneTest, ANestedCustomViewGetsItsOwnOutletsBeforeItAwakesAndTheControllerBeforeViewDidLoad) {
    auto host = std::dynamic_pointer_cast<TestHost>(storyboard->instantiateViewController("Host"));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->title(), "host");
    // The title is already set while the view is not yet loaded; the view() call below starts the
    // loading.
    EXPECT_FALSE(host->isViewLoaded());
    host->view();
    EXPECT_TRUE(host->outletSetAtViewDidLoad);

    auto panel = host->loginView;
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->outletsSetAtAwake);
    EXPECT_EQ(panel->loginBtn->title(ControlStateSelected), "登录中");
    EXPECT_EQ(panel->loginBtn->titleColor(), Color::rgba(1, 128 / 255.0, 0));
    EXPECT_EQ(panel->loginBtn->tag(), 7);
    EXPECT_EQ(panel->registerName->placeholder(), "用户名");
    EXPECT_EQ(panel->registerName->keyboardType(), KeyboardType::NumberPad);
    EXPECT_EQ(panel->registerName->returnKeyType(), ReturnKeyType::Done);
    // TestHost has two bases, so the cast picks the address of its TextFieldDelegate part, which
    // is the pointer the field holds.
    EXPECT_EQ(panel->registerName->delegate().get(), static_cast<TextFieldDelegate*>(host.get()));
    EXPECT_EQ(panel->loginViewH->constant(), 100);
    // Design frames are in place before any layout pass.
    EXPECT_EQ(panel->frame(), (Rect{0, 100, 300, 400}));
}

TEST_F(SceneTest, ActionsGoToTheObjectsTheFileNames) {
    auto host = showHost();
    auto panel = host->loginView;
    ui.tap(panel->loginBtn);
    EXPECT_EQ(panel->logins, 1);
    EXPECT_EQ(panel->lastSender, panel->loginBtn.get());
}

TEST_F(SceneTest, AStackSectionOfHeightZeroCollapsesAndItsControlsCannotBeReached) {
    auto host = showHost();
    auto panel = host->loginView;
    auto registerBtn = panel->registerBtn.lock();
    // The sign-up section starts with height 0. The button's point on screen is still computed,
    // but neither a hit test nor a tap there may reach the button.
    const Point registerPoint = testkit::UiDriver::centerOnScreen(*registerBtn);
    EXPECT_NE(TouchRouter::hitTest(registerPoint), registerBtn);
    ui.tap(registerBtn);
    EXPECT_EQ(host->registrations, 0);

    // Open the sign-up section, close the sign-in one: nothing moves before the layout pass.
    panel->loginViewH->setConstant(0);
    panel->registerH->setConstant(100);
    // New constants do not touch frames by themselves; the section keeps height 0 until the layout
    // call that follows.
    EXPECT_EQ(registerBtn->superview()->frame().height(), 0);
    ui.layout();
    EXPECT_EQ(panel->loginBtn->superview()->frame(), (Rect{0, 0, 300, 0}));
    // The sign-in section has shrunk to 0 but still stands in the stack, so the next one starts at
    // 0 + 0 + 20, with the gap kept.
    EXPECT_EQ(registerBtn->superview()->frame(), (Rect{0, 20, 300, 100}));
    ui.tap(registerBtn);
    EXPECT_EQ(host->registrations, 1);
    ui.tap(panel->loginBtn);
    EXPECT_EQ(panel->logins, 0);
}

TEST_F(SceneTest, AnchoredViewsFollowTheActualScreen) {
    ui.setScreenSize({414, 736});
    // The window is given the new bounds by hand, before the host is loaded into it.
    game->setFrame(Screen::main().bounds());
    auto host = showHost();
    ui.layout();
    // The view has no outlet, so it is found by its width; the check for exactly one match guards
    // the index below.
    auto corner =
        testkit::UiDriver().findAll([](const View& v) { return v.frame().width() == 60; }, host->view());
    ASSERT_EQ(corner.size(), 1u);
    // The view stays at the right edge: 414 - 60 = 354.
    EXPECT_EQ(corner[0]->frame(), (Rect{354, 0, 60, 60}));
    EXPECT_EQ(host->view()->frame(), (Rect{0, 0, 414, 736}));
}

TEST_F(SceneTest, APushSeguePushesTheDestinationSceneOntoTheNavigationController) {
    auto host = showHost();
    auto button = testkit::UiDriver().findAll(
        [](const View& v) {
            return v.frame() == Rect{0, 600, 100, 40};
        },
        host->view());
    ASSERT_EQ(button.size(), 1u);
    ui.tap(button[0]);
    // The push is animated, so the clock is moved on by the length of the transition before the
    // stack is read.
    ui.advance(ViewController::kTransitionDuration);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->topViewController()->className(), "TestPage");
    EXPECT_EQ(nav->topViewController()->title(), "用户协议");
    // Recorded by prepareForSegue, which shows that the source controller was told of the segue.
    EXPECT_EQ(host->segue, "agreement");
}

TEST_F(SceneTest, ANibKeepsItsTopLevelOrderAndMakesTableCells) {
    auto nib = Nib::load("Cell", fixturesPath());
    ASSERT_TRUE(nib);
    auto objects = nib->instantiate();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects.back()->className(), "TestCell");

    auto table = std::make_shared<TableView>(Rect{0, 0, 320, 200});
    nib->registerCells(*table, "DMNSubNameCell");
    // The table has no used cells to hand back, so this one has to be made from the nib.
    auto cell = std::dynamic_pointer_cast<TestCell>(table->dequeueReusableCell("DMNSubNameCell", {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->awoke);
    // The label must sit under the content view, not directly on the cell.
    EXPECT_TRUE(cell->nickNameL->isDescendantOf(*cell->contentView()));
    EXPECT_EQ(cell->reuseIdentifier(), "DMNSubNameCell");
}

TEST_F(SceneTest, BrokenFilesAreClearErrorsAndTheRestStillLoads) {
    // Created before the loads so that their messages are caught.
    testkit::LogCapture captured;
    EXPECT_EQ(Storyboard::load("Absent", fixturesPath()), nullptr);
    EXPECT_TRUE(captured.contains("storyboard Absent: no scene file"));
    // A name that leads out of the given folder yields null, although Panel is a valid name within
    // it.
    EXPECT_EQ(Storyboard::load("../Panel", fixturesPath()), nullptr);
    EXPECT_EQ(storyboard->instantiateViewController("Nope"), nullptr);
    EXPECT_TRUE(captured.contains("no scene \"Nope\""));

    auto broken = Storyboard::load("Broken", fixturesPath());
    ASSERT_TRUE(broken);
    // Shared with the loader because many problems can only arise in host->view(), after the
    // instantiate call has returned. It is therefore read after that.
    auto report = std::make_shared<SceneReport>();
    auto host = std::dynamic_pointer_cast<TestHost>(broken->instantiateViewController("Bad", report));
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->view());
    // An outlet that names an object of the wrong type stays null, and the view still keeps two
    // subviews.
    EXPECT_EQ(host->loginView, nullptr);
    EXPECT_EQ(host->view()->subviews().size(), 2u);

    // Joins the problems into one text, so each expected phrase can be searched for whatever the
    // order of the reports.
    const std::string text = [&] {
        std::string all;
        for (const auto& p : report->problems)
            all += p + "\n";
        return all;
    }();
    for (const char* expected :
         {"no registered class \"NoSuchView\"", "names \"ghost\", which is not an object",
          "the outlet TestHost.loginView cannot hold a Label",
          "class TestHost has no outlet \"noSuchOutlet\"", "class TestHost has no action \"noSuchAction:\"",
          "which is not a control", "the segue to \"Missing\" cannot be made",
          "no property \"colour\" on Label", "property \"text\" of Label has a value of the wrong form",
          "the frame of Label is not [x, y, width, height]", "has no \"kind\""})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(SceneTest, TheCheckerLoadsEverySceneAndReportsWhatDoesNotResolve) {
    testkit::LogCapture quiet;
    auto check = testkit::SceneChecker::checkBundle(fixturesPath());
    EXPECT_FALSE(check.ok());
    // Storyboard scenes are keyed as file/scene and a nib by its name alone. A missing key makes
    // at() throw, which fails the test.
    EXPECT_TRUE(check.scenes.at("Panel/Host").problems.empty()) << check.describe();
    EXPECT_TRUE(check.scenes.at("Panel/Page").problems.empty());
    EXPECT_TRUE(check.scenes.at("Cell").problems.empty());
    EXPECT_TRUE(check.scenes.at("Game/Game").problems.empty()) << check.describe();
    EXPECT_FALSE(check.scenes.at("Broken/Bad").problems.empty());
    EXPECT_NE(check.describe().find("the initial scene is not one of its scenes"), std::string::npos);
    EXPECT_TRUE(check.connected("Panel/Host", "outlet host.loginView -> panel"));
    EXPECT_TRUE(check.connected("Panel/Host", "action loginBtn -> panel login:"));
    EXPECT_TRUE(check.connected("Panel/Host", "segue pushBtn -> Page"));
}

TEST_F(SceneTest, TheGameScreenTakesTheNameViewControllerAndThePlatformsControllerKeepsItsOwn) {
    // Hides the fixture's window of the same name for the rest of this test.
    auto game = Storyboard::load("Game", fixturesPath());
    ASSERT_TRUE(game);
    auto screen = std::dynamic_pointer_cast<TestGameScreen>(game->instantiateInitialViewController());
    ASSERT_TRUE(screen) << "\"ViewController\" in a scene file is the program's game screen";
    // The outlet is filled while the view loads, so titleLabel is read only after this call.
    screen->view();
    ASSERT_TRUE(screen->titleLabel);
    EXPECT_EQ(screen->titleLabel->text(), "游戏");

    auto plain = game->instantiateViewController("Plain");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(std::dynamic_pointer_cast<TestGameScreen>(plain));
    EXPECT_EQ(plain->className(), "PlatformViewController");
    auto& registry = ClassRegistry::shared();
    // The first name here means TestGameScreen, so the check follows the registered parents, not
    // the C++ type names.
    for (const char* controller : {"ViewController", "NavigationController", "TestHost"})
        EXPECT_TRUE(registry.isKindOf(controller, "PlatformViewController")) << controller;
}
