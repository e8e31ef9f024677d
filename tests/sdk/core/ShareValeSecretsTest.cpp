// The secret values, "PV_pwd" and "PV_accounts": credential store only, moved out of the user
// defaults where an earlier build left them, never in the defaults file or the log.

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/CredentialStore.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/NewProcess.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "sdk/core/RememberedAccounts.h"
#include "sdk/core/ShareVale.h"

#include <gtest/gtest.h>

namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using platform::testkit::LogCapture;
using platform::testkit::startNewProcess;
using platform::testkit::TempAppEnvironment;

// Returns the raw bytes of the file, so a search finds a secret under whatever key or nesting it
// was written.
std::string fileText(const std::string& name) {
    platform::AtomicFile::ReadResult file = platform::AtomicFile::read(platform::DataFolder::file(name));
    return {file.bytes.begin(), file.bytes.end()};
}

// What an earlier build left behind: the value in the user defaults, then the process ended.
void leaveInDefaults(const std::string& key, Value value) {
    // The flush puts the value on disk before the process ends; the test then meets it as a fresh
    // start would. ASSERT_ macros need a function returning void, and they leave only this helper,
    // not the test.
    auto defaults = platform::UserDefaults::standard();
    ASSERT_TRUE(defaults->set(key, std::move(value)));
    ASSERT_TRUE(defaults->flush());
    startNewProcess();
}

// Derives each password from its name, "A" giving "pw-A". A search of the log for "pw-" therefore
// covers every account built here.
RememberedAccounts::List accounts(std::initializer_list<const char*> names) {
    RememberedAccounts::List list;
    for (const char* name : names)
        list.push_back({name, std::string("pw-") + name});
    return list;
}

TEST(ShareValeSecrets, PasswordLivesInTheCredentialStoreOnly) {
    TempAppEnvironment env;
    LogCapture log;
    ShareVale::sharedInstance()->setUserName("alice");
    ShareVale::sharedInstance()->setPassWord("S3cret-pw");

    // Drops what the store holds in memory, so the reads below can only come from what was saved.
    startNewProcess();
    EXPECT_EQ(ShareVale::sharedInstance()->passWord(), "S3cret-pw");
    EXPECT_EQ(platform::CredentialStore::standard()->text("PV_pwd"), "S3cret-pw");
    EXPECT_FALSE(platform::UserDefaults::standard()->object("PV_pwd"));
    EXPECT_EQ(fileText("defaults.plist").find("S3cret-pw"), std::string::npos);

    // Setting nothing removes the item itself; it does not store an empty text.
    ShareVale::sharedInstance()->setPassWord(std::nullopt);
    EXPECT_FALSE(ShareVale::sharedInstance()->passWord());
    EXPECT_FALSE(platform::CredentialStore::standard()->item("PV_pwd"));
    EXPECT_TRUE(log.never("S3cret-pw"));
}

TEST(ShareValeSecrets, PasswordLeftInTheDefaultsIsFoundOnceThenOnlyInTheCredentialStore) {
    TempAppEnvironment env;
    LogCapture log;
    leaveInDefaults("PV_pwd", "old-build-pw");
    // Shows that the password is readable in the file as plain text. Without this, the later
    // search that must find nothing could pass for the wrong reason.
    ASSERT_NE(fileText("defaults.plist").find("old-build-pw"), std::string::npos);

    // The first read does the moving: it returns the password, stores the item and rewrites the
    // defaults file before it comes back, as the next line checks without a restart.
    EXPECT_EQ(ShareVale::sharedInstance()->passWord(), "old-build-pw");
    EXPECT_EQ(fileText("defaults.plist").find("old-build-pw"), std::string::npos);

    startNewProcess();
    EXPECT_FALSE(platform::UserDefaults::standard()->object("PV_pwd"));
    EXPECT_EQ(platform::CredentialStore::standard()->text("PV_pwd"), "old-build-pw");
    EXPECT_EQ(ShareVale::sharedInstance()->passWord(), "old-build-pw");
    EXPECT_TRUE(log.never("old-build-pw"));
}

