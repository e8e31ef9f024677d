// The sign-in state of the shared store: written through at once, read from the stores on every
// access, kept across a restart.

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testkit/NewProcess.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "sdk/core/ShareVale.h"

#include <gtest/gtest.h>

namespace {

using platform::Value;
using platform::testkit::startNewProcess;
using platform::testkit::TempAppEnvironment;

// The defaults file as it is on disk, without going through the store.
std::optional<Value> defaultsOnDisk() {
    return platform::PropertyList::readFile(platform::DataFolder::file("defaults.plist"));
}

TEST(ShareValeState, LoginStyleReadsZeroUntilSetAndSurvivesARestart) {
    TempAppEnvironment env;
    // A style that was never set reads as 0 and not as an empty optional, so callers cannot tell
    // it from a stored 0.
    EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 0U);
    ShareVale::sharedInstance()->setLoginStyle(2);

    startNewProcess();
    EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 2U);
}

TEST(ShareValeState, TextValuesAreStoredAndRemoved) {
    TempAppEnvironment env;
    auto vale = ShareVale::sharedInstance();
    vale->setUserName("alice");
    vale->setSid("sid-1");
    vale->setSubUserName("sub_001");
    vale->setNoticeId("n7");

    startNewProcess();
    // The pointer from before the restart would still refer to the old instance, so it has to be
    // fetched again.
    vale = ShareVale::sharedInstance();
    EXPECT_EQ(vale->userName(), "alice");
    EXPECT_EQ(vale->sid(), "sid-1");
    EXPECT_EQ(vale->subUserName(), "sub_001");
    EXPECT_EQ(vale->noticeId(), "n7");

    // The empty text is a value of its own, unlike nothing.
    vale->setUserName("");
    vale->setSid(std::nullopt);
    startNewProcess();
    // After the restart the empty name is still there as "", while the session id set to nothing
    // is gone. Code that tests for presence sees a difference between them.
    EXPECT_EQ(ShareVale::sharedInstance()->userName(), "");
    EXPECT_FALSE(ShareVale::sharedInstance()->sid());
}

TEST(ShareValeState, EverySetIsOnDiskAtOnce) {
    TempAppEnvironment env;
    auto vale = ShareVale::sharedInstance();
    vale->setUserName("alice");
    vale->setLoginStyle(1);
    vale->setPtbValue(Value(12.5));

    // Nothing is flushed and no process is ended before this read, so the setters themselves must
    // have written the file. Each value keeps its kind: text, integer and fraction.
    std::optional<Value> onDisk = defaultsOnDisk();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(*onDisk->find("PV_username"), Value("alice"));
    EXPECT_EQ(*onDisk->find("PV_LoginStyle"), Value(1));
    EXPECT_EQ(*onDisk->find("PV_ptbValue"), Value(12.5));

    vale->setUserName(std::nullopt);
    // find() gives a null pointer for a missing key. The entry is removed from the file, not left
    // behind with an empty value.
    EXPECT_EQ(defaultsOnDisk()->find("PV_username"), nullptr);
}

TEST(ShareValeState, StateIsReadFromTheStoreOnEveryAccess) {
    TempAppEnvironment env;
    auto vale = ShareVale::sharedInstance();
    // This first read finds nothing, and a value written past ShareVale is still seen by the next
    // one. Adding a cache, as the property list settings have, would break this.
    EXPECT_FALSE(vale->userName());
    platform::UserDefaults::standard()->set("PV_username", "written elsewhere");
    EXPECT_EQ(vale->userName(), "written elsewhere");
}

TEST(ShareValeState, CoinBalanceIsKeptAsGiven) {
    TempAppEnvironment env;
    auto vale = ShareVale::sharedInstance();
    EXPECT_FALSE(vale->ptbValue());

    // An integer, a text and a fraction each come back as the kind they were; "88.00" must not
    // turn into the number 88. The restart makes sure the balance is read from storage.
    for (const Value& balance : {Value(100), Value("88.00"), Value(6.5)}) {
        vale->setPtbValue(balance);
        startNewProcess();
        vale = ShareVale::sharedInstance();
        EXPECT_EQ(vale->ptbValue(), balance);
    }

    // A null balance has no stored form: the old balance goes rather than stays stale.
    vale->setPtbValue(Value());
    EXPECT_FALSE(vale->ptbValue());
    // Stores a balance again first, so that there is something for the empty optional to remove.
    // It has the same effect as the null value above.
    vale->setPtbValue(Value(3));
    vale->setPtbValue(std::nullopt);
    EXPECT_FALSE(vale->ptbValue());
}

TEST(ShareValeState, LoginStyleReadsTheStoredNumberAsA32BitInteger) {
    TempAppEnvironment env;
    auto defaults = platform::UserDefaults::standard();
    // 0x100000002 is 2^32 + 2. Only the low 32 bits are kept, which leaves 2.
    defaults->set("PV_LoginStyle", Value(static_cast<long long>(0x100000002LL)));
    EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 2U);
    // A style stored as text is read as the number it spells.
    defaults->set("PV_LoginStyle", "1");
    EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 1U);
}

// The user id and the product name live only in the instance, so a restart loses them, unlike the
// sign-in values that are written to the stores.
TEST(ShareValeState, InMemoryValuesAreNotPersisted) {
    TempAppEnvironment env;
    ShareVale::sharedInstance()->setUserID("u1");
    ShareVale::sharedInstance()->setProductName("金币");
    EXPECT_EQ(ShareVale::sharedInstance()->userID(), "u1");
    startNewProcess();
    EXPECT_FALSE(ShareVale::sharedInstance()->userID());
    EXPECT_FALSE(ShareVale::sharedInstance()->productName());
}

} // namespace
