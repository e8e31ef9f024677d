/*
 * Drives one WebKitGTK view and turns its signals into the report calls of the WebEngine base
 * class. Impl holds the GTK objects and is the user data of the view's signal handlers, so its
 * address must stay valid until the destructor has disconnected them. Loads go out through
 * loadImpl and come back through onDecidePolicy, onLoadChanged and onLoadFailed, with one time-out
 * timer shared between them. Scripts are evaluated asynchronously; the synchronous form waits for
 * the same kind of call by running the main context. Messages from the page arrive through one
 * signal connection per handler name.
 */
#include "platform/web/webkit/WebKitEngine.h"

#include "platform/foundation/Log.h"
#include "platform/web/webkit/ScriptValueConversion.h"
#include "platform/web/webkit/WebKitContext.h"
#include "platform/web/webkit/WebKitRuntime.h"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <map>

namespace platform {

// ---------------------------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------------------------

namespace {

NavigationType navigationType(WebKitNavigationType type) {
    switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
        return NavigationType::LinkClicked;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
        return NavigationType::FormSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
        return NavigationType::BackForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
        return NavigationType::Reload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
        return NavigationType::FormResubmitted;
    default:
        return NavigationType::Other;
    }
}

// WebKit gives no method and no headers for a request that is not HTTP; the WebRequest then keeps
// its default method and an empty header list. A header name that occurs twice yields two entries.
WebRequest requestFrom(WebKitURIRequest* request) {
    WebRequest out(webkit_uri_request_get_uri(request) ? webkit_uri_request_get_uri(request) : "");
    if (const char* method = webkit_uri_request_get_http_method(request))
        out.method = method;
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request)) {
        SoupMessageHeadersIter it;
        soup_message_headers_iter_init(&it, headers);
        const char* name = nullptr;
        const char* value = nullptr;
        while (soup_message_headers_iter_next(&it, &name, &value))
            out.headers.emplace_back(name, value);
    }
    return out;
}

// Transport failures become URL-loading errors; the engine's own text stays the description.
Error loadError(const GError* error) {
    std::string message = error && error->message ? error->message : "load failed";
    if (!error)
        return Error::withDescription(std::string(webErrors::domain), webErrors::loadFailed, message);
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
        case G_IO_ERROR_CONNECTION_REFUSED:
            return urlLoading::makeError(urlLoading::cannotConnectToHost, message);
        case G_IO_ERROR_TIMED_OUT:
            return urlLoading::makeError(urlLoading::timedOut, message);
        case G_IO_ERROR_HOST_UNREACHABLE:
        case G_IO_ERROR_NETWORK_UNREACHABLE:
            return urlLoading::makeError(urlLoading::notConnectedToInternet, message);
        case G_IO_ERROR_CONNECTION_CLOSED:
            return urlLoading::makeError(urlLoading::connectionLost, message);
        case G_IO_ERROR_CANCELLED:
            return urlLoading::makeError(urlLoading::cancelled, message);
        default:
            break;
        }
    }
    if (error->domain == G_RESOLVER_ERROR)
        return urlLoading::makeError(urlLoading::cannotFindHost, message);
    if (error->domain == WEBKIT_NETWORK_ERROR) {
        if (error->code == WEBKIT_NETWORK_ERROR_CANCELLED)
            return urlLoading::makeError(urlLoading::cancelled, message);
        if (error->code == WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL)
            return urlLoading::makeError(urlLoading::unsupportedUrl, message);
    }
    return Error::withDescription(std::string(webErrors::domain), webErrors::loadFailed, message);
}

