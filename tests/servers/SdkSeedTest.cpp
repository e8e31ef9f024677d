// Seeding the stand-in SDK server for a local run or a test: accounts with balances, flags, pay
// ways and sub-accounts, and notices, from one JSON object; bad entries are refused by name.

#include "servers/SdkSeed.h"
#include "tests/servers/SdkServicesFixture.h"

#include "platform/foundation/Json.h"

#include <fstream>

using platform::Value;

namespace {

// Applies seed texts to the running services and checks the result in the database and through an
// ordinary sign-in. The seed helper parses the text and hands the value to SdkSeed, so its cases
// must be well-formed JSON; broken JSON is tested through a file instead. Accepted entries are
// checked field by field, refused ones by the message they leave.
class SdkSeedTest : public servicestest::SdkServicesFixture {
protected:
    bool seed(const std::string& json, std::string* error = nullptr) {
        auto value = platform::json::read(json);
        EXPECT_TRUE(value) << json;
        // A failed parse returns false here without applying anything.
        return value && servers::SdkSeed::apply(*services_, *value, error);
    }
};

TEST_F(SdkSeedTest, AccountsWithEverythingTheScreensRead) {
    ASSERT_TRUE(
        seed(R"({"accounts": [{"name": "player01", "password": "Pass-1", "coins": "1000", "vouchers": 50.5,
                          "realNameVerified": true, "isCancel": "1", "payWays": "1,4,7", "discount": "0.8",
                          "game": "778", "subAccounts": ["战士", "法师"]}],
                         "notices": [{"game": "778", "content": "开服公告", "status": "0"},
                                     {"game": "779", "content": null}]})"));
    auto account = services_->database().account("player01");
    ASSERT_TRUE(account);
    // Coins given as text and vouchers given as a number both end up in hundredths: "1000" is
    // 100000 and 50.5 is 5050.
    EXPECT_EQ(account->coins, 100000);
    EXPECT_EQ(account->vouchers, 5050);
    EXPECT_TRUE(account->realNameVerified);
    EXPECT_EQ(account->isCancel, "1");
    EXPECT_EQ(account->payWays, "1,4,7");
    // Signing in shows that the seeded password works, and that the isCancel flag reaches the
    // reply as "ic".
    auto signIn =
        services_->accounts().signIn(request("login/dologin", {{"z", "player01"}, {"b", "Pass-1"}}));
    EXPECT_EQ(textOf(signIn, "z"), "1");
    EXPECT_EQ(textOf(signIn, "ic"), "1");
    EXPECT_EQ(services_->database().subAccounts("player01", "778").size(), 2u);
    EXPECT_EQ(services_->database().latestNotice("778")->status, "0");
    // A null content is accepted and stored as no content, whereas a notice that leaves the key
    // out is refused in the next test.
    EXPECT_FALSE(services_->database().latestNotice("779")->content);

    // Seeding again changes what is given and keeps the rest.
    ASSERT_TRUE(seed(R"({"accounts": [{"name": "player01", "coins": 5}]})"));
    // The given value replaces the old one instead of adding to it: 5 coins make 500 hundredths.
    // No password is needed because the account already exists.
    EXPECT_EQ(services_->database().account("player01")->coins, 500);
    EXPECT_EQ(services_->database().account("player01")->vouchers, 5050);
}

TEST_F(SdkSeedTest, BadEntriesAreRefusedByName) {
    // Each reason is only a part of the expected message. The account case checks that the message
    // names the entry at fault.
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"([])", "not a JSON object"},
        {R"({"accounts": {}})", "is not a list"},
        {R"({"accounts": [{"password": "x"}]})", "without a name"},
        {R"({"accounts": [{"name": "new"}]})", "account new: a new account needs a password"},
        {R"({"accounts": [{"name": "n", "password": "p", "coins": true}]})", "coins must be"},
        {R"({"accounts": [{"name": "n", "password": "p", "coins": "-1"}]})", "coins must be"},
        {R"({"accounts": [{"name": "n", "password": "p", "realNameVerified": "yes"}]})", "true or false"},
        {R"({"notices": [{"game": "1"}]})", "needs \"content\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(seed(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
    std::string error;
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // applyFile reads it.
    std::ofstream(folder_.path() + "/seed.json") << "{not json";
    EXPECT_FALSE(servers::SdkSeed::applyFile(*services_, folder_.path() + "/seed.json", &error));
    EXPECT_NE(error.find("is not JSON"), std::string::npos);
}

} // namespace
