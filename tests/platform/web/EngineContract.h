/*
 * Holds the behaviour expected of a web engine in one typed GoogleTest suite, so that each engine
 * is measured by the same assertions. The fixture takes an engine from the harness, routes its
 * events into a recorder and registers one message handler. A test then acts through the engine or
 * the harness's page, pumps waitUntil until the recorder or an evaluation shows the outcome, and
 * compares what was recorded. Loads, messages and script results may arrive late, so a test has to
 * wait for something observable before it reads them. The recorder also supplies the native
 * answers, which a test may change between two steps.
 */
#pragma once
// The contract every web engine keeps, run on each engine through a harness type H:
//
//   void setUp(); void tearDown();
//   std::shared_ptr<WebEngine> engine();                 // nullptr: the test is skipped
//   std::string url(std::string_view page);              // "index" (title "Index page", one
//                                                        // link "next" to "second") or "second"
//   std::string closedPortUrl();                         // nothing listens there
//   bool waitUntil(std::function<bool()> done);          // lets the page and the network move
//   void pagePosts(name, jsExpression, Value);           // the page posts a message
//   void pageClicksLink();                               // the page's "next" link is clicked
//   std::string pageRunsConfirm(message);                // what the page's confirm() returned
//   std::string pageRunsPrompt(prompt, defaultText);     // what prompt() returned ("null": none)
//   bool pageRunsAlert(message);                         // whether alert() returned
//   bool userScrollsPage();                              // the user turns the wheel over the
//                                                        // page, scrolled to its top: whether
//                                                        // the page moved
//
// url("long") is a page much taller than the view.
//
// The scripted harness answers "6*7" with 42, "window.early = 40; 40" with 40,
// "window.early + 1" with 41, and fails "throw new Error('boom')", as a page would.

#include "platform/web/WebEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace webcontract {

using platform::Error;
using platform::NavigationType;
using platform::Value;
using platform::WebEngine;
using platform::WebRequest;

// Records what the engine reports and answers the panels as the native side would.
struct Recorder {
    // URL and type of each load the engine asked about, in order. Refused loads are in here too,
    // since the entry is made before the answer is given.
    std::vector<std::pair<std::string, NavigationType>> decisions;
    int started = 0;
    int committed = 0;
    int finished = 0;
    // The bool is the engine's provisional flag: true for a load that failed before it committed.
    std::vector<std::pair<Error, bool>> failures;
    std::vector<platform::ScriptMessage> messages;
    bool refuseLinks = false;
    bool confirmAnswer = true;
    // An empty optional stands for a cancelled prompt, which is different from an empty text.
    std::optional<std::string> promptAnswer = "typed";
    // One entry per panel in the order shown. A prompt joins its two texts with a bar, so "Name?"
    // with default "preset" becomes "Name?|preset".
    std::vector<std::string> panelTexts;

    // The callbacks capture this recorder by address, so it must stay in place and outlive their
    // use by the engine.
    platform::WebEngineEvents events() {
        platform::WebEngineEvents e;
        e.shouldStart = [this](const WebRequest& r, NavigationType t) {
            decisions.emplace_back(r.url, t);
            // Refuses link clicks only, and only while refuseLinks is set; a load from native code
            // or a step back in history still goes on.
            return !(refuseLinks && t == NavigationType::LinkClicked);
        };
        e.didStart = [this] { ++started; };
        e.didCommit = [this] { ++committed; };
        e.didFinish = [this] { ++finished; };
        e.didFail = [this](const Error& error, bool provisional) {
            failures.emplace_back(error, provisional);
        };
        e.didReceiveMessage = [this](const platform::ScriptMessage& m) { messages.push_back(m); };
        e.runAlert = [this](const std::string& m, platform::AlertCompletion done) {
            panelTexts.push_back(m);
            done();
        };
        e.runConfirm = [this](const std::string& m, platform::ConfirmCompletion done) {
            panelTexts.push_back(m);
            done(confirmAnswer);
        };
        e.runPrompt = [this](const std::string& p, const std::string& d, platform::PromptCompletion done) {
            panelTexts.push_back(p + "|" + d);
            done(promptAnswer);
        };
        return e;
    }
};

