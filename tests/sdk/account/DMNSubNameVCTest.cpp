// The sub-account chooser as the last step of a sign-in: the list and the add button's limit,
// the nickname rule, the add request and every kind of reply to it, picking and signing out.

#include "sdk/account/DMNSubNameVC.h"
#include "platform/scene/Storyboard.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "sdk/account/DMNSubNameCell.h"
#include "sdk/core/NSString+URLEncode.h"
#include "tests/sdk/account/SubScreensFixture.h"

#include <gtest/gtest.h>

namespace {

using platform::Dictionary;
using platform::Value;
using platform::testkit::ControllerDriver;
using platform::testkit::Gallery;
using platform::testkit::UiDriver;
using subscreens::subAccounts;

// The chooser requests the first path by itself when it is presented and the second when a
// nickname is added. Tests answer the two separately by these names.
constexpr const char* kListPath = "login/iosxiaohao";
constexpr const char* kAddPath = "login/iosaddxiaohao";

// Records what the chooser reports: picked entries in the order they arrive, and the number of
// sign-outs.
class Owner : public DMNSubNameVCDelegate {
public:
    void
    didSelectedDMNSubNameVCTableViewWithResponse(const std::shared_ptr<DMNSubNameModel>& model) override {
        picked.push_back(model);
    }
    void DMNSubNameVCLoginOut() override { ++signOuts; }
    std::vector<std::shared_ptr<DMNSubNameModel>> picked;
    int signOuts = 0;
};

// Implements neither method.
class DeafOwner : public DMNSubNameVCDelegate {};

class ChooserFixture : public subscreens::SubScreensFixture {
protected:
    // Presents the chooser full screen over the host, as the sign-in chain does.
    std::shared_ptr<DMNSubNameVC> present(const std::shared_ptr<DMNSubNameVCDelegate>& owner) {
        // The storyboard and the cast below can each yield null; the helper passes that on, and
        // the tests assert on the result before using the chooser.
        auto storyboard = platform::Storyboard::load("PVUserShow", URLEncode::getBundlePath());
        if (!storyboard)
            return nullptr;
        auto chooser =
            std::dynamic_pointer_cast<DMNSubNameVC>(storyboard->instantiateViewController("DMNSubNameVC"));
        if (!chooser)
            return nullptr;
        chooser->setModalPresentationStyle(platform::PresentationStyle::FullScreen);
        host_->presentViewController(chooser, true);
        // Set once presentation has begun, so nothing the chooser does before this line can reach
        // the owner.
        chooser->setDelegate(owner);
        ControllerDriver::waitForTransitions();
        return chooser;
    }
    // ... and answers its list request with `count` sub-accounts.
    std::shared_ptr<DMNSubNameVC> presentWithList(int count,
                                                  const std::shared_ptr<DMNSubNameVCDelegate>& owner) {
        auto chooser = present(owner);
        if (chooser)
            answerGzip(kListPath, Dictionary{{"code", "1"}, {"msg", "ok"}, {"data", subAccounts(count)}});
        ui_.settle();
        return chooser;
    }

    // Taps the add button, types into the alert and confirms; false when no alert came.
    bool addNickName(DMNSubNameVC& chooser, const std::string& nickName) {
        // Goes through the real button, so it works only while that button is shown and no overlay
        // covers it. A test that adds several names must finish each request before the next call.
        ui_.tap(chooser.addBtn());
        auto alert = ControllerDriver::presentedAlert(std::string("添加新小号"));
        if (!alert)
            return false;
        // An empty name skips typing altogether, so confirming meets an untouched field.
        if (!nickName.empty())
            ControllerDriver::typeIntoAlertField(alert, 0, nickName);
        return ControllerDriver::tapAlertAction(alert, "确认");
    }