Error scriptError(const GError* error) {
    return Error::withDescription(std::string(webErrors::domain), webErrors::scriptFailed,
                                  error && error->message ? error->message : "script failed");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Engine state and WebKit signal handlers
// ---------------------------------------------------------------------------------------------

struct WebKitEngine::Impl {
    // Back pointer to the engine that owns this Impl, set first in the constructor.
    WebKitEngine* owner = nullptr;
    GtkWidget* window = nullptr; // the off-screen toplevel; owns the web view
    WebKitWebView* view = nullptr;
    WebKitUserContentManager* content = nullptr;
    // Shared by all evaluations, synchronous or not, and cancelled only when the engine is
    // destroyed.
    GCancellable* cancellable = nullptr;
    // Handler name to signal id on the content manager; an entry exists only while the handler is
    // both registered and connected.
    std::map<std::string, gulong> messageSignals;
    // GLib source id of the running load's time-out; 0 means that no timer is pending.
    guint timeoutSource = 0;
    // Set by onDecidePolicy and cleared when a load starts; it lets onLoadFailed tell a navigation
    // refused here from a real failure.
    bool refusedLast = false;
    WebKitUserStyleSheet* noScroll = nullptr; // in the content manager while scrolling is off

    void clearTimeout() {
        if (timeoutSource != 0) {
            g_source_remove(timeoutSource);
            timeoutSource = 0;
        }
    }

    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
            return FALSE; // responses and new windows keep WebKit's default handling
        auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
        WebRequest request = requestFrom(webkit_navigation_action_get_request(action));
        NavigationType kind = navigationType(webkit_navigation_action_get_navigation_type(action));
        g_object_ref(decision); // the owner may release this engine while it decides
        bool allowed = self->owner->reportShouldStart(request, kind);
        // Recorded before the decision is applied, because ignoring a navigation can make WebKit
        // report an interrupted load, and onLoadFailed then reads this flag.
        self->refusedLast = !allowed;
        if (allowed)
            webkit_policy_decision_use(decision);
        else
            webkit_policy_decision_ignore(decision);
        g_object_unref(decision);
        // TRUE tells WebKit that the decision has been taken here, so its default handler does not
        // decide again.
        return TRUE;
    }

    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        switch (event) {
        case WEBKIT_LOAD_STARTED:
            // Without this reset, an earlier refusal could hide an interruption of the load that
            // starts now.
            self->refusedLast = false;
            self->owner->reportStarted();
            break;
        case WEBKIT_LOAD_COMMITTED:
            // The time limit covers only the wait for the commit, so a page that has committed may
            // take as long as it likes to finish. The timer is cleared before the report, since
            // the owner may begin a new load in it and that load's timer must survive.
            self->clearTimeout();
            self->owner->reportCommitted();
            break;
        case WEBKIT_LOAD_FINISHED:
            self->clearTimeout();
            self->owner->reportFinished();
            break;
        default:
            break;
        }
    }

    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent event, gchar*, GError* error,
                                 gpointer data) {
        auto* self = static_cast<Impl*>(data);
        self->clearTimeout();
        // A navigation this engine refused is no failure: the page asked for nothing that happened.
        if (g_error_matches(error, WEBKIT_POLICY_ERROR,
                            WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) &&
            self->refusedLast)
            return TRUE;
        // The event is the stage the load had reached: a failure while started or redirected is
        // provisional, one after the commit is not.
        bool provisional = event != WEBKIT_LOAD_COMMITTED;
        self->owner->reportFailed(loadError(error), provisional);
        return TRUE; // no WebKit error page
    }

    // Passes a page's panel to the owner together with a completion that answers it. The extra
    // reference taken here is released by the idle callback in close, so each completion must run
    // exactly once: a second run would release the dialog twice, and with none the page keeps
    // waiting.
    static gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        std::string message =
            webkit_script_dialog_get_message(dialog) ? webkit_script_dialog_get_message(dialog) : "";
        // The dialog stays open (the page waits) until the completion closes it.
        auto* held = webkit_script_dialog_ref(dialog);
        // Closing inside the signal emission breaks WebKit's own bookkeeping of the dialog, so the
        // close always happens on a later turn of the main context.
        auto close = [held] {
            g_idle_add(
                [](gpointer d) -> gboolean {
                    auto* dialog = static_cast<WebKitScriptDialog*>(d);
                    webkit_script_dialog_close(dialog);
                    webkit_script_dialog_unref(dialog);
                    return G_SOURCE_REMOVE;
                },
                held);
        };
        switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            self->owner->reportAlert(message, close);
            break;
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
            self->owner->reportConfirm(message, [held, close](bool yes) {
                // The answer has to be stored before close is scheduled, since the script reads it
                // when the dialog closes.
                webkit_script_dialog_confirm_set_confirmed(held, yes);
                close();
            });
            break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT: {
            const char* preset = webkit_script_dialog_prompt_get_default_text(dialog);
            self->owner->reportPrompt(message, preset ? preset : "",
                                      [held, close](std::optional<std::string> text) {
                                          // With no text the dialog is left unanswered and the
                                          // script's prompt() returns null; an empty string is a
                                          // real answer and is passed on.
                                          if (text)
                                              webkit_script_dialog_prompt_set_text(held, text->c_str());
                                          close();
                                      });
            break;
        }
        default: // leaving the page is always allowed
            webkit_script_dialog_confirm_set_confirmed(held, TRUE);
            close();
            break;
        }
        // TRUE keeps WebKit from showing a dialog of its own.
        return TRUE;
    }

    void deliverMessage(const std::string& name, Value body) {
        owner->reportMessage({name, std::move(body)});
    }

    static gboolean onLoadTimeout(gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // The source ends by itself through G_SOURCE_REMOVE. Its id is forgotten first so that a
        // clearTimeout reached from the calls below does not remove it as well, and so that the id
        // of a timer armed by a new load is not overwritten afterwards.
        self->timeoutSource = 0;
        webkit_web_view_stop_loading(self->view);
        // Always provisional: the commit removes the timer, so it can fire only while nothing has
        // been committed.
        self->owner->reportFailed(urlLoading::makeError(urlLoading::timedOut, "The request timed out."),
                                  true);
        return G_SOURCE_REMOVE;
    }
};

