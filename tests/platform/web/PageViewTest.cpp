// The legacy page view on the scripted engine: what its delegate sees and answers.

#include "platform/web/PageView.h"

#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Scheduler.h"
#include "platform/web/ScriptedWebEngine.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Writes each delegate call as one line of text, so that a test can compare a whole sequence,
// order included, with a single list.
struct Recording : PageViewDelegate {
    std::vector<std::string> events;
    bool allowLinks = true;
    // Runs after the finish has been recorded, still inside the delegate call; empty unless a test
    // sets it.
    std::function<void()> onFinish;

    bool shouldStartLoad(PageView&, const WebRequest& request, NavigationType type) override {
        events.push_back("should-start " + request.url +
                         (type == NavigationType::LinkClicked   ? " link"
                          : type == NavigationType::BackForward ? " back"
                                                                : " other"));
        // Only link clicks can be refused; loads of type other and back are let through whatever
        // the flag says.
        return allowLinks || type != NavigationType::LinkClicked;
    }
    void didStartLoad(PageView&) override { events.emplace_back("start"); }
    void didFinishLoad(PageView& view) override {
        // The title is read from within the callback, so "finish Page A" also shows that the view
        // can run scripts on the new page at that moment.
        events.push_back("finish " + view.evaluateScript("document.title"));
        if (onFinish)
            onFinish();
    }
    void didFailLoad(PageView&, const Error& error) override {
        events.push_back("fail " + std::to_string(error.code()));
    }
};

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the view is made, so that the view gets a scripted engine.
        ScriptedWebEngine::install();
        // A page is its title and its links: A leads to B, and B leads nowhere.
        ScriptedWebEngine::definePage("https://pay.example/a", {"Page A", {"https://pay.example/b"}});
        ScriptedWebEngine::definePage("https://pay.example/b", {"Page B", {}});
        view = std::make_shared<PageView>(Rect{{0, 0}, {375, 667}});
        view->setDelegate(delegate);
        // The cast is unchecked. It holds because install() has just made the scripted engine the
        // one that is handed out.
        engine = std::static_pointer_cast<ScriptedWebEngine>(view->engine());
    }
    void TearDown() override {
        view.reset();
        engine.reset();
        ProcessScope::reset();
        // Clears the process-wide factory, so that a later test does not get a scripted engine it
        // never asked for.
        WebEngine::setFactory({});
    }

    std::shared_ptr<Recording> delegate = std::make_shared<Recording>();
    std::shared_ptr<PageView> view;
    // A second owner beside the view, so a test can go on driving the load even when the view is
    // gone.
    std::shared_ptr<ScriptedWebEngine> engine;
};

TEST_F(PageViewTest, ALoadCarriesItsRequestAndReportsStartAndFinish) {
    ASSERT_TRUE(engine);
    // The width of the rectangle given to the view in SetUp, passed on to its engine.
    EXPECT_EQ(engine->width(), 375);
    WebRequest request("https://pay.example/a");
    request.setHeader("Referer", "pay.example://");
    request.timeout = 60;
    view->loadRequest(request);
    ASSERT_EQ(engine->loads().size(), 1u);
    EXPECT_EQ(engine->loads()[0].method, "GET");
    // Set as "Referer" and read as "referer": header names are looked up without regard to case.
    EXPECT_EQ(engine->loads()[0].header("referer"), "pay.example://");
    EXPECT_EQ(engine->loads()[0].timeout, 60);
    // The scripted engine leaves a load pending until the test finishes or fails it, which makes
    // the state in between visible.
    EXPECT_TRUE(view->isLoading());

    engine->finishLoad();
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"should-start https://pay.example/a other", "start",
                                                          "finish Page A"}));
}