    // Takes the count from the table itself, so a list that was received but never passed on to
    // the table would not satisfy the tests.
    static int rows(DMNSubNameVC& chooser) { return ControllerDriver::rowCount(*chooser.tableView()); }
    static bool addShown(DMNSubNameVC& chooser) { return UiDriver::isShown(*chooser.addBtn()); }
    // An overlay that still blocks the screen (one that is fading out no longer does).
    static bool blocked(DMNSubNameVC& chooser) {
        // Looks at the direct subviews of the chooser's view. The overlay's own hiding state
        // decides, so a test can check right after a reply without waiting for the fade.
        for (const auto& view : chooser.view()->subviews())
            if (auto overlay = std::dynamic_pointer_cast<platform::ProgressOverlay>(view);
                overlay && !overlay->isHiding())
                return true;
        return false;
    }
    // Turns false as soon as a dismissal starts, before its animation has finished; the pick and
    // sign-out tests rely on that.
    bool presented(const std::shared_ptr<DMNSubNameVC>& chooser) const {
        return host_->presentedViewController() == chooser;
    }
};

TEST_F(ChooserFixture, TheAddButtonGoesOnlyWhenTheListHoldsExactlyTen) {
    struct Case {
        int count;
        bool addShown;
        const char* picture;
    };
    // The button depends on equality with ten and not on a threshold: 9 and 11 both keep it, and
    // only 10 hides it.
    const Case cases[] = {{0, true, "account-subname-empty"},
                          {9, true, nullptr},
                          {10, false, "account-subname-ten"},
                          {11, true, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto chooser = presentWithList(c.count, std::make_shared<Owner>());
        ASSERT_TRUE(chooser);
        EXPECT_EQ(lastFields().find("z")->asText(), subscreens::kUserName);
        EXPECT_EQ(chooser->nameL()->text(), subscreens::kUserName);
        EXPECT_EQ(rows(*chooser), c.count);
        EXPECT_EQ(addShown(*chooser), c.addShown);
        if (c.picture)
            Gallery::capture(c.picture);
        // The host has to be free again before the next case presents its own chooser.
        chooser->dismissViewController(false);
        ControllerDriver::waitForTransitions();
    }
}

TEST_F(ChooserFixture, ARowShowsTheNicknameOnlyAndKeepsNoEntry) {
    auto chooser = presentWithList(3, std::make_shared<Owner>());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(ControllerDriver::visibleRowTexts(*chooser->tableView()),
              (std::vector<std::string>{"小号1", "小号2", "小号3"}));
    for (const auto& cell : chooser->tableView()->visibleCells()) {
        auto row = std::dynamic_pointer_cast<DMNSubNameCell>(cell);
        ASSERT_TRUE(row);
        // The cell gets the nickname text and no entry, so code that handles a row cannot read the
        // sub-account from its cell.
        EXPECT_FALSE(row->model());
    }
    EXPECT_EQ(chooser->tableView()->rowHeight(), 50);
    EXPECT_EQ(chooser->tableView()->separatorStyle(), platform::TableViewSeparatorStyle::None);
}

TEST_F(ChooserFixture, OnALandscapeScreenTheChooserFillsItWithTheButtonsAtTheRightEdge) {
    // Rotated before presenting, so the chooser is measured at 667 by 375 from its first layout.
    ASSERT_TRUE(ui_.rotate(platform::Orientation::LandscapeRight));
    auto chooser = presentWithList(4, std::make_shared<Owner>());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->view()->frame(), platform::Rect(0, 0, 667, 375));
    // The point 100 to the right of the button's left edge must land at 667 - 16 = 651, which
    // leaves a margin of 16 on the right.
    EXPECT_EQ(chooser->addBtn()->toScreen({100, 0}).x, 667 - 16);
    // The table's top plus its height gives its bottom edge, expected at 375 - 16 = 359.
    EXPECT_EQ(chooser->tableView()->toScreen({0, 0}).y + chooser->tableView()->bounds().height(), 375 - 16);
    Gallery::capture("account-subname-landscape");
}

TEST_F(ChooserFixture, NicknamesOfOneToEightUnitsAreSentAsTypedAndOthersAreRefusedHere) {
    struct Case {
        const char* nickName;
        bool sent;
    };
    // Length is counted in UTF-16 units: a Chinese character here takes one and an emoji two, so
    // four emoji reach the limit of 8 and one more letter makes 9. The last name is split into two
    // literals because a letter "a" directly after the hex escape would be read as part of it.
    const Case cases[] = {
        {"", false},
        {"a", true},
        {"一二三四五六七八", true},
        {"一二三四五六七八九", false},
        {" a b c d", true}, // spaces count and are kept
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true}, // 4 emoji = 8 units
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
         "a",
         false}, // 9 units
    };
    auto chooser = presentWithList(2, std::make_shared<Owner>());
    ASSERT_TRUE(chooser);
    // Running total of add requests. A refused name must leave it unchanged, which shows that the
    // rule is applied before anything is sent.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nickName);
        ASSERT_TRUE(addNickName(*chooser, c.nickName));
        if (c.sent) {
            ++sent;
            ASSERT_EQ(sentTo(kAddPath), sent);
            EXPECT_EQ(lastFields().find("x")->asText(), c.nickName);
            EXPECT_FALSE(toastShown("请输入有效字符"));
            // Ends the request so that its overlay lifts; otherwise the next case could not tap
            // the add button. A failed request also leaves the list as it was.
            ASSERT_TRUE(failTransport(kAddPath));
        } else {
            EXPECT_EQ(sentTo(kAddPath), sent);
            EXPECT_TRUE(toastShown("请输入有效字符"));
        }
        ui_.advance(3); // the toast goes
    }
}

