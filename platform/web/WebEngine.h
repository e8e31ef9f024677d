#pragma once
// The engine seam behind both web views. One abstract engine; the WebKitGTK engine
// (platform/web/webkit) runs real pages, the scripted engine runs page models for unit tests.
//
// The public methods are not virtual: they keep the rules that hold for every engine and forward
// to the protected ...Impl hooks. Engines report what happens through the protected report...
// methods, which pass it on to the events set by the owner (a web view).
//
// Rules kept here:
// - A script evaluated while no page is committed (before the first commit, and from the start
//   of a navigation until it commits) waits in a queue and runs, in order, once a page commits.
//   A provisional failure returns to the page that was committed before, and the queue runs
//   there; with no such page the queue keeps waiting for the next commit. Nothing is dropped
//   while the engine lives.
// - A load that failed reports no finish afterwards.
// - Every panel completion reaches the engine exactly once (see OnceCallback).
// - Once the engine is destroyed, no event and no completion is delivered.
// - The scrolling switch holds for the page shown and for every page loaded after it.
//
// Main thread only.

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/web/OnceCallback.h"
#include "platform/web/WebRequest.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace platform {

// A message the page posted to a named handler: the body keeps its script type, so a posted
// string arrives as text and a posted object as an object.
struct ScriptMessage {
    std::string name;
    Value body;
};

// The result of an asynchronous evaluation: a value, or an error (the value is then null).
using EvaluationCompletion = std::function<void(const Value& result, const std::optional<Error>& error)>;

// Errors the engines report beside the URL-loading ones.
namespace webErrors {
inline constexpr std::string_view domain = "platform.web";
inline constexpr std::int64_t scriptFailed = 1;      // the script threw or could not run
inline constexpr std::int64_t engineUnavailable = 2; // no engine could be made (no display)
inline constexpr std::int64_t loadFailed = 3;        // any other load failure (description says why)
} // namespace webErrors

struct WebEngineEvents {
    // Asked before every navigation, the owner's own loads included; false refuses it.
    // Unset: every navigation is allowed.
    std::function<bool(const WebRequest& request, NavigationType type)> shouldStart;
    std::function<void()> didStart;  // a navigation has started (provisional)
    std::function<void()> didCommit; // the new page is committed; queued scripts have run
    std::function<void()> didFinish;
    std::function<void(const Error& error, bool provisional)> didFail;
    std::function<void(const ScriptMessage& message)> didReceiveMessage;
    // Panels. Unset: alert completes at once, confirm answers false, prompt answers nothing.
    std::function<void(const std::string& message, AlertCompletion done)> runAlert;
    std::function<void(const std::string& message, ConfirmCompletion done)> runConfirm;
    std::function<void(const std::string& prompt, const std::string& defaultText, PromptCompletion done)>
        runPrompt;
};

class WebEngine {
public:
    using Factory = std::function<std::shared_ptr<WebEngine>()>;

    // The factory the web views make their engines with. Nothing installed: make() gives
    // nullptr and the views report every load as failed (webErrors::engineUnavailable).
    static void setFactory(Factory factory);
    static std::shared_ptr<WebEngine> make();

    WebEngine();
    virtual ~WebEngine();
    WebEngine(const WebEngine&) = delete;
    WebEngine& operator=(const WebEngine&) = delete;
    WebEngine(WebEngine&&) = delete;
    WebEngine& operator=(WebEngine&&) = delete;

    void setEvents(WebEngineEvents events) { events_ = std::move(events); }

    void load(const WebRequest& request);
    bool canGoBack() const { return canGoBackImpl(); }
    void goBack();
    std::string url() const { return urlImpl(); }
    bool isPageCommitted() const { return committed_; }

    // Asynchronous evaluation; queued while no page is committed (see above).
    void evaluate(const std::string& script, EvaluationCompletion completion);
    // Synchronous evaluation giving text: a text result as it is, a number or boolean in its
    // script text form, anything else, an error, or no committed page give "".
    std::string evaluateText(const std::string& script);

    // Named script message handlers (window.webkit.messageHandlers.<name>.postMessage).
    void addScriptMessageHandler(const std::string& name);
    void removeScriptMessageHandler(const std::string& name);
    bool hasScriptMessageHandler(const std::string& name) const { return handlers_.count(name) != 0; }

    void setSize(double width, double height) { setSizeImpl(width, height); }

    // Whether the user may scroll the page (wheel, touch, keys): applied to the page shown now and
    // to every page loaded later. On by default; the page's scripts may scroll it either way.
    void setScrollEnabled(bool enabled);
    bool isScrollEnabled() const { return scrollEnabled_; }

protected:
    virtual void loadImpl(const WebRequest& request) = 0;
    virtual bool canGoBackImpl() const = 0;
    virtual void goBackImpl() = 0;
    virtual std::string urlImpl() const = 0;
    virtual void evaluateImpl(const std::string& script, EvaluationCompletion completion) = 0;
    virtual std::string evaluateTextImpl(const std::string& script) = 0;
    virtual void addScriptMessageHandlerImpl(const std::string& name) = 0;
    virtual void removeScriptMessageHandlerImpl(const std::string& name) = 0;
    virtual void setSizeImpl(double, double) {}
    virtual void setScrollEnabledImpl(bool) {}

    // ---- reports from the engine ----
    bool reportShouldStart(const WebRequest& request, NavigationType type);
    void reportStarted();
    void reportCommitted();
    void reportFinished();
    void reportFailed(const Error& error, bool provisional);
    void reportMessage(const ScriptMessage& message);
    void reportAlert(const std::string& message, std::function<void()> answer);
    void reportConfirm(const std::string& message, std::function<void(bool)> answer);
    void reportPrompt(const std::string& prompt, const std::string& defaultText,
                      std::function<void(std::optional<std::string>)> answer);

    // A token that dies with the engine; engines hand weak copies to late callbacks.
    std::weak_ptr<void> aliveToken() const { return alive_; }

private:
    struct QueuedScript {
        std::string script;
        EvaluationCompletion completion;
    };
    void runQueue();

    WebEngineEvents events_;
    std::deque<QueuedScript> queue_;
    std::set<std::string> handlers_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool committed_ = false;
    bool hadPage_ = false;
    bool failedThisLoad_ = false;
    bool scrollEnabled_ = true;
};

} // namespace platform