TEST(ShareValeSecrets, APasswordThatCannotBeMovedStaysWhereItWas) {
    TempAppEnvironment env;
    leaveInDefaults("PV_pwd", "old-build-pw");

    // Makes file replacement stop before the rename, so the credential store cannot save the item.
    // The caller still gets the password, and the copy in the defaults must stay, as it is the
    // only one: remove it only after the item is saved.
    platform::AtomicFile::simulateCrashBeforeRename(true);
    EXPECT_EQ(ShareVale::sharedInstance()->passWord(), "old-build-pw");
    EXPECT_FALSE(platform::CredentialStore::standard()->item("PV_pwd"));
    EXPECT_TRUE(platform::UserDefaults::standard()->object("PV_pwd"));
    // The switch is static and would otherwise carry over into the rest of this test and into
    // later ones.
    platform::AtomicFile::simulateCrashBeforeRename(false);

    // The next process finds the value still in the defaults and completes the move.
    startNewProcess();
    EXPECT_EQ(ShareVale::sharedInstance()->passWord(), "old-build-pw");
    EXPECT_EQ(fileText("defaults.plist").find("old-build-pw"), std::string::npos);
}

TEST(ShareValeSecrets, ACopyLeftInTheDefaultsBesideTheItemIsDropped) {
    TempAppEnvironment env;
    // Written first because leaveInDefaults() ends the process; afterwards both copies are on
    // disk. The credential store wins and the copy in the defaults is removed, never the other way
    // round.
    platform::CredentialStore::standard()->setItem("PV_pwd", std::string("current-pw"));
    leaveInDefaults("PV_pwd", "stale-pw");

    EXPECT_EQ(ShareVale::sharedInstance()->passWord(), "current-pw");
    EXPECT_EQ(fileText("defaults.plist").find("stale-pw"), std::string::npos);
}

TEST(ShareValeSecrets, APasswordLeftAsANumberMovesAsItsText) {
    TempAppEnvironment env;
    // A number has an exact decimal text, so 20240611 moves as "20240611". Compare the next test,
    // where the value has no such text.
    leaveInDefaults("PV_pwd", Value(20240611));

    EXPECT_EQ(ShareVale::sharedInstance()->passWord(), "20240611");
    startNewProcess();
    EXPECT_FALSE(platform::UserDefaults::standard()->object("PV_pwd"));
    EXPECT_EQ(platform::CredentialStore::standard()->text("PV_pwd"), "20240611");
}

TEST(ShareValeSecrets, APasswordLeftWithoutATextFormIsNeverDeleted) {
    // None of these counts as a password text: a truth value, data, a dictionary and a list. The
    // data spells the same "pw-99" as the others, so the log check covers it as well.
    const std::vector<Value> leftovers = {
        Value(true),
        Value(platform::Bytes{'p', 'w', '-', '9', '9'}),
        Value(Dictionary{{"pw", "pw-99"}}),
        Value(Array{"pw-99"}),
    };
    for (const Value& leftover : leftovers) {
        SCOPED_TRACE(platform::textForm(leftover));
        // A new environment for each value, so neither an item nor a leftover from the previous
        // round can influence the next.
        TempAppEnvironment env;
        LogCapture log;
        leaveInDefaults("PV_pwd", leftover);

        // Such a value reads as no password. The log names the key in quotes but must not show the
        // value, which the last check of the loop confirms.
        EXPECT_FALSE(ShareVale::sharedInstance()->passWord());
        EXPECT_TRUE(log.contains("\"PV_pwd\""));
        // A new password after a sign-in goes to the credential store; the old value stays put.
        ShareVale::sharedInstance()->setPassWord("new-pw");
        startNewProcess();
        EXPECT_EQ(ShareVale::sharedInstance()->passWord(), "new-pw");
        // With an item present, a copy that is a text is dropped, but one without a text form
        // stays, even when the password is later removed.
        EXPECT_EQ(platform::UserDefaults::standard()->object("PV_pwd"), leftover);
        ShareVale::sharedInstance()->setPassWord(std::nullopt);
        EXPECT_EQ(platform::UserDefaults::standard()->object("PV_pwd"), leftover);
        EXPECT_TRUE(log.never("pw-99"));
    }
}

