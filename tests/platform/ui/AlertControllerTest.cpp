/*
 * Presents alerts on the fixture's root controller and works them as a user would, by taps and
 * typed text. An alert is followed from its presentation through a tap on an action to its
 * dismissal, after which the action's handler runs. Most steps go through ControllerDriver, while
 * plain ui taps show what the alert keeps from the views behind it.
 */
#include "ControllerFixture.h"

#include "platform/testkit/ui/ControllerDriver.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

using namespace platform;
using platform::testkit::ControllerDriver;

TEST_F(ControllerFixture, TheHandlerRunsOnceTheAlertIsGoneAndMayPresentAgain) {
    auto alert = AlertController::make("提示", "根据国家相关规定，需要用户进行实名认证");
    std::shared_ptr<AlertController> retry;
    int handled = 0;
    alert->addAction(AlertAction::make("确定", AlertAction::Style::Default, [&](AlertAction& action) {
        ++handled;
        EXPECT_EQ(action.title(), "确定");
        // The alert has already been dismissed when its handler runs, which is what leaves root
        // free to present the next one from in here.
        EXPECT_EQ(root->presentedViewController(), nullptr);
        retry = AlertController::make("重试", std::nullopt);
        retry->addAction(AlertAction::make("重试", AlertAction::Style::Default));
        root->presentViewController(retry, true);
    }));
    root->presentViewController(alert, true);
    // The presentation is animated, so the test's clock has to move on by one transition before
    // the alert is in place.
    ui.advance(ViewController::kTransitionDuration);
    // An alert leaves its presenter alone.
    EXPECT_TRUE(log.take().empty());

    ASSERT_EQ(ControllerDriver::presentedAlert("提示"), alert);
    // The driver sees the dismissal through before it returns: the handler's effects are checked
    // next without moving the clock.
    EXPECT_TRUE(ControllerDriver::tapAlertAction(alert, "确定"));
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(alert->view()->window(), nullptr);
    EXPECT_EQ(ControllerDriver::presentedAlert(), retry);
    // The retry alert has no action of this title, so the driver reports failure and taps nothing.
    EXPECT_FALSE(ControllerDriver::tapAlertAction(retry, "确定"));
}

TEST_F(ControllerFixture, TheAlertCoversTheWindowAndTakesOneTapOnly) {
    bool behind = false;
    auto button = std::make_shared<Button>(Rect{0, 0, 100, 100});
    button->addTarget(Action{root, root.get(), "tap", [&](Object&, Object*) { behind = true; }},
                      ControlEventTouchUpInside);
    root->view()->addSubview(button);

    auto alert = AlertController::make("添加新小号", std::nullopt);
    int cancels = 0;
    auto cancel =
        AlertAction::make("取消", AlertAction::Style::Destructive, [&](AlertAction&) { ++cancels; });
    alert->addAction(cancel);
    alert->addAction(AlertAction::make("确认", AlertAction::Style::Default));
    root->presentViewController(alert, false);
    ui.settle();

    // The tap goes to the place where the button lies, and the alert covers that corner of the
    // window too.
    ui.tap(button);
    EXPECT_FALSE(behind);
    ui.tap(alert->buttonForAction(*cancel));
    ui.tap(alert->buttonForAction(*cancel)); // the alert is going: ignored
    // The handler is held back until the alert has gone, so the count is read only after the
    // transition.
    ControllerDriver::waitForTransitions();
    EXPECT_EQ(cancels, 1);
    // The same tap now gets through, which shows that it was the alert that stopped it before.
    ui.tap(button);
    EXPECT_TRUE(behind);
}

TEST_F(ControllerFixture, TextFieldsKeepTheirPresetTextAndWhatWasTyped) {
    auto alert = AlertController::make("请输入", std::nullopt);
    alert->addTextField([](TextField& field) {
        field.setPlaceholder("名称不能超过8个字符");
        field.setText("default");
    });
    std::string read;
    // The handler captures alert by reference. A copy of the shared pointer, kept in the alert's
    // own action, would make the alert own itself. The read also shows that the fields keep their
    // text after the dismissal.
    alert->addAction(AlertAction::make("完成", AlertAction::Style::Default,
                                       [&](AlertAction&) { read = alert->textFields()[0]->text(); }));
    root->presentViewController(alert, false);
    ui.settle();

    EXPECT_EQ(alert->textFields()[0]->placeholder(), "名称不能超过8个字符");
    // Typing adds to the preset text and does not replace it: "default" and "-1" give "default-1".
    EXPECT_TRUE(ControllerDriver::typeIntoAlertField(alert, 0, "-1"));
    EXPECT_TRUE(ControllerDriver::tapAlertAction(alert, "完成"));
    EXPECT_EQ(read, "default-1");
}

TEST_F(ControllerFixture, AttributedTitleAndActionColourAreShown) {
    auto alert = AlertController::make("提示", "m");
    auto ok = AlertAction::make("确定", AlertAction::Style::Default);
    ok->setTitleTextColor(Color::orange());
    alert->addAction(ok);
    TextAttributes big;
    big.font = Font::system(18);
    // Set after the plain title given to make(), and it is the one the label has to show.
    alert->setAttributedTitle(AttributedText("提示", big));
    root->presentViewController(alert, false);

    EXPECT_EQ(alert->titleLabel()->attributedText(), alert->attributedTitle());
    EXPECT_EQ(alert->buttonForAction(*ok)->titleColor(), Color::orange());
}
