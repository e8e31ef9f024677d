// The script-bridged web view on the scripted engine: handlers, evaluation, navigation and panels.

#include "platform/web/WebView.h"

#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Scheduler.h"
#include "platform/web/ScriptedWebEngine.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

// Plays all three partners of a web view at once. What it does not override falls to the base
// classes, and some tests depend on that.
struct Bridge : ScriptMessageHandler, NavigationDelegate, WebUIDelegate {
    std::vector<Value> bodies;
    std::vector<std::string> events;
    // What the bridge does with a panel's completion: call it once, call it a second time with the
    // opposite answer, or let it go without a call.
    enum class Panels { Answer, AnswerTwice, Drop } panels = Panels::Answer;

    void didReceiveScriptMessage(UserContentController&, const ScriptMessage& message) override {
        bodies.push_back(message.body);
    }
    void didFinishNavigation(WebView&) override { events.emplace_back("finished"); }
    void didFailProvisionalNavigation(WebView&, const Error& e) override {
        events.push_back("provisional " + std::to_string(e.code()));
    }
    void runConfirmPanel(WebView&, const std::string&, ConfirmCompletion done) override {
        // Returning here destroys the completion uncalled; the page must get an answer all the
        // same.
        if (panels == Panels::Drop)
            return;
        done(true);
        if (panels == Panels::AnswerTwice)
            done(false);
    }
    void runTextInputPanel(WebView&, const std::string&, const std::string& preset,
                           PromptCompletion done) override {
        if (panels != Panels::Drop)
            done(preset + "!");
    }
};

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScriptedWebEngine::install();
        WebViewConfiguration configuration;
        // Registered before the view exists, so the handler comes to the view through its
        // configuration.
        configuration.userContentController->addScriptMessageHandler(bridge, "eventComplete");
        view = std::make_shared<WebView>(Rect{{0, 0}, {375, 667}}, configuration);
        view->setNavigationDelegate(bridge);
        view->setUIDelegate(bridge);
        engine = std::static_pointer_cast<ScriptedWebEngine>(view->engine());
    }
    void TearDown() override {
        view.reset();
        engine.reset();
        ProcessScope::reset();
        WebEngine::setFactory({});
    }
    // Takes a load from request to finish in one step, for tests that only need a page to be
    // there.
    void openPage() {
        view->loadRequest(WebRequest("https://game.example/start"));
        engine->finishLoad();
    }

    std::shared_ptr<Bridge> bridge = std::make_shared<Bridge>();
    std::shared_ptr<WebView> view;
    std::shared_ptr<ScriptedWebEngine> engine;
};

TEST_F(WebViewTest, MessagesReachTheNamedHandlerWithTheirTypes) {
    openPage();
    EXPECT_TRUE(engine->postMessage("eventComplete", Value("{\"action\":\"login\"}")));
    EXPECT_TRUE(engine->postMessage("eventComplete", Value(Dictionary{{"action", "pay"}})));
    // The result tells whether the page knows a handler of that name; the count below shows that
    // nobody else received the message.
    EXPECT_FALSE(engine->postMessage("unknown", Value("x")));
    ASSERT_EQ(bridge->bodies.size(), 2u);
    EXPECT_TRUE(bridge->bodies[0].isText());
    EXPECT_TRUE(bridge->bodies[1].isObject());

    // A handler added later is known to the page too; one removed is not.
    auto late = std::make_shared<Bridge>();
    view->configuration().userContentController->addScriptMessageHandler(late, "late");
    EXPECT_TRUE(engine->postMessage("late", Value(1)));
    view->configuration().userContentController->removeScriptMessageHandler("late");
    EXPECT_FALSE(engine->postMessage("late", Value(2)));
    // Only the 1 is here: the 2 was posted after the removal.
    EXPECT_EQ(late->bodies, (std::vector<Value>{Value(1)}));
}

