// The engine contract on the scripted engine: the page's part is played by the test.

#include "tests/platform/web/EngineContract.h"

#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Scheduler.h"
#include "platform/web/ScriptedWebEngine.h"

namespace {

using namespace platform;

class ScriptedHarness {
public:
    // No JavaScript runs here: the engine looks up prepared answers by the script's text. A
    // contract test that evaluates a new script needs its answer added here, spelled exactly the
    // same.
    void setUp() {
        ScriptedWebEngine::install();
        ScriptedWebEngine::definePage(url("index"), {"Index page", {url("second")}});
        ScriptedWebEngine::definePage(url("second"), {"Second page", {}});
        ScriptedWebEngine::definePage(url("long"), {"Long page", {}});
        engine_ = std::static_pointer_cast<ScriptedWebEngine>(WebEngine::make());
        engine_->setAnswer("6*7", 42);
        engine_->setAnswer("window.early = 40; 40", 40);
        engine_->setAnswer("window.early + 1", 41);
        engine_->setFailure(
            "throw new Error('boom')",
            Error::withDescription(std::string(webErrors::domain), webErrors::scriptFailed, "boom"));
    }
    void tearDown() {
        engine_.reset();
        ProcessScope::reset();
    }
    std::shared_ptr<WebEngine> engine() { return engine_; }
    std::string url(std::string_view page) { return "bundle://test/" + std::string(page) + ".html"; }
    // Never connected to; waitUntil only compares the text to decide which load to refuse.
    std::string closedPortUrl() { return "http://127.0.0.1:9/"; }

    // The network of this harness answers every load at once: the closed port refuses, the rest finish.
    bool waitUntil(const std::function<bool()>& done) {
        // Each step runs due work or ends the pending load, then asks again. The limit of 100
        // stops a test whose events keep causing new ones.
        for (int step = 0; step < 100; ++step) {
            if (done())
                return true;
            // Due work goes first; the load is touched only in a step where the scheduler had
            // nothing to run.
            bool moved = Scheduler::main().runDue() > 0;
            if (!moved && engine_->isLoading()) {
                // Only a load that has not committed can be refused, which is what makes the
                // failure a provisional one.
                if (engine_->hasProvisionalLoad() && engine_->loads().back().url == closedPortUrl())
                    engine_->failLoad(urlLoading::makeError(urlLoading::cannotConnectToHost, "refused"));
                else
                    engine_->finishLoad();
                moved = true;
            }
            // Nothing is due and nothing is loading, so more steps could not change the answer.
            if (!moved)
                return done();
        }
        return done();
    }

    void pagePosts(const std::string& name, const std::string&, Value body) {
        engine_->postMessage(name, body);
    }
    // at() throws when the page shown has no links, as on "second".
    void pageClicksLink() { engine_->followLink(engine_->currentPage()->links.at(0)); }
    std::string pageRunsConfirm(const std::string& message) {
        auto run = engine_->runConfirm(message);
        // The panel is read right after the call, so an answer given later counts as "unanswered",
        // a text that matches neither expected result.
        return !run->answered ? "unanswered" : run->confirmed ? "true" : "false";
    }
    std::string pageRunsPrompt(const std::string& prompt, const std::string& preset) {
        auto run = engine_->runPrompt(prompt, preset);
        // A cancelled prompt becomes "null", as String(null) would in a page.
        return !run->answered ? "unanswered" : run->text.value_or("null");
    }
    bool pageRunsAlert(const std::string& message) { return engine_->runAlert(message)->answered; }
    bool userScrollsPage() { return engine_->userScrolls(120); }

private:
    std::shared_ptr<ScriptedWebEngine> engine_;
};

} // namespace

namespace webcontract {
INSTANTIATE_TYPED_TEST_SUITE_P(Scripted, EngineContract, ::testing::Types<ScriptedHarness>);
}
