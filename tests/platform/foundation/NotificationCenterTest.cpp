// Observers by target and method: not owned, removable per target or per name, called in order.

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Value.h"
#include "platform/testkit/NewProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// An observer that writes each call into a log shared by all pages of a test. The log is held by
// reference, so it must outlive the page; the tests pass the fixture's.
class Page : public Object {
public:
    explicit Page(std::vector<std::string>& log, std::string name = "page")
        : log_(log), name_(std::move(name)) {}
    std::string_view className() const override { return "Page"; }
    virtual void cancelBtnClick() { log_.push_back(name_ + ".cancel"); }
    // Builds one line from whatever the notification carries. Sender and user info are both
    // optional, and their parts are left out when absent, so the expected texts also show which of
    // them was passed.
    void received(Notification* n) {
        std::string line = name_ + ".received " + (n ? n->name() : "?");
        if (n && n->sender())
            line += " from " + std::string(n->sender()->className());
        if (n && n->userInfo())
            line += " with " + textForm(n->userInfo());
        log_.push_back(line);
        // Runs after the line is logged and while the post is still under way, which lets a test
        // change the list of observers from inside a call.
        if (onReceive)
            onReceive();
    }
    std::function<void()> onReceive;

protected:
    std::vector<std::string>& log_;
    std::string name_;
};

class SpecialPage : public Page {
public:
    using Page::Page;
    void cancelBtnClick() override { log_.emplace_back("special.cancel"); }
};

class NotificationCenterTest : public ::testing::Test {
protected:
    // The centre is shared by the whole program, so it is reset on both sides of a test to keep
    // observers from leaking in or out.
    void SetUp() override { testkit::startNewProcess(); }
    void TearDown() override { testkit::startNewProcess(); }
    // Bound when the fixture is constructed, before SetUp resets the process, so the tests rely on
    // this reference staying good across a reset.
    NotificationCenter& centre = NotificationCenter::shared();
    std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(NotificationCenterTest, PostCallsTheObserversOfThatNameInOrderWithTheNotification) {
    auto a = std::make_shared<Page>(log, "a");
    auto b = std::make_shared<SpecialPage>(log, "b");
    auto sender = std::make_shared<Page>(log, "sender");
    centre.addObserver(makeAction(a, "received:", &Page::received), "ping");
    // Page is named explicitly because b points to a SpecialPage. The method is still called
    // virtually, so the override runs.
    centre.addObserver(makeAction<Page>(b, "cancelBtnClick", &Page::cancelBtnClick), "active");
    centre.addObserver(makeAction(a, "cancelBtnClick", &Page::cancelBtnClick), "active");
    centre.addObserver(makeAction(a, "cancelBtnClick", &Page::cancelBtnClick), "active"); // once only

    centre.post("active");
    centre.post("ping", sender);
    centre.post("ping", nullptr, Value("state=1"));
    centre.post("nobody listens");

    // For "active", b was added before a and is called first. The post without listeners leaves no
    // trace.
    EXPECT_EQ(log, (Strings{"special.cancel", "a.cancel", "a.received ping from Page",
                            "a.received ping with state=1"}));
    // Four additions leave three observers: the repeated target and method under "active" counts
    // once, while a counts separately under "ping" and "active".
    EXPECT_EQ(centre.observerCount(), 3u);
}

TEST_F(NotificationCenterTest, ObserversAreNotOwnedAndADeadOneIsSkipped) {
    auto page = std::make_shared<Page>(log);
    std::weak_ptr<Page> weak = page;
    centre.addObserver(makeAction(page, "cancelBtnClick", &Page::cancelBtnClick), "active");
    page.reset();
    // The test held the last owning reference, so expiry here proves that neither the action nor
    // the centre keeps the page alive.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(centre.observerCount(), 0u);

    auto next = std::make_shared<Page>(log, "next");
    centre.addObserver(makeAction(next, "cancelBtnClick", &Page::cancelBtnClick), "active");
    centre.post("active");
    EXPECT_EQ(log, (Strings{"next.cancel"}));
}

TEST_F(NotificationCenterTest, RemovingForATargetOrForOneNameLeavesTheRest) {
    auto page = std::make_shared<Page>(log, "page");
    auto other = std::make_shared<Page>(log, "other");
    centre.addObserver(makeAction(page, "cancelBtnClick", &Page::cancelBtnClick), "active");
    centre.addObserver(makeAction(page, "received:", &Page::received), "ping");
    centre.addObserver(makeAction(other, "received:", &Page::received), "ping");

    // With a name, only that target's observers of that name go: page still hears "active".
    // Without one, as further down, all of its observers go.
    centre.removeObserver(page.get(), "ping");
    centre.post("ping");
    centre.post("active");
    EXPECT_EQ(log, (Strings{"other.received ping", "page.cancel"}));

    log.clear();
    centre.removeObserver(page.get());
    centre.post("ping");
    centre.post("active");
    EXPECT_EQ(log, (Strings{"other.received ping"}));
}

TEST_F(NotificationCenterTest, AnObserverMayRemoveItselfOrALaterObserverDuringAPost) {
    auto first = std::make_shared<Page>(log, "first");
    auto second = std::make_shared<Page>(log, "second");
    // When first is called, second is still due in the same post. Removing it now must keep it
    // from being called, so the two posts together log a single line.
    first->onReceive = [&] {
        centre.removeObserver(first.get());
        centre.removeObserver(second.get());
    };
    centre.addObserver(makeAction(first, "received:", &Page::received), "ping");
    centre.addObserver(makeAction(second, "received:", &Page::received), "ping");
    centre.post("ping");
    centre.post("ping");
    EXPECT_EQ(log, (Strings{"first.received ping"}));
}

TEST_F(NotificationCenterTest, PostingRunsOnThePostingThreadAndANewProcessForgetsObservers) {
    auto page = std::make_shared<Page>(log);
    std::thread::id calledOn;
    page->onReceive = [&] { calledOn = std::this_thread::get_id(); };
    centre.addObserver(makeAction(page, "received:", &Page::received), "ping");
    std::thread poster([&] { NotificationCenter::shared().post("ping"); });
    // The id is read before the join, because a joined std::thread no longer has one. calledOn is
    // read after the join, when the poster has finished writing it.
    std::thread::id posterId = poster.get_id();
    poster.join();
    EXPECT_EQ(calledOn, posterId);

    testkit::startNewProcess();
    EXPECT_EQ(NotificationCenter::shared().observerCount(), 0u);
    log.clear();
    NotificationCenter::shared().post("ping");
    // The page is still alive here, so the silence comes from the centre having forgotten it, not
    // from a dead target being skipped.
    EXPECT_TRUE(log.empty());
}
