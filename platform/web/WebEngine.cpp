/*
 * Stands between a web view and a concrete engine: calls go down through the ...Impl hooks, and
 * what happens comes back through the report... methods to the owner's events. The flag committed_
 * steers the scripts: reportStarted() clears it, reportCommitted() or a provisional failure after
 * an earlier page sets it, and runQueue() then hands over what evaluate() held back. A concrete
 * engine must therefore report the start before the commit, or new scripts would run on the page
 * being left.
 */
#include "platform/web/WebEngine.h"

#include "platform/foundation/Log.h"

namespace platform {

namespace {
WebEngine::Factory& factorySlot() {
    // Built on first use, so a factory may be set even while other static objects are still being
    // initialised.
    static WebEngine::Factory factory;
    return factory;
}
} // namespace

void WebEngine::setFactory(Factory factory) {
    factorySlot() = std::move(factory);
}

std::shared_ptr<WebEngine> WebEngine::make() {
    auto& factory = factorySlot();
    if (!factory) {
        log::write("web: no web engine installed");
        return nullptr;
    }
    return factory();
}

WebEngine::WebEngine() = default;
WebEngine::~WebEngine() = default;

void WebEngine::load(const WebRequest& request) {
    loadImpl(request);
}

void WebEngine::goBack() {
    if (canGoBackImpl())
        goBackImpl();
}

void WebEngine::evaluate(const std::string& script, EvaluationCompletion completion) {
    // A non-empty queue holds a new script back even with a page committed: if A, taken from the
    // queue, evaluates C while B still waits, C goes behind B and the order stays A, B, C.
    if (!committed_ || !queue_.empty()) {
        queue_.push_back({script, std::move(completion)});
        return;
    }
    evaluateImpl(script, std::move(completion));
}

std::string WebEngine::evaluateText(const std::string& script) {
    if (!committed_)
        return {};
    return evaluateTextImpl(script);
}

void WebEngine::addScriptMessageHandler(const std::string& name) {
    // The set filters repeats, so the hook runs once per name until the name is removed.
    if (handlers_.insert(name).second)
        addScriptMessageHandlerImpl(name);
}

void WebEngine::removeScriptMessageHandler(const std::string& name) {
    if (handlers_.erase(name) != 0)
        removeScriptMessageHandlerImpl(name);
}

void WebEngine::setScrollEnabled(bool enabled) {
    if (enabled == scrollEnabled_)
        return;
    scrollEnabled_ = enabled;
    setScrollEnabledImpl(enabled);
}

void WebEngine::runQueue() {
    std::weak_ptr<int> alive = alive_;
    while (committed_ && !queue_.empty()) {
        // Taken off before it runs, because the call may re-enter evaluate() and push to the
        // deque. It may also start a navigation, which clears committed_ and leaves the rest
        // queued.
        QueuedScript next = std::move(queue_.front());
        queue_.pop_front();
        evaluateImpl(next.script, std::move(next.completion));
        // The token dies with the engine; after that neither committed_ nor queue_ may be read.
        if (alive.expired())
            return;
    }
}

// Every report copies its callback first and stops when the engine did not survive the call: an
// owner may release its web view from inside a delegate method.

bool WebEngine::reportShouldStart(const WebRequest& request, NavigationType type) {
    auto decide = events_.shouldStart;
    return decide ? decide(request, type) : true;
}

void WebEngine::reportStarted() {
    committed_ = false;
    failedThisLoad_ = false;
    if (auto f = events_.didStart)
        f();
}

void WebEngine::reportCommitted() {
    committed_ = true;
    hadPage_ = true;
    std::weak_ptr<int> alive = alive_;
    runQueue();
    if (alive.expired())
        return;
    if (auto f = events_.didCommit)
        f();
}

void WebEngine::reportFinished() {
    if (failedThisLoad_)
        return;
    if (auto f = events_.didFinish)
        f();
}

void WebEngine::reportFailed(const Error& error, bool provisional) {
    failedThisLoad_ = true;
    std::weak_ptr<int> alive = alive_;
    // With page A shown and a load of B failing before its commit, A is current again and the
    // scripts held since the start run there, ahead of didFail. A failure after the commit needs
    // none of this, as committed_ is still set.
    if (provisional && hadPage_) {
        committed_ = true;
        runQueue();
        if (alive.expired())
            return;
    }
    if (auto f = events_.didFail)
        f(error, provisional);
}

void WebEngine::reportMessage(const ScriptMessage& message) {
    if (!hasScriptMessageHandler(message.name))
        return;
    if (auto f = events_.didReceiveMessage)
        f(message);
}

void WebEngine::reportAlert(const std::string& message, std::function<void()> answer) {
    AlertCompletion done("web alert panel", std::move(answer));
    if (auto f = events_.runAlert)
        f(message, done);
    else
        done();
}

void WebEngine::reportConfirm(const std::string& message, std::function<void(bool)> answer) {
    // The last argument is the answer the page gets when the owner drops the completion without
    // calling it.
    ConfirmCompletion done("web confirm panel", std::move(answer), false);
    if (auto f = events_.runConfirm)
        f(message, done);
    else
        done(false);
}

void WebEngine::reportPrompt(const std::string& prompt, const std::string& defaultText,
                             std::function<void(std::optional<std::string>)> answer) {
    PromptCompletion done("web prompt panel", std::move(answer), std::nullopt);
    if (auto f = events_.runPrompt)
        f(prompt, defaultText, done);
    else
        done(std::nullopt);
}

} // namespace platform