template <class H> class EngineContract : public ::testing::Test {
protected:
    // A skip returns from here before any events or handlers are set, and GoogleTest then leaves
    // out the test body but still calls TearDown. A harness's tearDown must therefore cope with a
    // setUp that made no engine.
    void SetUp() override {
        harness.setUp();
        engine = harness.engine();
        if (!engine)
            GTEST_SKIP() << "no web engine on this machine";
        engine->setEvents(rec.events());
        engine->addScriptMessageHandler("eventComplete");
    }
    // The fixture lets go of its engine first, so that the harness can drop the last reference
    // while its own surroundings are still up.
    void TearDown() override {
        engine.reset();
        harness.tearDown();
    }

    // Loads a page and waits for its finish. The ASSERT leaves only this helper, so a test whose
    // page did not finish goes on to its next line with the failure already recorded.
    void open(std::string_view page) {
        // Taken before the load, so that finishes of earlier pages do not count and one reported
        // during load() itself does.
        int before = rec.finished;
        engine->load(WebRequest(harness.url(page)));
        ASSERT_TRUE(harness.waitUntil([&] { return rec.finished > before; }))
            << "page did not finish: " << page;
    }

    // Outcome of one script. While done is false the other two fields mean nothing yet.
    struct Evaluation {
        bool done = false;
        Value result;
        std::optional<Error> error;
    };
    // The callback shares ownership of the outcome, so a completion that comes after the test has
    // stopped waiting still writes to live memory.
    std::shared_ptr<Evaluation> evaluate(const std::string& script) {
        auto e = std::make_shared<Evaluation>();
        engine->evaluate(script, [e](const Value& v, const std::optional<Error>& err) {
            e->done = true;
            e->result = v;
            e->error = err;
        });
        return e;
    }

    // Members are destroyed in reverse order: the engine reference goes before the recorder its
    // callbacks point to, and the harness goes last.
    H harness;
    Recorder rec;
    std::shared_ptr<WebEngine> engine;
};

// Declares a pattern only; nothing runs until a .cpp file instantiates the suite with its harness
// type.
TYPED_TEST_SUITE_P(EngineContract);

// A string that happens to hold JSON must arrive as text and not be parsed, while a script object
// must arrive as an object with its nested values.
TYPED_TEST_P(EngineContract, StringAndObjectMessagesAreToldApart) {
    // The base class depends on the template parameter, so its members are found only through
    // this->.
    this->open("index");
    // The expression and the Value describe the same message: a harness with a real page runs the
    // first, a scripted one hands over the second.
    this->harness.pagePosts("eventComplete", "'{\"action\":\"login\"}'", Value("{\"action\":\"login\"}"));
    this->harness.pagePosts(
        "eventComplete", "({action: 'pay', data: {money: 6}})",
        Value(platform::Dictionary{{"action", "pay"}, {"data", platform::Dictionary{{"money", 6}}}}));
    ASSERT_TRUE(this->harness.waitUntil([&] { return this->rec.messages.size() >= 2; }));

    const auto& text = this->rec.messages[0];
    EXPECT_EQ(text.name, "eventComplete");
    ASSERT_TRUE(text.body.isText());
    EXPECT_EQ(text.body.asText(), "{\"action\":\"login\"}");

    const auto& object = this->rec.messages[1];
    ASSERT_TRUE(object.body.isObject());
    // The ASSERTs on find() stop the test before a missing key is dereferenced as a null pointer.
    ASSERT_NE(object.body.find("action"), nullptr);
    EXPECT_EQ(object.body.find("action")->asText(), "pay");
    ASSERT_NE(object.body.find("data"), nullptr);
    ASSERT_NE(object.body.find("data")->find("money"), nullptr);
    // A script number has no integer type of its own, so this pins down that a whole number such
    // as 6 arrives as an integer.
    EXPECT_TRUE(object.body.find("data")->find("money")->isInteger());
    EXPECT_EQ(object.body.find("data")->find("money")->asInteger(), 6);
}

