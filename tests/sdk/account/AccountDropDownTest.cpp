// The remembered-accounts drop-down of the sign-in form: the newest three accounts, newest first,
// growing from its top centre; a picked row fills both fields and closes it.

#include "tests/sdk/account/SignInFixture.h"

#include "platform/ui/TableViewCell.h"

namespace signin {
namespace {

using platform::testkit::ControllerDriver;
using platform::testkit::Gallery;

// Numbers rise towards the end of the list, and the last entry counts as the newest: accounts(2)
// gives account1 then account2, and the drop-down is expected to show account2 on top.
RememberedAccounts::List accounts(int count) {
    RememberedAccounts::List list;
    for (int n = 1; n <= count; ++n)
        list.push_back({"account" + std::to_string(n), "pw" + std::to_string(n)});
    return list;
}

class AccountDropDownTest : public SignInFixture {
protected:
    // Stores the accounts before the form opens. With zero, nothing is stored at all, so the form
    // meets a store this test never wrote to. The return type has to stay void because ASSERT_TRUE
    // leaves the function with a plain return.
    void openWith(int remembered) {
        if (remembered > 0) {
            ASSERT_TRUE(RememberedAccounts::store(accounts(remembered)));
        }
        openAndSettle(results_);
        panel_ = panel();
    }
    // Searches the panel again on each call instead of caching the table, so a null result serves
    // the tests as the sign that the drop-down is closed. The static cast relies on the class name
    // having matched.
    std::shared_ptr<AccountTableView> dropDown() const {
        auto found = ui_.findByClassName("AccountTableView", panel_);
        return found.empty() ? nullptr : std::static_pointer_cast<AccountTableView>(found.front());
    }

    Results results_;
    std::shared_ptr<PVLoginView> panel_;
};

// One parameter set: the number of stored accounts and the row texts expected from top to bottom.
struct Listing {
    int remembered;
    std::vector<std::string> rows;
};

class AccountDropDownListingTest : public AccountDropDownTest,
                                   public ::testing::WithParamInterface<Listing> {};

TEST_P(AccountDropDownListingTest, ItListsTheNewestThreeAccountsNewestFirst) {
    const Listing& c = GetParam();
    openWith(c.remembered);
    ui_.tap(panel_->accuntChange());
    auto table = dropDown();
    ASSERT_TRUE(table);
    EXPECT_TRUE(panel_->accuntChange()->isSelected());
    EXPECT_EQ(panel_->tableView(), table);
    // The height is three rows of 42, 3 * 42 = 126, and it is expected for zero and two accounts
    // too: the table does not shrink to its rows.
    EXPECT_EQ(table->frame(), platform::Rect(18, 116, 264, 126));
    EXPECT_EQ(table->backgroundColor(), platform::Color::rgba(240.0 / 255, 240.0 / 255, 240.0 / 255, 1));
    EXPECT_EQ(table->rowHeight(), 42);
    EXPECT_EQ(ControllerDriver::rowCount(*table), static_cast<int>(c.rows.size()));
    EXPECT_EQ(ControllerDriver::visibleRowTexts(*table), c.rows);
    for (const auto& cell : table->visibleCells())
        EXPECT_EQ(cell->backgroundColor(), platform::Color::clear());
    // Waits out the growth so that the picture shows the table at full size.
    ui_.advance(0.3); // grown
    Gallery::capture("account-signin-dropdown-" + std::to_string(c.remembered));
}

// Zero accounts still open an empty table, two stay below the limit of three, and five exceed it,
// so account2 and account1 drop out.
INSTANTIATE_TEST_SUITE_P(Remembered, AccountDropDownListingTest,
                         ::testing::Values(Listing{0, {}}, Listing{2, {"account2", "account1"}},
                                           Listing{5, {"account5", "account4", "account3"}}),
                         [](const ::testing::TestParamInfo<Listing>& info) {
                             return std::to_string(info.param.remembered) + "_remembered";
                         });

TEST_F(AccountDropDownTest, ItGrowsDownwardsFromItsTopCentre) {
    openWith(2);
    ui_.tap(panel_->accuntChange());
    auto table = dropDown();
    ASSERT_TRUE(table);
    // With the anchor in the middle of the top edge, scaling leaves that edge in place and the
    // table extends downwards.
    EXPECT_EQ(table->layer()->anchorPoint(), (platform::Point{0.5, 0}));
    bool grows = false;
    for (const auto& a : ui_.animationsInFlight())
        if (a.view == table && a.record->keyPath == "transform")
            grows = a.record->duration == 0.3 && std::get<platform::AffineTransform>(a.record->from) ==
                                                     platform::AffineTransform::scale(0, 0);
    EXPECT_TRUE(grows);
    // The view already holds its final transform while the animation runs; the zero scale exists
    // just as the animation's start value.
    EXPECT_EQ(table->transform(), platform::AffineTransform::identity());
}

TEST_F(AccountDropDownTest, APickedRowFillsBothFieldsAndClosesTheDropDown) {
    openWith(3);
    ui_.tap(panel_->accuntChange());
    auto table = dropDown();
    ASSERT_TRUE(table);
    // Rows count from the newest, so with three accounts row 0 is account3 and row 1 is account2.
    ASSERT_TRUE(ControllerDriver::selectRow(*table, 1));
    EXPECT_EQ(panel_->loginName()->text(), "account2");
    EXPECT_EQ(panel_->loginPwd()->text(), "pw2");
    EXPECT_FALSE(panel_->accuntChange()->isSelected());
    EXPECT_FALSE(dropDown());
    EXPECT_EQ(panel_->UsingStyle(), 0);
    EXPECT_EQ(net_.count(), 0U) << "picking signs nobody in";

    // The user signs in with the main button as usual.
    tapTitled("登录");
    // The request has to carry the picked name and password, which shows that the filled fields
    // are what the main button reads.
    ASSERT_EQ(sentTo(kSignIn), 1U);
    EXPECT_EQ(lastFields().find("z")->asText(), "account2");
    EXPECT_EQ(lastFields().find("b")->asText(), "pw2");
}

TEST_F(AccountDropDownTest, TheButtonOpensAndClosesItAndEachOpeningReadsTheListAfresh) {
    openWith(1);
    ui_.tap(panel_->accuntChange());
    EXPECT_TRUE(dropDown());
    ui_.tap(panel_->accuntChange());
    EXPECT_FALSE(dropDown());
    EXPECT_FALSE(panel_->accuntChange()->isSelected());

    // Stored while the form stays open and the drop-down is closed, so the new name can appear
    // only if the next opening reads the store again.
    ASSERT_TRUE(RememberedAccounts::remember("latest", "pw-latest"));
    ui_.tap(panel_->accuntChange());
    auto table = dropDown();
    ASSERT_TRUE(table);
    EXPECT_EQ(ControllerDriver::visibleRowTexts(*table), (std::vector<std::string>{"latest", "account1"}));
    // A single table in the panel shows that closing removed the earlier one instead of leaving it
    // beneath the new one.
    EXPECT_EQ(ui_.findByClassName("AccountTableView", panel_).size(), 1U);
}

} // namespace
} // namespace signin
