// The real-name form on the sign-in panel: its two layouts, the check it sends, the server's
// answers as the user sees them, refusing, and the delegate it reports to.

#include "sdk/account/DMNRealNameView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "tests/sdk/account/SubScreensFixture.h"

#include <gtest/gtest.h>

namespace {

using platform::Rect;
using platform::testkit::Gallery;
using subscreens::SubScreensFixture;

// Counts what the form reports.
class Owner : public DMNRealNameDelegate {
public:
    // The method shares its name with the form's class and hides it inside this scope, so the type
    // has to be written with the class keyword here and in the field below.
    void DMNRealNameView(class DMNRealNameView& realNameView,
                         const std::shared_ptr<LoginResult>& Response) override {
        ++calls;
        view = &realNameView;
        response = Response;
    }
    int calls = 0;
    // A plain pointer that owns nothing; the tests just compare it with the form they hold.
    class DMNRealNameView* view = nullptr;
    std::shared_ptr<LoginResult> response;
};

// Hears nothing: the method is not implemented.
class DeafOwner : public DMNRealNameDelegate {};

// Passing nullopt leaves the cancel setting absent, which is a different input from "0". The user
// name set here is the one the identity check is later expected to send as "i".
std::shared_ptr<LoginResult> signInReply(std::optional<std::string> isCancel) {
    auto reply = std::make_shared<LoginResult>();
    reply->setUserName(subscreens::kUserName);
    reply->setRz(std::string("1"));
    reply->setIsCancel(std::move(isCancel));
    return reply;
}

class RealNameFixture : public SubScreensFixture {
protected:
    // Puts a new form on a stand-in for the sign-in panel in the middle of the dimmed game, as the
    // sign-in chain does.
    std::shared_ptr<DMNRealNameView> showForm(std::optional<std::string> isCancel,
                                              const std::shared_ptr<DMNRealNameDelegate>& owner) {
        host_->view()->setBackgroundColor(platform::Color::white(0.18, 1));
        // Centred on a 375 by 667 screen: 37.5 + 300 + 37.5 = 375 and 178.5 + 310 + 178.5 = 667.
        // The panel has the same size as the form, which therefore covers it.
        panel_ = std::make_shared<platform::View>(Rect(37.5, 178.5, 300, 310));
        host_->view()->addSubview(panel_);
        auto form = DMNRealNameView::realNameView();
        if (!form)
            return nullptr;
        form->setTag(1000);
        // The reply goes in before the form joins the panel and is laid out, because the layout of
        // the buttons depends on its cancel setting.
        form->setReponse(signInReply(std::move(isCancel)));
        form->setDelegate(owner);
        panel_->addSubview(form);
        ui_.settle();
        return form;
    }
    // Types through the UI driver instead of setting the texts directly, so the fields receive
    // input the way a user gives it.
    void fillIn(DMNRealNameView& form, const std::string& name, const std::string& number) {
        ui_.type(form.realNameF(), name);
        ui_.type(form.userNumberF(), number);
    }

    // Kept so that tests that loop over cases can take the panel off the host, and its form with
    // it, before showing the next one.
    std::shared_ptr<platform::View> panel_;
};

TEST_F(RealNameFixture, TheFormComesFromItsNibAtItsFixedSizeWithRoundedBorderedFields) {
    auto form = showForm(std::nullopt, nullptr);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->frame(), Rect(0, 0, 300, 310));
    for (const auto& box : {form->nameView(), form->numberView()}) {
        ASSERT_TRUE(box);
        EXPECT_EQ(box->layer()->cornerRadius(), 5);
        EXPECT_EQ(box->layer()->borderWidth(), 1);
        EXPECT_EQ(box->layer()->borderColor(), platform::Color::lightGray());
    }
    for (const auto& button : {form->btn(), form->refuseBtn()}) {
        ASSERT_TRUE(button);
        EXPECT_EQ(button->layer()->cornerRadius(), 5);
    }
    EXPECT_EQ(form->realNameF()->placeholder(), "请输入真实姓名");
    EXPECT_EQ(form->userNumberF()->placeholder(), "请输入身份证号码");
}