TYPED_TEST_P(EngineContract, MessagesToARemovedHandlerDoNotArrive) {
    // Added before the load and removed after it, so the removal has to take effect on a page that
    // is already open.
    this->engine->addScriptMessageHandler("other");
    this->open("index");
    this->engine->removeScriptMessageHandler("other");
    this->harness.pagePosts("other", "'lost'", Value("lost"));
    // A message that must not arrive cannot be waited for. This one is posted second and serves as
    // a marker: once it is here, the lost one would have come before it.
    this->harness.pagePosts("eventComplete", "'kept'", Value("kept"));
    ASSERT_TRUE(this->harness.waitUntil([&] { return !this->rec.messages.empty(); }));
    ASSERT_EQ(this->rec.messages.size(), 1u);
    EXPECT_EQ(this->rec.messages[0].body, Value("kept"));
}

TYPED_TEST_P(EngineContract, ScriptsEvaluatedBeforeCommitRunInOrderAfterIt) {
    auto first = this->evaluate("window.early = 40; 40");
    auto second = this->evaluate("window.early + 1");
    // There is no page yet, so the script has to be held back instead of failing or running at
    // once.
    EXPECT_FALSE(first->done);
    this->engine->load(WebRequest(this->harness.url("index")));
    // Also demands that load() returns before the commit; an engine that completed the whole load
    // inside the call would fail here.
    EXPECT_FALSE(first->done) << "ran before the page committed";
    // Waiting for the second script is enough, because the first one has to be through before it.
    ASSERT_TRUE(this->harness.waitUntil([&] { return second->done; }));
    EXPECT_GE(this->rec.committed, 1);
    EXPECT_FALSE(first->error);
    EXPECT_FALSE(second->error);
    EXPECT_EQ(first->result, Value(40));
    EXPECT_EQ(second->result, Value(41)); // ran after the first, in the same page
}

TYPED_TEST_P(EngineContract, EvaluationGivesAResultOrAnError) {
    this->open("index");
    auto answer = this->evaluate("6*7");
    auto failure = this->evaluate("throw new Error('boom')");
    ASSERT_TRUE(this->harness.waitUntil([&] { return answer->done && failure->done; }));
    EXPECT_FALSE(answer->error);
    EXPECT_EQ(answer->result, Value(42));
    // Must be an ASSERT, since the optional is dereferenced on the next line.
    ASSERT_TRUE(failure->error);
    EXPECT_EQ(failure->error->domain(), platform::webErrors::domain);
    EXPECT_TRUE(failure->result.isNull());
}

TYPED_TEST_P(EngineContract, PanelAnswersFromNativeCodeReachThePage) {
    this->open("index");
    // Each pageRuns call returns what the page got back, so the recorder's answers can be changed
    // between two calls without any waiting.
    EXPECT_TRUE(this->harness.pageRunsAlert("Hello"));
    EXPECT_EQ(this->harness.pageRunsConfirm("Sure?"), "true");
    this->rec.confirmAnswer = false;
    EXPECT_EQ(this->harness.pageRunsConfirm("Really?"), "false");
    EXPECT_EQ(this->harness.pageRunsPrompt("Name?", "preset"), "typed");
    this->rec.promptAnswer = std::nullopt;
    // The cancelled prompt gives the page null, which the harness reports as the text "null"; an
    // empty answer would come back as "".
    EXPECT_EQ(this->harness.pageRunsPrompt("Again?", ""), "null");
    EXPECT_EQ(this->rec.panelTexts,
              (std::vector<std::string>{"Hello", "Sure?", "Really?", "Name?|preset", "Again?|"}));
}

TYPED_TEST_P(EngineContract, AClosedPortIsAProvisionalFailure) {
    this->engine->load(WebRequest(this->harness.closedPortUrl()));
    ASSERT_TRUE(this->harness.waitUntil([&] { return !this->rec.failures.empty(); }));
    EXPECT_TRUE(this->rec.failures[0].second) << "should be provisional";
    EXPECT_EQ(this->rec.failures[0].first.domain(), platform::urlLoading::domain);
    EXPECT_EQ(this->rec.failures[0].first.code(), platform::urlLoading::cannotConnectToHost);
    // A refused connection never gets as far as a document, so neither a commit nor a finish may
    // be reported beside the failure.
    EXPECT_EQ(this->rec.finished, 0);
    EXPECT_EQ(this->rec.committed, 0);
}

TYPED_TEST_P(EngineContract, DocumentTitleIsReadBackSynchronously) {
    EXPECT_EQ(this->engine->evaluateText("document.title"), "") << "no page yet";
    this->open("index");
    EXPECT_EQ(this->engine->evaluateText("document.title"), "Index page");
    // The script's result is a number; evaluateText hands it over in its text form.
    EXPECT_EQ(this->engine->evaluateText("6*7"), "42");
}