TEST_F(WebViewTest, ScriptsWaitForThePageAndCompleteInOrder) {
    std::vector<std::string> done;
    // Makes a completion that notes its tag with the result, such as "a=ok". The tag is copied
    // because the callback outlives this call; the list is shared by reference.
    auto record = [&](std::string tag) {
        return [&done, tag](const Value& v, const std::optional<Error>& e) {
            done.push_back(tag + "=" + (e ? "error" : textForm(v)));
        };
    };
    view->evaluateJavaScript("CallbackFromIOS('a')", record("a"));
    view->evaluateJavaScript("CallbackFromIOS('b')", record("b"));
    // Without a page the view or engine holds both scripts back, so none has been handed over for
    // running yet.
    EXPECT_TRUE(engine->scripts().empty());
    openPage();
    EXPECT_EQ(engine->scriptTexts(),
              (std::vector<std::string>{"CallbackFromIOS('a')", "CallbackFromIOS('b')"}));
    // The index is the script's place in the order it ran, so 1 is "b". Finishing it before "a"
    // shows that each result goes to its own callback.
    engine->fail(1, Error("test", 1));
    engine->complete(0, Value("ok"));
    EXPECT_EQ(done, (std::vector<std::string>{"b=error", "a=ok"}));
    // A script already completed cannot complete again, so its callback runs once.
    EXPECT_FALSE(engine->complete(0, Value("again")));
}

TEST_F(WebViewTest, NavigationEventsTellProvisionalFailuresApart) {
    view->loadRequest(WebRequest("https://game.example/start"));
    // Fails before any commit, which makes it provisional; it is recorded with its code, -1004.
    engine->failLoad(urlLoading::makeError(urlLoading::cannotConnectToHost, "refused"));
    openPage();
    view->loadRequest(WebRequest("https://game.example/start"));
    // The commit is what separates this failure from the first: it now goes to a different
    // delegate method, so the list below gains no third entry.
    engine->commitLoad();
    engine->failLoad(urlLoading::makeError(urlLoading::connectionLost, "lost")); // not handled by Bridge
    EXPECT_EQ(bridge->events, (std::vector<std::string>{"provisional -1004", "finished"}));
}

TEST_F(WebViewTest, EveryPanelIsAnsweredExactlyOnce) {
    openPage();
    // One row per behaviour, with what the page should get: the first answer wins when there are
    // two, and a dropped panel counts as cancelled, with false for confirm and no text for prompt.
    struct Case {
        Bridge::Panels panels;
        bool confirmed;
        std::optional<std::string> text;
    };
    for (const Case& c :
         {Case{Bridge::Panels::Answer, true, "preset!"}, Case{Bridge::Panels::AnswerTwice, true, "preset!"},
          Case{Bridge::Panels::Drop, false, std::nullopt}}) {
        bridge->panels = c.panels;
        auto confirm = engine->runConfirm("Sure?");
        auto prompt = engine->runPrompt("Name?", "preset");
        auto alert = engine->runAlert("Hi"); // Bridge does not implement the alert panel
        // A page's script stands still until its panel is answered, so this has to hold even when
        // the delegate does nothing.
        EXPECT_TRUE(confirm->answered && prompt->answered && alert->answered);
        EXPECT_EQ(confirm->confirmed, c.confirmed);
        EXPECT_EQ(prompt->text, c.text);
    }
}

TEST_F(WebViewTest, WithoutAnEngineALoadIsAProvisionalFailure) {
    WebEngine::setFactory({});
    auto bare = std::make_shared<WebView>(Rect{}, WebViewConfiguration{});
    bare->setNavigationDelegate(bridge);
    bare->loadRequest(WebRequest("https://game.example/start"));
    // The failure is delivered through the scheduler, so without this turn the list would still be
    // empty.
    Scheduler::main().runDue();
    EXPECT_EQ(bridge->events,
              (std::vector<std::string>{"provisional " + std::to_string(webErrors::engineUnavailable)}));
}

// The game screen switches the page's scrolling off before it loads the page: the user cannot
// scroll that page, nor the one loaded after a sign-out.
TEST_F(WebViewTest, TheScrollingSwitchReachesTheEngineBeforeAndAfterLoads) {
    // Set while no page is loaded, so the value has to be kept and applied to the pages that
    // follow.
    view->scrollView().setScrollEnabled(false);
    EXPECT_FALSE(view->scrollView().isScrollEnabled());
    openPage();
    EXPECT_FALSE(engine->userScrolls(120));
    openPage();
    EXPECT_FALSE(engine->userScrolls(120));
    // The refused scrolls did not add up behind the switch: the offset is still at the top.
    EXPECT_EQ(engine->pageScrollOffset(), 0);

    view->scrollView().setScrollEnabled(true);
    EXPECT_TRUE(engine->userScrolls(120));
    // Exactly the one scroll of 120 made since the switch came back on.
    EXPECT_EQ(engine->pageScrollOffset(), 120);
    view->scrollView().setBounces(false); // recorded only
    EXPECT_FALSE(view->scrollView().bounces());
    // Turning bouncing off must not turn scrolling off with it.
    EXPECT_TRUE(engine->userScrolls(120));
}

} // namespace