TEST_F(ChooserFixture, TheAlertAsksForANameAndItsCancelSendsNothing) {
    auto chooser = presentWithList(2, std::make_shared<Owner>());
    ASSERT_TRUE(chooser);
    ui_.tap(chooser->addBtn());
    auto alert = ControllerDriver::presentedAlert(std::string("添加新小号"));
    ASSERT_TRUE(alert);
    EXPECT_FALSE(alert->message());
    ASSERT_EQ(alert->textFields().size(), 1u);
    EXPECT_EQ(alert->textFields()[0]->placeholder(), "名称不能超过8个字符");
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0]->style(), platform::AlertAction::Style::Destructive);
    EXPECT_EQ(alert->actions()[1]->style(), platform::AlertAction::Style::Default);
    // A valid name is typed before cancelling, so the zero requests below come from the cancel
    // button and not from the length rule.
    ControllerDriver::typeIntoAlertField(alert, 0, "小号");
    Gallery::capture("account-subname-add-alert");
    ASSERT_TRUE(ControllerDriver::tapAlertAction(alert, "取消"));
    EXPECT_EQ(sentTo(kAddPath), 0u);
    EXPECT_FALSE(ControllerDriver::presentedAlert());
}

TEST_F(ChooserFixture, TheAddRequestCarriesTheAccountGameChannelAppAndNickname) {
    auto chooser = presentWithList(1, std::make_shared<Owner>());
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(addNickName(*chooser, "新号"));
    EXPECT_EQ(lastUrl(), subscreens::kApiRoot + kAddPath);
    const Value fields = lastFields();
    EXPECT_EQ(fields.find("z")->asText(), subscreens::kUserName);
    EXPECT_EQ(fields.find("c")->asText(), "778");
    EXPECT_EQ(fields.find("f")->asText(), "app-9");
    // Only the presence of this field is checked, not its value.
    ASSERT_TRUE(fields.find("e"));
    EXPECT_EQ(fields.find("x")->asText(), "新号");
    // Together with the fields above this fixes the set at exactly z, c, f, e and x.
    EXPECT_EQ(fields.asObject().size(), 5u);

    // Signed out meanwhile: the missing user name is left out, never sent as "".
    ShareVale::sharedInstance()->setUserName(std::nullopt);
    // The first request has to end before the next name can be added, because its overlay blocks
    // the button.
    ASSERT_TRUE(failTransport(kAddPath));
    ASSERT_TRUE(addNickName(*chooser, "又一个"));
    // The chooser was opened with a user name, so its absence here shows that the name is read
    // when the request is built and not remembered from the opening.
    EXPECT_FALSE(lastFields().find("z"));
    EXPECT_EQ(lastFields().find("x")->asText(), "又一个");
}