TYPED_TEST_P(EngineContract, ShouldStartSeesLinksAndHistoryGoesBack) {
    this->open("index");
    // One loaded page is a history of one entry, with nothing before it.
    EXPECT_FALSE(this->engine->canGoBack());
    ASSERT_FALSE(this->rec.decisions.empty());
    EXPECT_EQ(this->rec.decisions.front(), std::make_pair(this->harness.url("index"), NavigationType::Other));

    this->harness.pageClicksLink();
    // The finishes add up over the test: 1 from open(), 2 after the link, 3 after going back.
    ASSERT_TRUE(this->harness.waitUntil([&] { return this->rec.finished == 2; }));
    EXPECT_EQ(this->rec.decisions.back(),
              std::make_pair(this->harness.url("second"), NavigationType::LinkClicked));
    EXPECT_EQ(this->engine->evaluateText("document.title"), "Second page");
    EXPECT_EQ(this->engine->url(), this->harness.url("second"));
    ASSERT_TRUE(this->engine->canGoBack());

    this->engine->goBack();
    ASSERT_TRUE(this->harness.waitUntil([&] { return this->rec.finished == 3; }));
    // A step back is put to shouldStart like any other load, with a type of its own.
    EXPECT_EQ(this->rec.decisions.back(),
              std::make_pair(this->harness.url("index"), NavigationType::BackForward));
    EXPECT_EQ(this->engine->evaluateText("document.title"), "Index page");
    EXPECT_FALSE(this->engine->canGoBack());
}

TYPED_TEST_P(EngineContract, ARefusedLinkLoadsNothing) {
    this->open("index");
    this->rec.refuseLinks = true;
    int startedBefore = this->rec.started;
    this->harness.pageClicksLink();
    // The two decisions are open()'s own and the link's. A refusal brings no further event, so the
    // question itself is the only thing to wait for.
    ASSERT_TRUE(this->harness.waitUntil([&] { return this->rec.decisions.size() == 2; }));
    EXPECT_EQ(this->rec.decisions.back().second, NavigationType::LinkClicked);
    EXPECT_EQ(this->rec.started, startedBefore);
    // Refusing a load is the native side's choice and must not come back to it as a failure.
    EXPECT_TRUE(this->rec.failures.empty());
    EXPECT_EQ(this->engine->evaluateText("document.title"), "Index page");
}

TYPED_TEST_P(EngineContract, TheScrollingSwitchHoldsForThePageShownAndEveryLaterLoad) {
    this->open("long");
    EXPECT_TRUE(this->engine->isScrollEnabled());
    EXPECT_TRUE(this->harness.userScrollsPage()) << "on by default";

    this->engine->setScrollEnabled(false);
    EXPECT_FALSE(this->harness.userScrollsPage()) << "off on the page shown";
    this->open("long");
    EXPECT_FALSE(this->harness.userScrollsPage()) << "still off after a new load";
    // Another page in between, so that the switch is tested across a change of page and not only
    // across a reload of the same one.
    this->open("index");
    this->open("long");
    EXPECT_FALSE(this->harness.userScrollsPage()) << "and after another";

    this->engine->setScrollEnabled(true);
    EXPECT_TRUE(this->harness.userScrollsPage()) << "on again on the page shown";
    this->open("long");
    EXPECT_TRUE(this->harness.userScrollsPage());
}

// GoogleTest instantiates only the tests named here, so a new TYPED_TEST_P has to be added to this
// list as well.
REGISTER_TYPED_TEST_SUITE_P(EngineContract, StringAndObjectMessagesAreToldApart,
                            MessagesToARemovedHandlerDoNotArrive,
                            ScriptsEvaluatedBeforeCommitRunInOrderAfterIt, EvaluationGivesAResultOrAnError,
                            PanelAnswersFromNativeCodeReachThePage, AClosedPortIsAProvisionalFailure,
                            DocumentTitleIsReadBackSynchronously, ShouldStartSeesLinksAndHistoryGoesBack,
                            ARefusedLinkLoadsNothing,
                            TheScrollingSwitchHoldsForThePageShownAndEveryLaterLoad);

} // namespace webcontract