// One closure per handler name, so the name travels with the signal.
namespace {
// Owned by its signal connection, whose destroy notification deletes it on disconnect. The impl
// pointer is not owned; the engine's destructor disconnects the handlers before Impl goes away.
struct MessageHandlerClosure {
    WebKitEngine::Impl* impl;
    std::string name;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// WebKitEngine
// ---------------------------------------------------------------------------------------------

std::shared_ptr<WebKitEngine> WebKitEngine::create() {
    if (!webKitContext())
        return nullptr;
    return std::make_shared<WebKitEngine>();
}

void WebKitEngine::install() {
    // The return type is spelled out so that the WebKitEngine pointer converts to the base pointer
    // the factory has to give; a null result passes through as no engine.
    WebEngine::setFactory([]() -> std::shared_ptr<WebEngine> { return create(); });
}

WebKitEngine::WebKitEngine() : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    // This reference is the engine's own and is released in the destructor; the view takes another
    // one when it is built. The manager must be given at construction because the property cannot
    // be set later.
    impl_->content = webkit_user_content_manager_new();
    impl_->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", webKitContext(),
                                               "user-content-manager", impl_->content, nullptr));
    impl_->cancellable = g_cancellable_new();
    impl_->window = gtk_offscreen_window_new();
    // The size until setSizeImpl gives another.
    gtk_window_set_default_size(GTK_WINDOW(impl_->window), 375, 667);
    gtk_container_add(GTK_CONTAINER(impl_->window), GTK_WIDGET(impl_->view));
    g_signal_connect(impl_->view, "decide-policy", G_CALLBACK(Impl::onDecidePolicy), impl_.get());
    g_signal_connect(impl_->view, "load-changed", G_CALLBACK(Impl::onLoadChanged), impl_.get());
    g_signal_connect(impl_->view, "load-failed", G_CALLBACK(Impl::onLoadFailed), impl_.get());
    g_signal_connect(impl_->view, "script-dialog", G_CALLBACK(Impl::onScriptDialog), impl_.get());
    // Widgets get a size and draw only once shown, even in an off-screen window.
    gtk_widget_show_all(impl_->window);
}

// Teardown order matters. The timer and the signal handlers go first, because destroying the view
// can emit signals that would reach an Impl being torn down. The widgets follow, and the
// references held by the engine are dropped last.
WebKitEngine::~WebKitEngine() {
    impl_->clearTimeout();
    // Evaluations still running end with a cancellation error. Their callbacks may come after this
    // destructor, which is why they do not touch Impl.
    g_cancellable_cancel(impl_->cancellable);
    g_signal_handlers_disconnect_by_data(impl_->view, impl_.get());
    // These connections carry a MessageHandlerClosure as data, not Impl, so the disconnect by data
    // above does not find them and they are removed by id.
    for (auto& [name, id] : impl_->messageSignals) {
        g_signal_handler_disconnect(impl_->content, id);
        webkit_user_content_manager_unregister_script_message_handler(impl_->content, name.c_str());
    }
    // The shell may have moved the web view out of the off-screen toplevel: destroy it wherever it is.
    gtk_widget_destroy(GTK_WIDGET(impl_->view));
    gtk_widget_destroy(impl_->window);
    g_object_unref(impl_->content);
    g_object_unref(impl_->cancellable);
    if (impl_->noScroll)
        webkit_user_style_sheet_unref(impl_->noScroll);
}