TEST_F(ChooserFixture, AddingTheTenthHidesTheAddButtonForGood) {
    auto chooser = presentWithList(9, std::make_shared<Owner>());
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(addNickName(*chooser, "第十个"));
    // The overlay blocks the screen while the request runs.
    ASSERT_TRUE(blocked(*chooser));
    EXPECT_EQ(chooser->hud()->backgroundColor(), platform::Color::white(0, 0.2));
    ui_.advance(platform::ProgressOverlay::kFadeSeconds); // faded in
    Gallery::capture("account-subname-adding");
    // The tap returns the view that received the touch, so this shows that the overlay keeps the
    // button out of reach while a request runs.
    EXPECT_NE(ui_.tap(chooser->addBtn()), chooser->addBtn());
    // The reply carries the full list of ten rather than just the new entry, and the chooser
    // replaces its rows with it.
    ASSERT_TRUE(
        answerGzip(kAddPath, Dictionary{{"code", "1"}, {"msg", "添加成功"}, {"data", subAccounts(10)}}));
    EXPECT_FALSE(blocked(*chooser));
    EXPECT_FALSE(chooser->hud());
    EXPECT_EQ(rows(*chooser), 10);
    EXPECT_FALSE(addShown(*chooser));

    // A later, shorter list does not bring the button back.
    ui_.advance(1);
    // Called directly because the add button is gone and the alert can no longer be opened by
    // hand.
    chooser->addSubNameWithNickName("再来");
    ASSERT_TRUE(answerGzip(kAddPath, Dictionary{{"code", "1"}, {"data", subAccounts(9)}}));
    EXPECT_EQ(rows(*chooser), 9);
    EXPECT_FALSE(addShown(*chooser));
}