TEST_F(PageViewTest, LinksAskTheDelegateAndHistoryWalksBack) {
    view->loadRequest(WebRequest("https://pay.example/a"));
    engine->finishLoad();
    EXPECT_FALSE(view->canGoBack());

    delegate->allowLinks = false;
    EXPECT_FALSE(engine->followLink("https://pay.example/b"));
    // The refused link leaves no trace in the history: still the one entry for page A.
    EXPECT_EQ(engine->history().size(), 1u);

    delegate->allowLinks = true;
    // Drops the events of the first load and of the refused link, so the list compared below
    // begins with the allowed one.
    delegate->events.clear();
    ASSERT_TRUE(engine->followLink("https://pay.example/b"));
    engine->finishLoad();
    EXPECT_TRUE(view->canGoBack());
    // The view's request follows the link, although loadRequest was called only for page A.
    EXPECT_EQ(view->request()->url, "https://pay.example/b");

    view->goBack();
    engine->finishLoad();
    EXPECT_FALSE(view->canGoBack());
    EXPECT_EQ(delegate->events, (std::vector<std::string>{
                                    "should-start https://pay.example/b link", "start", "finish Page B",
                                    "should-start https://pay.example/a back", "start", "finish Page A"}));
}

TEST_F(PageViewTest, AFailedLoadReportsOnlyTheFailure) {
    view->loadRequest(WebRequest("https://pay.example/a"));
    engine->failLoad(urlLoading::makeError(urlLoading::notConnectedToInternet, "offline"));
    // The failure has ended the load, so there is nothing left to finish.
    EXPECT_FALSE(engine->finishLoad());
    EXPECT_EQ(delegate->events.back(), "fail -1009");
    EXPECT_FALSE(view->isLoading());
}

TEST_F(PageViewTest, ADelegateWithoutMethodsLetsEveryLoadGoOn) {
    // The base class is used as it is, so its own answer to shouldStartLoad has to be yes for the
    // load to reach the history.
    view->setDelegate(std::make_shared<PageViewDelegate>());
    view->loadRequest(WebRequest("https://pay.example/a"));
    EXPECT_TRUE(engine->finishLoad());
    EXPECT_EQ(engine->history().size(), 1u);
}

TEST_F(PageViewTest, TheDelegateMayReleaseTheViewWhileItFinishes) {
    // Watches the view without keeping it alive.
    std::weak_ptr<PageView> weak = view;
    // Drops the fixture's own reference in the middle of the view's call to its delegate, so the
    // code running after that call must not rely on the view still being there.
    delegate->onFinish = [this] { view.reset(); };
    view->loadRequest(WebRequest("https://pay.example/a"));
    engine->finishLoad(); // the engine is still held by the test; the view goes during the call
    EXPECT_TRUE(weak.expired());
}

TEST_F(PageViewTest, WithoutAnEngineEveryLoadFailsOnTheNextTurn) {
    // Affects only views made from here on; the fixture's view already has its engine.
    WebEngine::setFactory({});
    auto bare = std::make_shared<PageView>();
    auto recorder = std::make_shared<Recording>();
    bare->setDelegate(recorder);
    bare->loadRequest(WebRequest("https://pay.example/a"));
    // The failure is not reported from inside loadRequest; it waits for the scheduler, so a caller
    // is never called back before its own call has returned.
    EXPECT_TRUE(recorder->events.empty());
    Scheduler::main().runDue();
    // The failure is the only event: without an engine the delegate is neither asked about the
    // load nor told of a start.
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"fail " + std::to_string(webErrors::engineUnavailable)}));
    EXPECT_EQ(bare->evaluateScript("document.title"), "");
}

TEST_F(PageViewTest, TheScrollingSwitchHoldsForEveryPageItLoads) {
    view->loadRequest(WebRequest("https://pay.example/a"));
    engine->finishLoad();
    EXPECT_TRUE(engine->userScrolls(80));
    view->scrollView().setScrollEnabled(false);
    EXPECT_FALSE(engine->userScrolls(80)) << "the page shown";
    // The delegate allows links by default, so this load goes ahead.
    engine->followLink("https://pay.example/b");
    engine->finishLoad();
    EXPECT_FALSE(engine->userScrolls(80)) << "a page it goes on to";

    // Without an engine the switch is only kept.
    WebEngine::setFactory({});
    auto bare = std::make_shared<PageView>();
    bare->scrollView().setScrollEnabled(false);
    EXPECT_FALSE(bare->scrollView().isScrollEnabled());
}

} // namespace