GtkWidget* WebKitEngine::widget() const {
    return GTK_WIDGET(impl_->view);
}

// The method is checked before anything is changed, so a rejected request leaves a load in
// progress and its timer as they were.
void WebKitEngine::loadImpl(const WebRequest& request) {
    if (request.method != "GET") {
        auto error = urlLoading::makeError(urlLoading::unsupportedUrl,
                                           "Only GET loads are supported: " + request.method);
        reportFailed(error, true);
        return;
    }
    WebKitURIRequest* uriRequest = webkit_uri_request_new(request.url.c_str());
    // WebKit has no headers for a URL that is not HTTP, such as one of the bundle scheme; the
    // request's headers and the cache policy then have no effect. As each value replaces an
    // earlier one of the same name, the last duplicate wins.
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(uriRequest)) {
        for (const auto& [name, value] : request.headers)
            soup_message_headers_replace(headers, name.c_str(), value.c_str());
        if (request.cachePolicy == WebCachePolicy::ReloadIgnoringLocalCache) {
            soup_message_headers_replace(headers, "Cache-Control", "no-cache");
            soup_message_headers_replace(headers, "Pragma", "no-cache");
        }
    }
    impl_->clearTimeout();
    // Seconds become milliseconds: 2.5 gives 2500. Zero or a negative value means no time limit.
    if (request.timeout > 0) {
        auto ms = static_cast<guint>(request.timeout * 1000.0);
        impl_->timeoutSource = g_timeout_add(ms, Impl::onLoadTimeout, impl_.get());
    }
    webkit_web_view_load_request(impl_->view, uriRequest);
    g_object_unref(uriRequest);
}

bool WebKitEngine::canGoBackImpl() const {
    return webkit_web_view_can_go_back(impl_->view);
}

void WebKitEngine::goBackImpl() {
    webkit_web_view_go_back(impl_->view);
}

std::string WebKitEngine::urlImpl() const {
    const char* uri = webkit_web_view_get_uri(impl_->view);
    // WebKit has no address before the first load; that reads as an empty string.
    return uri ? uri : "";
}

namespace {
// Travels through the evaluation as its user data. The weak token shows whether the engine still
// exists when the result arrives, without keeping it alive.
struct PendingEvaluation {
    std::weak_ptr<void> alive;
    EvaluationCompletion completion;
};

void evaluationDone(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<PendingEvaluation> pending(static_cast<PendingEvaluation*>(data));
    GError* error = nullptr;
    // The finish call is made even when nobody wants the result any more, because it hands over
    // the error or value that has to be released below.
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (!pending->alive.expired() && pending->completion) {
        if (error)
            pending->completion(Value(), scriptError(error));
        else
            pending->completion(valueFromScript(value), std::nullopt);
    }
    if (error)
        g_error_free(error);
    if (value)
        g_object_unref(value);
}
} // namespace

// The length is passed explicitly, so a zero byte inside the script does not cut it short. The
// null world name selects the page's own script world, where its globals are visible.
void WebKitEngine::evaluateImpl(const std::string& script, EvaluationCompletion completion) {
    auto* pending = new PendingEvaluation{aliveToken(), std::move(completion)};
    webkit_web_view_evaluate_javascript(impl_->view, script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, impl_->cancellable, evaluationDone, pending);
}

