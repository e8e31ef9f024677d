// The shared session: completions run on its own queue, once, with the whole body.

#include "platform/net/Session.h"

#include "platform/foundation/Scheduler.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/net/NetworkScript.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace platform;
using namespace platform::net;

namespace {
class SessionTest : public testkit::ClockTest {
protected:
    testkit::NetworkScript net;
};
} // namespace

TEST_F(SessionTest, CompletionRunsOnTheSessionQueueWithTheWholeBody) {
    auto session = Session::shared();
    // Repeated calls give the same session, which lets the completion below ask for it again and
    // compare queues.
    EXPECT_EQ(session, Session::shared());
    int calls = 0;
    // Both flags start at the opposite of what is expected, so a completion that never ran cannot
    // pass.
    bool onQueue = false, onMain = true;
    DataTaskResult seen;
    // The completion writes to these locals by reference, so the queue must be drained before they
    // are read or go out of scope.
    auto task = session->dataTask(Request("https://host.test/x"), [&](const DataTaskResult& r) {
        ++calls;
        onQueue = Session::shared()->delegateQueue().isCurrent();
        onMain = Scheduler::main().isMainThread();
        seen = r;
    });
    EXPECT_EQ(net.count(), 0u) << "a task starts suspended";
    task->resume();
    // A second resume() has no effect: the backend still counts one request.
    task->resume();
    ASSERT_EQ(net.count(), 1u);

    net.backend().respond(net.last(), 200, {{"Content-Type", "application/json"}});
    net.backend().sendData(net.last(), std::string_view("[1,"));
    net.backend().sendData(net.last(), std::string_view("2]"));
    net.backend().finish(net.last());
    // The completion runs off the main thread; draining its queue is what makes the results ready
    // for the checks below.
    session->delegateQueue().drain();

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onQueue);
    EXPECT_FALSE(onMain);
    // The two pieces "[1," and "2]" arrive as one body, in a single call.
    EXPECT_EQ(std::string(seen.data.begin(), seen.data.end()), "[1,2]");
    EXPECT_EQ(seen.response->status(), 200);
    EXPECT_FALSE(seen.error);
    EXPECT_EQ(task->state(), DataTask::State::Completed);
}

TEST_F(SessionTest, CancelCompletesOnceWithCancelled) {
    auto session = Session::shared();
    std::atomic<int> calls = 0;
    std::optional<Error> error;
    auto task = session->dataTask(Request("http://host.test/x"), [&](const DataTaskResult& r) {
        ++calls;
        error = r.error;
    });
    task->resume();
    // The id is taken before the cancel so that the late reply can still be addressed to this
    // request.
    auto id = net.last();
    task->cancel();
    // A reply after the cancel must neither complete the task a second time nor replace the
    // cancelled error.
    net.replyText(id, 200, "", "too late");
    session->delegateQueue().drain();
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(error->code(), urlLoading::cancelled);
    EXPECT_FALSE(net.isPending(id));
}

TEST_F(SessionTest, FailureCarriesTheCode) {
    auto session = Session::shared();
    // The optional tells a completion that never ran from one that ran without an error; the
    // assertion below stops the test before either is dereferenced.
    std::optional<DataTaskResult> seen;
    auto task = session->dataTask(Request("http://host.test/x"), [&](const DataTaskResult& r) { seen = r; });
    task->resume();
    net.fail(net.last(), urlLoading::cannotFindHost);
    session->delegateQueue().drain();
    ASSERT_TRUE(seen && seen->error);
    EXPECT_EQ(seen->error->code(), urlLoading::cannotFindHost);
    // The request failed before any response came, so there is none to hand over.
    EXPECT_FALSE(seen->response);
}