TEST_F(ChooserFixture, EveryAddReplyLiftsTheOverlayAndOnlyAnAcceptedListReplacesTheRows) {
    struct Case {
        const char* name;
        std::function<bool()> answer;
        int rows;
        const char* toast;
    };
    // Only the string "1" counts as accepted; the number 1 is handled as a refusal even though it
    // brings a list. A refusal's toast is the prefix "小号" plus the server's message, so "名称重复"
    // becomes "小号名称重复". Accepted without data empties the list to 0 rows, while data of the wrong
    // type keeps the 3 shown. A null toast means none is checked.
    const Case cases[] = {
        {"accepted",
         [this] {
             return answerGzip(kAddPath, Dictionary{{"code", "1"}, {"data", subAccounts(4)}});
         },
         4, nullptr},
        {"code is the number 1",
         [this] {
             return answerGzip(kAddPath,
                               Dictionary{{"code", 1}, {"msg", "名称重复"}, {"data", subAccounts(4)}});
         },
         3, "小号名称重复"},
        {"refused",
         [this] {
             return answerGzip(kAddPath, Dictionary{{"code", "0"}, {"msg", "已存在"}});
         },
         3, "小号已存在"},
        {"accepted without data",
         [this] {
             return answerGzip(kAddPath, Dictionary{{"code", "1"}});
         },
         0, nullptr},
        // Names no sub-accounts: the shown list stays.
        {"accepted with data that is not a list",
         [this] {
             return answerGzip(kAddPath, Dictionary{{"code", "1"}, {"data", Dictionary{{"nickname", "x"}}}});
         },
         3, nullptr},
        {"undecodable", [this] { return answerUndecodable(kAddPath); }, 3, nullptr},
        {"unreachable", [this] { return failTransport(kAddPath); }, 3, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new chooser with three rows, so 3 afterwards means unchanged,
        // while 4 and 0 mean replaced.
        auto chooser = presentWithList(3, std::make_shared<Owner>());
        ASSERT_TRUE(chooser);
        ASSERT_TRUE(addNickName(*chooser, "新号"));
        ASSERT_TRUE(blocked(*chooser));
        ASSERT_TRUE(c.answer());
        EXPECT_FALSE(blocked(*chooser));
        EXPECT_FALSE(chooser->hud());
        EXPECT_EQ(rows(*chooser), c.rows);
        if (c.toast) {
            EXPECT_TRUE(toastShown(c.toast));
        }
        // An absent message must never be joined to the prefix as text.
        EXPECT_FALSE(toastShown("小号(null)"));
        ui_.advance(3);
        chooser->dismissViewController(false);
        ControllerDriver::waitForTransitions();
    }
}

TEST_F(ChooserFixture, APickGoesToAListeningOwnerAndClosesTheChooser) {
    auto owner = std::make_shared<Owner>();
    auto chooser = presentWithList(3, owner);
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(ControllerDriver::selectRow(*chooser->tableView(), 1));
    ASSERT_EQ(owner->picked.size(), 1u);
    // Row 1 is the second sub-account, hence the name ending in "_2": the pick is matched to the
    // list by its row.
    EXPECT_EQ(owner->picked[0]->username(), subscreens::kUserName + "_778_2");
    EXPECT_EQ(owner->picked[0]->login_time(), "170000002");
    // Checked before the transition is awaited: the dismissal starts with the pick itself, and the
    // view leaves its window only once the animation is over.
    EXPECT_FALSE(presented(chooser));
    ControllerDriver::waitForTransitions();
    EXPECT_FALSE(chooser->view()->window());
}

TEST_F(ChooserFixture, APickThatNobodyHearsLeavesTheChooserOpen) {
    auto chooser = presentWithList(3, std::make_shared<DeafOwner>());
    ASSERT_TRUE(chooser);
    // The chooser closes on a pick only if the owner implements the method, so the user is not
    // left without a chooser when nobody has taken the choice.
    ASSERT_TRUE(ControllerDriver::selectRow(*chooser->tableView(), 0));
    ControllerDriver::waitForTransitions();
    EXPECT_TRUE(presented(chooser));
}

TEST_F(ChooserFixture, SigningOutClosesTheChooserAndTellsAnOwnerThatListens) {
    for (bool listens : {true, false}) {
        SCOPED_TRACE(listens);
        // Created even when the deaf owner is used, so that the checks below can read a count that
        // must stay 0.
        auto owner = std::make_shared<Owner>();
        // Both branches need a common type, so the first is converted to the delegate pointer
        // explicitly and the second then converts to match.
        auto chooser = presentWithList(2, listens ? std::shared_ptr<DMNSubNameVCDelegate>(owner)
                                                  : std::make_shared<DeafOwner>());
        ASSERT_TRUE(chooser);
        ui_.tap(ui_.findByText("退出登录").front());
        // Signing out closes the chooser whether or not the owner listens, unlike a pick.
        EXPECT_FALSE(presented(chooser));
        EXPECT_EQ(owner->signOuts, listens ? 1 : 0);
        EXPECT_TRUE(owner->picked.empty());
        ControllerDriver::waitForTransitions();
    }
}

TEST_F(ChooserFixture, RepliesThatArriveAfterTheChooserClosedChangeNothing) {
    // Holds no ownership, so it can tell whether the closed chooser was really released.
    std::weak_ptr<DMNSubNameVC> gone;
    {
        // The list request is deliberately left unanswered, so two requests are pending when the
        // chooser closes.
        auto chooser = present(std::make_shared<Owner>());
        ASSERT_TRUE(chooser);
        gone = chooser;
        chooser->addSubNameWithNickName("晚到");
        // The overlay takes every touch, so only the host can close the chooser now.
        host_->dismissViewController(true);
        ControllerDriver::waitForTransitions();
        // Gives the overlay's remaining animation time to end before the release is checked.
        ui_.advance(1);
    }
    // Both requests are still unanswered here, so neither of them may keep the chooser alive.
    EXPECT_TRUE(gone.expired());
    // The replies are still delivered after the chooser is gone, so this exercises late callbacks
    // and not cancelled requests.
    EXPECT_TRUE(answerGzip(kListPath, Dictionary{{"code", "1"}, {"data", subAccounts(10)}}));
    EXPECT_TRUE(answerGzip(kAddPath, Dictionary{{"code", "0"}, {"msg", "太晚"}}));
    // A refusal shown by a live chooser would read exactly like this, prefix plus message, so its
    // absence shows that the late reply was dropped.
    EXPECT_FALSE(toastShown("小号太晚"));
}

} // namespace