TEST(ShareValeSecrets, RememberingKeepsEachNameOnceNewestLast) {
    struct Case {
        const char* name;
        RememberedAccounts::List stored;
        RememberedAccount signedIn;
        RememberedAccounts::List expected;
    };
    // In the first case B is taken out of A, B, C and added again with its new password, giving A,
    // C, B. The position in the list records how recent a sign-in is.
    const std::vector<Case> cases = {
        {"a remembered name moves to the end with the new password",
         accounts({"A", "B", "C"}),
         {"B", "new-pw"},
         {{"A", "pw-A"}, {"C", "pw-C"}, {"B", "new-pw"}}},
        {"a new name is appended", accounts({"A", "B", "C"}), {"D", "pw-D"}, accounts({"A", "B", "C", "D"})},
        {"no stored list", {}, {"A", "pw-A"}, accounts({"A"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempAppEnvironment env;
        // The case without a list writes nothing at all, so remember() starts from a missing item
        // and not from a stored empty list.
        if (!c.stored.empty()) {
            ASSERT_TRUE(RememberedAccounts::store(c.stored));
        }
        ASSERT_TRUE(RememberedAccounts::remember(c.signedIn.userName, c.signedIn.passWord));
        startNewProcess();
        EXPECT_EQ(RememberedAccounts::load(), c.expected);
    }
}

TEST(ShareValeSecrets, RememberedAccountsNeverReachTheDefaultsOrTheLog) {
    TempAppEnvironment env;
    LogCapture log;
    RememberedAccounts::remember("alice", "alice-Secret");
    // A name outside ASCII has to survive being written to the item and read back.
    RememberedAccounts::remember("张三", "zhang-Secret");
    startNewProcess();
    EXPECT_EQ(RememberedAccounts::load(),
              (RememberedAccounts::List{{"alice", "alice-Secret"}, {"张三", "zhang-Secret"}}));
    // Both passwords contain "Secret", so one search covers the two of them.
    EXPECT_EQ(fileText("defaults.plist").find("Secret"), std::string::npos);
    EXPECT_TRUE(log.never("Secret"));
}

TEST(ShareValeSecrets, AccountsLeftInTheDefaultsMoveToTheCredentialStore) {
    TempAppEnvironment env;
    // In the defaults the list is an array of name and password pairs. load() reads it and moves
    // it in one go, so no call to remember() is needed for the move.
    leaveInDefaults("PV_accounts", Array{Array{"A", "pw-A"}, Array{"B", "pw-B"}});

    EXPECT_EQ(RememberedAccounts::load(), accounts({"A", "B"}));
    startNewProcess();
    EXPECT_FALSE(platform::UserDefaults::standard()->object("PV_accounts"));
    EXPECT_EQ(RememberedAccounts::load(), accounts({"A", "B"}));
}

TEST(ShareValeSecrets, UnreadableAccountItemsGiveWhatCanBeRead) {
    TempAppEnvironment env;
    auto credentials = platform::CredentialStore::standard();
    // An item that is not JSON reads as an empty list, not as an error.
    credentials->setItem("PV_accounts", std::string("not json"));
    EXPECT_TRUE(RememberedAccounts::load().empty());

    // Each entry is read by its first and last element; other shapes are left out.
    credentials->setItem("PV_accounts",
                         std::string(R"([["A","x","pw-A"],["B"],"C",[1,"pw"],{"u":"D"},["E","pw-E"]])"));
    // Only A and E remain. Between its first and last element A has an extra one that is ignored;
    // ["B"] has a single element, "C" and the dictionary are not lists, and [1,"pw"] begins with a
    // number.
    EXPECT_EQ(RememberedAccounts::load(), accounts({"A", "E"}));
}

// The item as stored, every entry as it is.
Value storedAccountEntries() {
    // Bypasses RememberedAccounts::load(), which hides entries it cannot read. A missing item and
    // one that is not JSON both give a null Value.
    std::optional<std::string> item = platform::CredentialStore::standard()->text("PV_accounts");
    return item ? platform::json::read(*item).value_or(Value()) : Value();
}

TEST(ShareValeSecrets, EntriesThatAreNotPairsSurviveTheNextSignIn) {
    TempAppEnvironment env;
    LogCapture log;
    // The pairs ["B", 5] and ["A-old", {...}] do not end in a text, and "junk" is no pair. Unlike
    // a password left as a number, the 5 is not turned into text. JSON can hold all of them, so
    // the list moves as a whole.
    leaveInDefaults("PV_accounts", Array{Array{"A", "pw-A"}, Array{"B", 5}, "junk", Array{"C", "pw-C"},
                                         Array{"A-old", Dictionary{{"x", 1}}}});
    EXPECT_EQ(RememberedAccounts::load(), accounts({"A", "C"}));

    ASSERT_TRUE(RememberedAccounts::remember("C", "pw-C2"));
    ASSERT_TRUE(RememberedAccounts::remember("D", "pw-D"));
    startNewProcess();
    EXPECT_EQ(RememberedAccounts::load(),
              (RememberedAccounts::List{{"A", "pw-A"}, {"C", "pw-C2"}, {"D", "pw-D"}}));
    // Unreadable entries keep their order. C was before "A-old" and is now behind it, because
    // remembering it again removed the old pair and appended the new one; D follows.
    EXPECT_EQ(storedAccountEntries(),
              Value(Array{Array{"A", "pw-A"}, Array{"B", 5}, "junk", Array{"A-old", Dictionary{{"x", 1}}},
                          Array{"C", "pw-C2"}, Array{"D", "pw-D"}}));
    EXPECT_FALSE(platform::UserDefaults::standard()->object("PV_accounts"));
    EXPECT_TRUE(log.contains("not pairs of texts"));
    EXPECT_TRUE(log.never("pw-"));
}

TEST(ShareValeSecrets, AccountsLeftInAFormThatCannotMoveStayInTheDefaults) {
    // A dictionary, a plain text, and a list with content JSON cannot express: none can become the
    // stored list, so the whole value stays in the defaults.
    const std::vector<Value> leftovers = {
        Value(Dictionary{{"A", "pw-A"}}), Value("A:pw-A"),
        Value(Array{Array{"A", platform::Bytes{1, 2}}}), // JSON cannot hold data
    };
    for (const Value& leftover : leftovers) {
        SCOPED_TRACE(platform::textForm(leftover));
        TempAppEnvironment env;
        LogCapture log;
        leaveInDefaults("PV_accounts", leftover);

        EXPECT_TRUE(RememberedAccounts::load().empty());
        // The sign-in starts a new list in the credential store that holds D alone, and the old
        // value in the defaults is neither merged nor overwritten.
        ASSERT_TRUE(RememberedAccounts::remember("D", "pw-D"));
        startNewProcess();
        EXPECT_EQ(RememberedAccounts::load(), accounts({"D"}));
        EXPECT_EQ(platform::UserDefaults::standard()->object("PV_accounts"), leftover);
        EXPECT_TRUE(log.contains("\"PV_accounts\""));
        EXPECT_TRUE(log.never("pw-"));
    }
}

TEST(ShareValeSecrets, AnItemThatIsNotAListIsKeptByTheNextSignIn) {
    TempAppEnvironment env;
    // This text is not JSON, so there is no list to extend. remember() makes it the first entry of
    // a new one, as a string, and appends the pair after it; load() then skips the string.
    platform::CredentialStore::standard()->setItem("PV_accounts", std::string("damaged[\"A\",\"pw-A\""));
    ASSERT_TRUE(RememberedAccounts::remember("D", "pw-D"));
    EXPECT_EQ(RememberedAccounts::load(), accounts({"D"}));
    EXPECT_EQ(storedAccountEntries(), Value(Array{"damaged[\"A\",\"pw-A\"", Array{"D", "pw-D"}}));
}

} // namespace