TEST_F(RealNameFixture, RefusingIsOfferedUnlessTheSignInReplyForbidsIt) {
    struct Case {
        std::optional<std::string> isCancel;
        bool refuseShown;
        Rect submit;
        const char* picture;
    };
    // Only "1" withdraws the refuse button; an absent value and "0" both keep it. Without it the
    // submit button widens to the left: its x goes from 158 to 18 and its width from 124 to 264,
    // while the right edge stays at 158 + 124 = 18 + 264 = 282.
    const Case cases[] = {
        {std::nullopt, true, Rect(158, 240, 124, 46), "account-realname-with-refuse"},
        {std::string("0"), true, Rect(158, 240, 124, 46), nullptr},
        {std::string("1"), false, Rect(18, 240, 264, 46), "account-realname-without-refuse"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isCancel.value_or("(absent)"));
        auto form = showForm(c.isCancel, nullptr);
        ASSERT_TRUE(form);
        EXPECT_EQ(platform::testkit::UiDriver::isShown(*form->refuseBtn()), c.refuseShown);
        EXPECT_EQ(form->btn()->frame(), c.submit);
        // Every later layout pass keeps it so.
        form->setNeedsLayout();
        // Forces a second pass, which would expose a layout that shifts or widens the button again
        // each time it runs.
        ui_.layout();
        EXPECT_EQ(form->btn()->frame(), c.submit);
        if (c.picture)
            Gallery::capture(c.picture);
        panel_->removeFromSuperview();
    }
}

TEST_F(RealNameFixture, AnAcceptedCheckShowsTheServersWordsAndReportsOneSecondLater) {
    auto owner = std::make_shared<Owner>();
    auto form = showForm(std::nullopt, owner);
    ASSERT_TRUE(form);
    // Taken before the check is sent, because the later report must hand back this sign-in reply
    // and not the server's answer to the check.
    const auto reply = form->reponse();
    fillIn(*form, "张三", "110101199003074512");
    ui_.tap(form->btn());

    EXPECT_EQ(lastUrl(), subscreens::kApiRoot + "login/idcheck");
    // "r" and "id" come from the two fields, while "i" is the user name from the sign-in reply.
    // The whole dictionary is compared, so an extra key would fail as well.
    EXPECT_EQ(lastFields(), (platform::Value(platform::Dictionary{
                                {"r", "张三"}, {"i", subscreens::kUserName}, {"id", "110101199003074512"}})));
    ASSERT_TRUE(answerCoded("login/idcheck", platform::Dictionary{{"z", "1"}, {"b", "认证成功"}}));
    EXPECT_TRUE(toastShown("认证成功"));
    // Stops just short of the one-second delay; the remaining 0.01 further down completes it and
    // must release the report.
    ui_.advance(0.99);
    EXPECT_EQ(owner->calls, 0);
    // Taken off the screen meanwhile: the pending report still comes, with the form.
    form->removeFromSuperview();
    ui_.advance(0.01);
    EXPECT_EQ(owner->calls, 1);
    EXPECT_EQ(owner->view, form.get());
    EXPECT_EQ(owner->response, reply);
    // Runs far past the delay to show that the report comes once and does not repeat.
    ui_.advance(5);
    EXPECT_EQ(owner->calls, 1);
}