namespace {
// Shared by the waiting caller and the callback, because either may finish first: after a time-out
// the callback can still write here although the caller has returned.
struct SyncEvaluation {
    bool done = false;
    std::string text;
};

void syncEvaluationDone(GObject* source, GAsyncResult* result, gpointer data) {
    auto* holder = static_cast<std::shared_ptr<SyncEvaluation>*>(data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    (*holder)->text = error ? std::string() : textFromScript(value);
    (*holder)->done = true;
    if (error)
        g_error_free(error);
    if (value)
        g_object_unref(value);
    delete holder;
}

gboolean wakeUp(gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
}
} // namespace

// Each pass of the loop sleeps until some source is ready, and the limit timer (5.0 seconds, so
// 5000 ms) makes sure that it wakes. Sources that run meanwhile may call back into this engine, so
// callers must expect its state to change during the call.
std::string WebKitEngine::evaluateTextImpl(const std::string& script) {
    auto state = std::make_shared<SyncEvaluation>();
    webkit_web_view_evaluate_javascript(impl_->view, script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, impl_->cancellable, syncEvaluationDone,
                                        new std::shared_ptr<SyncEvaluation>(state));
    bool expired = false;
    guint limit = g_timeout_add(static_cast<guint>(syncEvaluationLimit * 1000.0), wakeUp, &expired);
    while (!state->done && !expired)
        g_main_context_iteration(nullptr, TRUE);
    // The timer points at a local variable, so it must be gone before the return. Once it has
    // fired it has removed itself and its id is no longer valid.
    if (!expired)
        g_source_remove(limit);
    else
        log::write("web: synchronous evaluation did not complete in time; answering \"\"");
    return state->done ? state->text : std::string();
}

namespace {
void messageReceived(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto* closure = static_cast<MessageHandlerClosure*>(data);
    // The value belongs to the result, so it is not released here.
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    closure->impl->deliverMessage(closure->name, valueFromScript(value));
}
} // namespace

// WebKit refuses a name that is already registered; the first handler then stays connected and its
// entry in messageSignals is untouched.
void WebKitEngine::addScriptMessageHandlerImpl(const std::string& name) {
    if (!webkit_user_content_manager_register_script_message_handler(impl_->content, name.c_str())) {
        log::write("web: script message handler could not be registered: " + name);
        return;
    }
    std::string signal = "script-message-received::" + name;
    auto* closure = new MessageHandlerClosure{impl_.get(), name};
    // The lambda is the connection's destroy notification: it frees the closure on disconnect, so
    // no other code may delete it.
    gulong id = g_signal_connect_data(
        impl_->content, signal.c_str(), G_CALLBACK(messageReceived), closure,
        [](gpointer data, GClosure*) { delete static_cast<MessageHandlerClosure*>(data); }, GConnectFlags(0));
    impl_->messageSignals[name] = id;
}

void WebKitEngine::removeScriptMessageHandlerImpl(const std::string& name) {
    auto found = impl_->messageSignals.find(name);
    if (found == impl_->messageSignals.end())
        return;
    g_signal_handler_disconnect(impl_->content, found->second);
    webkit_user_content_manager_unregister_script_message_handler(impl_->content, name.c_str());
    impl_->messageSignals.erase(found);
}

void WebKitEngine::setSizeImpl(double width, double height) {
    // An off-screen window takes its default size (or its child's request, when larger) at each
    // resize; gtk_window_resize does not reach it.
    const int w = std::max(1, static_cast<int>(width));
    const int h = std::max(1, static_cast<int>(height));
    gtk_window_set_default_size(GTK_WINDOW(impl_->window), w, h);
    gtk_widget_queue_resize(impl_->window);
}

namespace {
// The user's scrolling of the page switched off: the top document's overflow is hidden, so wheel,
// touch and keys no longer scroll it, while its scripts still can (as on the mobile platform,
// whose web views keep scrolling inner boxes too). A user style sheet outranks the page's own
// styles, even their !important ones, and the content manager applies it to the page shown and
// to every page loaded after.
constexpr const char* noScrollStyle = "html, body { overflow: hidden !important; }";
} // namespace

void WebKitEngine::setScrollEnabledImpl(bool enabled) {
    // Made on first use and then kept, since removing a sheet needs the same object that was
    // added. Only the top frame is covered, and the two null lists mean that it applies to every
    // address.
    if (!impl_->noScroll)
        impl_->noScroll = webkit_user_style_sheet_new(noScrollStyle, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    if (enabled)
        webkit_user_content_manager_remove_style_sheet(impl_->content, impl_->noScroll);
    else
        webkit_user_content_manager_add_style_sheet(impl_->content, impl_->noScroll);
}

} // namespace platform
