#pragma once
// The scripted engine for unit tests: a page model per load instead of a real page.
//
// A load asks should-start, is logged and starts (provisional); the test then commits, finishes
// or fails it. A committed load takes its page model (title, links) from the site that tests
// define with definePage(). Scripts are logged in order; "document.title" and scripts with a set
// answer complete on the next turn of the main scheduler, every other asynchronous script waits
// until the test completes or fails it. Messages, panels and the user's scrolling are run "as the
// page".

#include "platform/web/WebEngine.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ScriptedPage {
    std::string title;
    std::vector<std::string> links;
};

// One evaluated script as the log keeps it.
struct ScriptRecord {
    enum class State { Pending, Answered, Failed };
    std::string script;
    bool synchronous = false;
    State state = State::Pending;
    Value result;
    std::optional<Error> error;
};

// One panel the page ran, and what its completion received.
struct PanelRun {
    enum class Kind { Alert, Confirm, Prompt };
    Kind kind = Kind::Alert;
    std::string message; // the prompt text for a prompt
    std::string defaultText;
    bool answered = false;
    bool confirmed = false;          // confirm: the answer
    std::optional<std::string> text; // prompt: the answer (nothing when cancelled)
};

class ScriptedWebEngine : public WebEngine {
public:
    // Makes the web views use scripted engines; every engine made is kept (weakly) for the test.
    static void install();
    static std::shared_ptr<ScriptedWebEngine> last();
    static std::vector<std::shared_ptr<ScriptedWebEngine>> made();
    // The site every scripted engine loads from; a URL not defined gives an empty page.
    static void definePage(const std::string& url, ScriptedPage page);

    // ---- loads ----
    const std::vector<WebRequest>& loads() const { return loads_; }
    bool isLoading() const { return loading_; }
    bool hasProvisionalLoad() const { return pending_.has_value(); }
    // The page following a link: asks should-start with the type; returns whether it started.
    bool followLink(const std::string& url, NavigationType type = NavigationType::LinkClicked);
    bool commitLoad();                 // false when nothing is provisional
    bool finishLoad();                 // commits first when needed
    bool failLoad(const Error& error); // provisional when not committed yet
    std::optional<ScriptedPage> currentPage() const;
    std::vector<std::string> history() const; // URLs, oldest first

    // ---- scripts ----
    const std::vector<ScriptRecord>& scripts() const { return scripts_; }
    std::vector<std::string> scriptTexts() const;
    void setAnswer(const std::string& script, Value result); // for every later evaluation of it
    void setFailure(const std::string& script, Error error);
    bool complete(std::size_t index, const Value& result); // a pending script of the log
    bool fail(std::size_t index, Error error);

    // ---- the page's side ----
    // Posts a message; false (nothing delivered) when no handler of that name exists or no page
    // is committed, as a page would find window.webkit.messageHandlers.<name> undefined.
    bool postMessage(const std::string& name, Value body);
    std::shared_ptr<PanelRun> runAlert(const std::string& message);
    std::shared_ptr<PanelRun> runConfirm(const std::string& message);
    std::shared_ptr<PanelRun> runPrompt(const std::string& prompt, const std::string& defaultText);
    // The user drags or turns the wheel over the page by `dy` points: the page moves while one is
    // committed and scrolling is on (never above its top); answers whether it moved.
    bool userScrolls(double dy);
    // How far the page shown is scrolled (0 at each commit).
    double pageScrollOffset() const { return pageScroll_; }

    double width() const { return width_; }
    double height() const { return height_; }

protected:
    void loadImpl(const WebRequest& request) override;
    bool canGoBackImpl() const override { return history_.size() > 1; }
    void goBackImpl() override;
    std::string urlImpl() const override;
    void evaluateImpl(const std::string& script, EvaluationCompletion completion) override;
    std::string evaluateTextImpl(const std::string& script) override;
    void addScriptMessageHandlerImpl(const std::string&) override {}
    void removeScriptMessageHandlerImpl(const std::string&) override {}
    void setSizeImpl(double width, double height) override;

private:
    struct Entry {
        WebRequest request;
        ScriptedPage page;
    };
    struct Pending {
        WebRequest request;
        bool back = false;
    };
    void start(const WebRequest& request, NavigationType type, bool back);
    std::optional<Value> ruleFor(const std::string& script, std::optional<Error>& error) const;

    std::vector<WebRequest> loads_;
    std::vector<Entry> history_;
    std::optional<Pending> pending_;
    bool loading_ = false;
    std::vector<ScriptRecord> scripts_;
    std::vector<EvaluationCompletion> completions_; // parallel to scripts_
    std::map<std::string, Value> answers_;
    std::map<std::string, Error> failures_;
    double width_ = 0;
    double height_ = 0;
    double pageScroll_ = 0;
};

} // namespace platform
