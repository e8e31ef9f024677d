/*
 * Plays a web engine whose loads, scripts and panels a test drives. A load passes should-start,
 * waits in pending_, moves into the history on commit and ends with finishLoad or failLoad;
 * loading_ stays true across the commit. Scripts are logged in scripts_, with their completions at
 * the same index in completions_, and are answered by a preset rule or by index through complete
 * or fail. A process-wide registry holds the defined pages and weak links to the engines made,
 * until a reset clears it.
 */
#include "platform/web/ScriptedWebEngine.h"

#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Scheduler.h"

#include <algorithm>

namespace platform {

namespace {
struct Registry {
    std::vector<std::weak_ptr<ScriptedWebEngine>> made;
    std::map<std::string, ScriptedPage> site;
};
Registry& registry() {
    static Registry r;
    return r;
}
bool resetHookInstalled = false;
void installResetHook() {
    if (resetHookInstalled)
        return;
    resetHookInstalled = true;
    // Clears the flag as well, so the next install or definePage registers a hook again.
    ProcessScope::onReset([] {
        registry() = Registry{};
        resetHookInstalled = false;
    });
}

std::string scriptText(const Value& v) {
    if (v.isText())
        return v.asText();
    if (v.isBoolean())
        return v.asBoolean() ? "true" : "false";
    if (v.isInteger() || v.isReal())
        return textForm(v);
    return {};
}
} // namespace

void ScriptedWebEngine::install() {
    installResetHook();
    WebEngine::setFactory([]() -> std::shared_ptr<WebEngine> {
        auto engine = std::make_shared<ScriptedWebEngine>();
        // Held weakly, so the registry does not prolong an engine's life; made() skips the ones
        // that are gone.
        registry().made.push_back(engine);
        return engine;
    });
}

std::vector<std::shared_ptr<ScriptedWebEngine>> ScriptedWebEngine::made() {
    std::vector<std::shared_ptr<ScriptedWebEngine>> alive;
    for (auto& weak : registry().made) {
        if (auto e = weak.lock())
            alive.push_back(e);
    }
    return alive;
}

std::shared_ptr<ScriptedWebEngine> ScriptedWebEngine::last() {
    auto alive = made();
    return alive.empty() ? nullptr : alive.back();
}

void ScriptedWebEngine::definePage(const std::string& url, ScriptedPage page) {
    installResetHook();
    registry().site[url] = std::move(page);
}

// ---- loads ----

void ScriptedWebEngine::start(const WebRequest& request, NavigationType type, bool back) {
    // A refused load leaves no trace: an earlier pending load and loading_ stay as they were.
    if (!reportShouldStart(request, type))
        return;
    loads_.push_back(request);
    // Replaces a load still waiting, with no failure reported for it.
    pending_ = Pending{request, back};
    loading_ = true;
    reportStarted();
}

void ScriptedWebEngine::loadImpl(const WebRequest& request) {
    start(request, NavigationType::Other, false);
}

bool ScriptedWebEngine::followLink(const std::string& url, NavigationType type) {
    auto before = loads_.size();
    start(WebRequest(url), type, false);
    return loads_.size() != before;
}

void ScriptedWebEngine::goBackImpl() {
    // Needs at least two entries: with history [A, B] the index is 0, so A is requested, and B
    // stays until the commit.
    start(history_[history_.size() - 2].request, NavigationType::BackForward, true);
}

bool ScriptedWebEngine::commitLoad() {
    if (!pending_)
        return false;
    Pending p = std::move(*pending_);
    pending_.reset();
    if (p.back) {
        // Going back drops the top entry: [A, B] becomes [A], with the page A had when it was
        // first committed, even if definePage has changed it since.
        history_.pop_back();
    } else {
        auto& site = registry().site;
        auto found = site.find(p.request.url);
        history_.push_back({p.request, found == site.end() ? ScriptedPage{} : found->second});
    }
    pageScroll_ = 0;
    reportCommitted();
    return true;
}

bool ScriptedWebEngine::userScrolls(double dy) {
    if (!isPageCommitted() || !isScrollEnabled())
        return false;
    // Scrolling stops at the top but has no limit downwards: from 30, a dy of -50 gives 0 and
    // true, and a second one gives false because nothing moved.
    const double next = std::max(0.0, pageScroll_ + dy);
    if (next == pageScroll_)
        return false;
    pageScroll_ = next;
    return true;
}

bool ScriptedWebEngine::finishLoad() {
    if (!loading_)
        return false;
    // The commit report may release the engine; the token tells whether members can still be
    // touched.
    std::weak_ptr<void> alive = aliveToken();
    if (pending_) {
        commitLoad();
        if (alive.expired())
            return true;
    }
    // Cleared before the report, so a receiver that starts a new load is not marked idle
    // afterwards.
    loading_ = false;
    reportFinished();
    return true;
}

bool ScriptedWebEngine::failLoad(const Error& error) {
    if (!loading_)
        return false;
    // Read before pending_ is cleared: a load still waiting fails provisionally, one already
    // committed does not.
    bool provisional = pending_.has_value();
    pending_.reset();
    loading_ = false;
    reportFailed(error, provisional);
    return true;
}

std::optional<ScriptedPage> ScriptedWebEngine::currentPage() const {
    if (history_.empty())
        return std::nullopt;
    return history_.back().page;
}

std::vector<std::string> ScriptedWebEngine::history() const {
    std::vector<std::string> urls;
    for (const auto& e : history_)
        urls.push_back(e.request.url);
    return urls;
}

std::string ScriptedWebEngine::urlImpl() const {
    return history_.empty() ? std::string() : history_.back().request.url;
}

void ScriptedWebEngine::setSizeImpl(double width, double height) {
    width_ = width;
    height_ = height;
}

// ---- scripts ----

std::vector<std::string> ScriptedWebEngine::scriptTexts() const {
    std::vector<std::string> texts;
    for (const auto& s : scripts_)
        texts.push_back(s.script);
    return texts;
}

void ScriptedWebEngine::setAnswer(const std::string& script, Value result) {
    answers_[script] = std::move(result);
}
void ScriptedWebEngine::setFailure(const std::string& script, Error error) {
    failures_[script] = std::move(error);
}

std::optional<Value> ScriptedWebEngine::ruleFor(const std::string& script,
                                                std::optional<Error>& error) const {
    // A failure outranks an answer for the same script, and both outrank the built-in title. A
    // failure returns an engaged default Value with error set; nullopt means no rule.
    if (auto f = failures_.find(script); f != failures_.end()) {
        error = f->second;
        return Value();
    }
    if (auto a = answers_.find(script); a != answers_.end())
        return a->second;
    if (script == "document.title")
        return Value(currentPage() ? currentPage()->title : std::string());
    return std::nullopt;
}

void ScriptedWebEngine::evaluateImpl(const std::string& script, EvaluationCompletion completion) {
    // Without a rule the record stays Pending until the test calls complete or fail with this
    // index.
    std::size_t index = scripts_.size();
    scripts_.push_back({script, false, ScriptRecord::State::Pending, Value(), std::nullopt});
    completions_.push_back(std::move(completion));
    std::optional<Error> error;
    if (auto answer = ruleFor(script, error)) {
        // A real engine never answers within the call; neither does this one.
        std::weak_ptr<void> alive = aliveToken();
        Scheduler::main().post([this, alive, index, value = std::move(*answer), error]() {
            if (alive.expired())
                return;
            // If the test has answered this index by then, complete and fail see that it is no
            // longer Pending and do nothing.
            if (error)
                fail(index, *error);
            else
                complete(index, value);
        });
    }
}

std::string ScriptedWebEngine::evaluateTextImpl(const std::string& script) {
    std::optional<Error> error;
    auto answer = ruleFor(script, error);
    ScriptRecord record{script, true, ScriptRecord::State::Answered, Value(), std::nullopt};
    // The error is checked first because a failure also comes with a value. With no rule the
    // script counts as Answered and gives an empty text.
    if (error) {
        record.state = ScriptRecord::State::Failed;
        record.error = error;
    } else if (answer) {
        record.result = *answer;
    }
    scripts_.push_back(record);
    // The answer is returned directly, yet an empty slot is needed to keep the indexes of both
    // vectors equal.
    completions_.emplace_back();
    return error || !answer ? std::string() : scriptText(*answer);
}

bool ScriptedWebEngine::complete(std::size_t index, const Value& result) {
    if (index >= scripts_.size() || scripts_[index].state != ScriptRecord::State::Pending)
        return false;
    scripts_[index].state = ScriptRecord::State::Answered;
    scripts_[index].result = result;
    // Moved out first, because the completion may evaluate another script and grow the vector
    // while it runs.
    auto completion = std::move(completions_[index]);
    completions_[index] = nullptr;
    if (completion)
        completion(result, std::nullopt);
    return true;
}

bool ScriptedWebEngine::fail(std::size_t index, Error error) {
    if (index >= scripts_.size() || scripts_[index].state != ScriptRecord::State::Pending)
        return false;
    scripts_[index].state = ScriptRecord::State::Failed;
    scripts_[index].error = error;
    auto completion = std::move(completions_[index]);
    completions_[index] = nullptr;
    if (completion)
        completion(Value(), error);
    return true;
}

// ---- the page's side ----

bool ScriptedWebEngine::postMessage(const std::string& name, Value body) {
    if (!isPageCommitted() || !hasScriptMessageHandler(name))
        return false;
    reportMessage({name, std::move(body)});
    return true;
}

std::shared_ptr<PanelRun> ScriptedWebEngine::runAlert(const std::string& message) {
    auto run = std::make_shared<PanelRun>();
    run->kind = PanelRun::Kind::Alert;
    run->message = message;
    // The callback shares ownership of run, so the answer may come before or after this returns;
    // the caller watches answered.
    reportAlert(message, [run] { run->answered = true; });
    return run;
}

std::shared_ptr<PanelRun> ScriptedWebEngine::runConfirm(const std::string& message) {
    auto run = std::make_shared<PanelRun>();
    run->kind = PanelRun::Kind::Confirm;
    run->message = message;
    reportConfirm(message, [run](bool yes) {
        run->answered = true;
        run->confirmed = yes;
    });
    return run;
}

std::shared_ptr<PanelRun> ScriptedWebEngine::runPrompt(const std::string& prompt,
                                                       const std::string& defaultText) {
    auto run = std::make_shared<PanelRun>();
    run->kind = PanelRun::Kind::Prompt;
    run->message = prompt;
    run->defaultText = defaultText;
    reportPrompt(prompt, defaultText, [run](std::optional<std::string> text) {
        run->answered = true;
        // text may hold nothing even after a reply, so answered is what tells a reply from none.
        run->text = std::move(text);
    });
    return run;
}

} // namespace platform
