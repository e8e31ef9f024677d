/*
 * Joins an engine to the view's delegates. connectEngine() makes the engine and wires its events;
 * loads, scripts and sizes then go down to it, while finishes, failures, messages and panels come
 * back as calls on the delegates or the content controller. Delegates are looked up when an event
 * arrives, so they can be set or changed after the view is built. Without an engine, sizes are
 * only kept by the view and a load is answered with a failure.
 */
#include "platform/web/WebView.h"

#include "platform/foundation/Scheduler.h"

namespace platform {

WebView::WebView() {
    connectEngine();
}

WebView::WebView(const Rect& frame, WebViewConfiguration configuration)
    : View(frame), configuration_(std::move(configuration)) {
    // Has to come before connectEngine(), which uses the controller without a null check once an
    // engine exists.
    if (!configuration_.userContentController)
        configuration_.userContentController = std::make_shared<UserContentController>();
    connectEngine();
    // The base constructor took the frame without passing through setFrame() below, so the engine
    // is told its first size here.
    if (engine_)
        engine_->setSize(frame.size.width, frame.size.height);
}

WebView::~WebView() = default;

// As in PageView: the events may hold `this` (the engine dies with the view and then delivers
// nothing), and each keeps the view alive while its delegate runs.
void WebView::connectEngine() {
    engine_ = WebEngine::make();
    if (!engine_)
        return;
    WebEngineEvents events;
    events.didFinish = [this] {
        auto keep = weak_from_this().lock();
        auto d = navigationDelegate();
        callOptional(d.get(), &NavigationDelegate::didFinishNavigation, *this);
    };
    events.didFail = [this](const Error& error, bool provisional) {
        auto keep = weak_from_this().lock();
        auto d = navigationDelegate();
        if (provisional)
            callOptional(d.get(), &NavigationDelegate::didFailProvisionalNavigation, *this, error);
        else
            callOptional(d.get(), &NavigationDelegate::didFailNavigation, *this, error);
    };
    events.didReceiveMessage = [this](const ScriptMessage& message) {
        auto keep = weak_from_this().lock();
        // A reference of its own keeps the controller through the call, whatever the handler does
        // to the view.
        auto controller = configuration_.userContentController;
        controller->deliver(message);
    };
    events.runAlert = [this](const std::string& message, const AlertCompletion& done) {
        auto keep = weak_from_this().lock();
        auto d = uiDelegate();
        // The delegate gets a copy of the completion; this one is left for answering when
        // callOptional() finds no implementation, so the page is not kept waiting.
        if (!callOptional(d.get(), &WebUIDelegate::runAlertPanel, *this, message, done))
            done();
    };
    events.runConfirm = [this](const std::string& message, const ConfirmCompletion& done) {
        auto keep = weak_from_this().lock();
        auto d = uiDelegate();
        if (!callOptional(d.get(), &WebUIDelegate::runConfirmPanel, *this, message, done))
            done(false);
    };
    events.runPrompt = [this](const std::string& prompt, const std::string& preset,
                              const PromptCompletion& done) {
        auto keep = weak_from_this().lock();
        auto d = uiDelegate();
        if (!callOptional(d.get(), &WebUIDelegate::runTextInputPanel, *this, prompt, preset, done))
            done(std::nullopt);
    };
    engine_->setEvents(std::move(events));
    // Brings the new engine up to date with the stored scrolling switch; the next line does the
    // same for handler names registered before the view existed.
    scroll_.attach(engine_);
    configuration_.userContentController->attach(engine_);
}

void WebView::loadRequest(const WebRequest& request) {
    request_ = request;
    if (engine_) {
        engine_->load(request);
        return;
    }
    // The failure is posted rather than reported inside loadRequest(), so the caller is finished
    // before its delegate hears of it. The weak pointer lets the view go away in between, in which
    // case nothing is reported.
    std::weak_ptr<Object> weak = weak_from_this();
    Scheduler::main().post([weak] {
        auto self = std::dynamic_pointer_cast<WebView>(weak.lock());
        if (!self)
            return;
        auto d = self->navigationDelegate();
        callOptional(d.get(), &NavigationDelegate::didFailProvisionalNavigation, *self,
                     Error::withDescription(std::string(webErrors::domain), webErrors::engineUnavailable,
                                            "No web engine is available."));
    });
}

void WebView::evaluateJavaScript(const std::string& script, EvaluationCompletion completion) {
    if (engine_)
        engine_->evaluate(script, std::move(completion));
}

void WebView::setFrame(const Rect& frame) {
    View::setFrame(frame);
    // Only the size concerns the engine; a move without a resize sends the same numbers again.
    if (engine_)
        engine_->setSize(frame.size.width, frame.size.height);
}

void WebView::setBounds(const Rect& bounds) {
    View::setBounds(bounds);
    if (engine_)
        engine_->setSize(bounds.size.width, bounds.size.height);
}

} // namespace platform