TEST_F(RealNameFixture, AnUnsuccessfulCheckShowsWhyAndKeepsTheFormForAnotherTry) {
    // A null toast means that no toast is checked for that case. The count matters because the
    // unreachable case shows the same text twice.
    struct Case {
        const char* name;
        std::function<bool()> answer;
        const char* toast;
        std::size_t toasts;
    };
    const Case cases[] = {
        {"refused",
         [this] {
             return answerCoded("login/idcheck", platform::Dictionary{{"z", "0"}, {"b", "身份证号码有误"}});
         },
         "身份证号码有误", 1},
        // The form's own toast, then the request's.
        {"unreachable", [this] { return failTransport("login/idcheck"); }, "无法连接服务器", 2},
        {"undecodable", [this] { return answerUndecodable("login/idcheck"); }, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new owner for each case starts its count at zero, so a call from an earlier case
        // cannot be mistaken for one from this case.
        auto owner = std::make_shared<Owner>();
        auto form = showForm(std::nullopt, owner);
        ASSERT_TRUE(form);
        fillIn(*form, "李四", "12345");
        ui_.tap(form->btn());
        ASSERT_TRUE(c.answer());
        if (c.toast) {
            EXPECT_EQ(shownCount(c.toast), c.toasts);
        }
        // Three seconds exceed the one-second delay of an accepted check, so a report scheduled by
        // mistake would have arrived by now.
        ui_.advance(3);
        EXPECT_EQ(owner->calls, 0);
        EXPECT_TRUE(form->superview());
        EXPECT_EQ(form->realNameF()->text(), "李四");
        EXPECT_EQ(form->userNumberF()->text(), "12345");
        panel_->removeFromSuperview();
    }
}

TEST_F(RealNameFixture, EmptyFieldsAreSentAsTheyAreAndEveryTapSendsOneCheck) {
    auto form = showForm(std::nullopt, std::make_shared<Owner>());
    ASSERT_TRUE(form);
    ui_.tap(form->btn());
    EXPECT_EQ(lastFields(),
              (platform::Value(platform::Dictionary{{"r", ""}, {"i", subscreens::kUserName}, {"id", ""}})));
    // The second tap comes while the first check is still unanswered, and it must send another
    // one: the form neither blocks nor merges repeated taps.
    ui_.tap(form->btn());
    EXPECT_EQ(sentTo("login/idcheck"), 2u);
}

TEST_F(RealNameFixture, RefusingReportsAtOnceWithoutAskingTheServer) {
    auto owner = std::make_shared<Owner>();
    auto form = showForm(std::string("0"), owner);
    ASSERT_TRUE(form);
    ui_.tap(form->refuseBtn());
    // No time passes between the tap and this check, so unlike an accepted check the refusal is
    // reported without delay.
    EXPECT_EQ(owner->calls, 1);
    EXPECT_EQ(owner->response, form->reponse());
    EXPECT_EQ(net_.count(), 0u);
    // The form stays until its owner removes it.
    EXPECT_TRUE(form->superview());
}

TEST_F(RealNameFixture, AnOwnerThatDoesNotListenIsNeverCalledAndTheFormStays) {
    auto form = showForm(std::nullopt, std::make_shared<DeafOwner>());
    ASSERT_TRUE(form);
    // Refusing leaves the form in place, which is why the same form can go on to send a check.
    // Both routes to the delegate are thus tried against an owner that implements neither.
    ui_.tap(form->refuseBtn());
    ui_.tap(form->btn());
    ASSERT_TRUE(answerCoded("login/idcheck", platform::Dictionary{{"z", "1"}, {"b", "认证成功"}}));
    ui_.advance(2);
    EXPECT_TRUE(form->superview());
}

TEST_F(RealNameFixture, ATouchOnTheFormPutsTheKeyboardAway) {
    auto form = showForm(std::nullopt, nullptr);
    ASSERT_TRUE(form);
    ui_.type(form->realNameF(), "王");
    ASSERT_TRUE(form->realNameF()->isFirstResponder());
    // The point is given in the form's coordinates. At y 228 it lies above the submit button,
    // which starts at y 240, so the touch does not submit the form.
    ui_.tapAt(form->toScreen({150, 228}));
    EXPECT_FALSE(form->realNameF()->isFirstResponder());
}

} // namespace
