// Posting from other threads, the second serial queue, and the real driver in GLib's main loop.

#include "platform/foundation/Scheduler.h"
#include "platform/testkit/Clock.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace platform;
using platform::testkit::ClockTest;

namespace {

class SchedulerThreadsTest : public ClockTest {};

} // namespace

TEST_F(SchedulerThreadsTest, BlocksPostedFromOtherThreadsRunOnTheMainThreadInEachThreadsOrder) {
    constexpr int threads = 4;
    constexpr int perThread = 500;
    scheduler().advance(7.0); // "now" for a foreign thread is the clock's current time
    std::map<int, std::vector<int>> seen;
    std::atomic<int> offMain{0};
    std::vector<std::thread> posters;
    posters.reserve(threads);
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([&, t] {
            if (Scheduler::main().isMainThread() || !currentQueueName().empty())
                ++offMain;
            for (int i = 0; i < perThread; ++i) {
                Scheduler::main().post([&, t, i] {
                    EXPECT_TRUE(Scheduler::main().isMainThread());
                    EXPECT_DOUBLE_EQ(Scheduler::main().now(), 7.0);
                    seen[t].push_back(i);
                });
            }
        });
    }
    for (auto& p : posters)
        p.join();

    EXPECT_EQ(offMain, 0); // none of the posting threads took itself for the main thread
    EXPECT_EQ(testkit::runDue(), static_cast<std::size_t>(threads * perThread));
    for (int t = 0; t < threads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(perThread));
        for (int i = 0; i < perThread; ++i)
            ASSERT_EQ(seen[t][i], i);
    }
    EXPECT_TRUE(scheduler().isMainThread());
    EXPECT_EQ(currentQueueName(), "main");
}

TEST_F(SchedulerThreadsTest, ASerialQueueRunsBlocksOneAtATimeInPostingOrderOnItsOwnThread) {
    SerialQueue queue("session delegate queue");
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> allOnQueue{true};
    std::thread::id worker;
    for (int i = 0; i < 200; ++i) {
        queue.post([&, i] {
            if (running.fetch_add(1) != 0)
                overlapped = true;
            if (!queue.isCurrent() || Scheduler::main().isMainThread() ||
                currentQueueName() != "session delegate queue")
                allOnQueue = false;
            worker = std::this_thread::get_id();
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    queue.drain();

    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(order[i], i);
    EXPECT_FALSE(overlapped);
    EXPECT_TRUE(allOnQueue);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_EQ(queue.name(), "session delegate queue");
}

TEST_F(SchedulerThreadsTest, AReplyOnTheSerialQueueMovesToTheMainQueue) {
    SerialQueue queue("replies");
    std::vector<std::string> log;
    queue.post([&] {
        Scheduler::main().post([&] { log.push_back("on " + currentQueueName()); });
        queue.post([&] { Scheduler::main().post([&] { log.emplace_back("second"); }); });
    });
    queue.drain();
    queue.drain();            // the block posted by the first one
    EXPECT_TRUE(log.empty()); // nothing runs on the main thread until its queue is run
    testkit::runDue();
    EXPECT_EQ(log, (std::vector<std::string>{"on main", "second"}));
}

TEST_F(SchedulerThreadsTest, DestroyingASerialQueueRunsWhatWasPostedAndDrainOnItsOwnThreadReturns) {
    std::atomic<int> ran{0};
    {
        SerialQueue queue("short-lived");
        queue.post([&] {
            queue.drain(); // would wait for itself; returns instead
            ++ran;
        });
        for (int i = 0; i < 50; ++i)
            queue.post([&] { ++ran; });
    }
    EXPECT_EQ(ran, 51);
}

// ---- the GLib driver, on the real monotonic clock ----

namespace {

// Runs the default main loop until `quit` is called, with a guard so that a fault fails the
// test instead of hanging it.
class GLibLoop {
public:
    GLibLoop() : loop_(g_main_loop_new(nullptr, FALSE)) {}
    ~GLibLoop() { g_main_loop_unref(loop_); }
    GLibLoop(const GLibLoop&) = delete;
    GLibLoop& operator=(const GLibLoop&) = delete;

    bool run() {
        guard_ = g_timeout_add_seconds(
            20,
            +[](gpointer self) -> gboolean {
                auto* me = static_cast<GLibLoop*>(self);
                me->timedOut_ = true;
                g_main_loop_quit(me->loop_);
                return G_SOURCE_REMOVE;
            },
            this);
        g_main_loop_run(loop_);
        if (!timedOut_)
            g_source_remove(guard_);
        return !timedOut_;
    }
    void quit() { g_main_loop_quit(loop_); }

private:
    GMainLoop* loop_;
    guint guard_ = 0;
    bool timedOut_ = false;
};

} // namespace

TEST_F(SchedulerThreadsTest, InGLibsMainLoopItemsRunInOrderOnTheRealClock) {
    Scheduler& s = scheduler();
    s.advance(10); // what was pending before attaching keeps its place on the clock
    std::vector<std::string> order;
    std::vector<Seconds> times;
    GLibLoop loop;
    int ticks = 0;
    // Quits once everything has run, whatever the machine's load did to the timing.
    auto quitWhenDone = [&] {
        if (order.size() == 3 && ticks == 3)
            loop.quit();
    };
    auto note = [&](const std::string& what) {
        return [&, what] {
            order.push_back(what);
            times.push_back(s.now());
            quitWhenDone();
        };
    };
    s.postAfter(0.05, note("late"));
    s.postAfter(0.02, note("early"));
    s.post(note("now"));
    std::vector<Seconds> tickTimes;
    auto timer = s.scheduleTimer(0.01, true, [&](Timer& t) {
        tickTimes.push_back(s.now());
        if (++ticks == 3)
            t.invalidate();
        quitWhenDone();
    });

    s.attachToGLibMainLoop();
    s.attachToGLibMainLoop(); // once is enough
    EXPECT_TRUE(s.isAttachedToGLibMainLoop());
    Seconds start = s.now();
    EXPECT_GE(start, 10.0);
    ASSERT_TRUE(loop.run());

    EXPECT_EQ(order, (std::vector<std::string>{"now", "early", "late"}));
    ASSERT_EQ(times.size(), 3u);
    EXPECT_GE(times[1], 10.02);
    EXPECT_GE(times[2], 10.05);
    ASSERT_EQ(tickTimes.size(), 3u);
    EXPECT_GE(tickTimes[0], 10.01);
    EXPECT_GT(tickTimes[1], tickTimes[0]);
    EXPECT_GT(tickTimes[2], tickTimes[1]);
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(testkit::nothingPending());
}

TEST_F(SchedulerThreadsTest, APostFromAnotherThreadWakesTheGLibLoop) {
    Scheduler& s = scheduler();
    GLibLoop loop;
    bool ranOnMain = false;
    s.attachToGLibMainLoop();
    // The loop has nothing to do and would sleep indefinitely; only the post can wake it.
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Scheduler::main().post([&] {
            ranOnMain = Scheduler::main().isMainThread();
            loop.quit();
        });
    });
    bool finished = loop.run();
    poster.join();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(ranOnMain);
}

TEST_F(SchedulerThreadsTest, SleepOnTheRealClockBlocksAndLetsTheClockMove) {
    Scheduler& s = scheduler();
    s.attachToGLibMainLoop();
    bool ran = false;
    s.post([&] { ran = true; });
    Seconds before = s.now();
    s.sleep(0.02);
    EXPECT_GE(s.now() - before, 0.02);
    EXPECT_FALSE(ran);
    EXPECT_EQ(s.runDue(), 1u);
    EXPECT_TRUE(ran);
}
