#pragma once
// The WebKitGTK 4.1 engine. Runs on GLib's default main context (the main scheduler attaches to it
// too). A view that is not on screen lives in an off-screen toplevel, so a display is needed but no
// window manager.
//
// How the seam maps onto WebKit:
// - navigations: "decide-policy" (navigation actions) asks should-start; "load-changed" gives
//   started, committed and finished; "load-failed" gives failures, provisional when the page had
//   not committed. WebKit's own error page is suppressed.
// - requests: method GET only (a top-level load in WebKit cannot carry another method; any other
//   fails provisionally); headers are sent; the time-out runs from the start until the page commits
//   and then fails the load with urlLoading::timedOut; ReloadIgnoringLocalCache sends
//   "Cache-Control: no-cache".
// - script messages: window.webkit.messageHandlers.<name>.postMessage(body); the body is turned
//   into a Value (strings stay text, objects and arrays go through their JSON form).
// - panels: "script-dialog"; the dialog is kept open until the completion runs.
// - scrolling switched off: a user style sheet hides the top document's overflow (see
//   setScrollEnabledImpl), for the page shown and every later load.
// - synchronous evaluation runs the asynchronous call and iterates the default main context until
//   it completes, for at most syncEvaluationLimit seconds (then ""). Other GLib sources, the
//   scheduler's items among them, may run meanwhile.

#include "platform/web/WebEngine.h"

#include <memory>

typedef struct _GtkWidget GtkWidget; // keeps gtk.h out of this header

namespace platform {

class WebKitEngine : public WebEngine {
public:
    static constexpr double syncEvaluationLimit = 5.0;

    // Nothing (with a log line) when GTK cannot start.
    static std::shared_ptr<WebKitEngine> create();
    // Makes the web views use WebKit engines.
    static void install();

    WebKitEngine();
    ~WebKitEngine() override;

    // The engine's web view widget, owned by the engine. The desktop shell may move it into a
    // container of its own; the engine destroys it with itself wherever it is.
    GtkWidget* widget() const;

    struct Impl;

protected:
    void loadImpl(const WebRequest& request) override;
    bool canGoBackImpl() const override;
    void goBackImpl() override;
    std::string urlImpl() const override;
    void evaluateImpl(const std::string& script, EvaluationCompletion completion) override;
    std::string evaluateTextImpl(const std::string& script) override;
    void addScriptMessageHandlerImpl(const std::string& name) override;
    void removeScriptMessageHandlerImpl(const std::string& name) override;
    void setSizeImpl(double width, double height) override;
    void setScrollEnabledImpl(bool enabled) override;

private:
    friend struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
