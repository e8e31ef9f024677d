/*
 * Runs the game page in a web view and stands between it and the channel adapter. A page message
 * arrives through the forwarder, is parsed and becomes an adapter call; the adapter's result comes
 * back through a callback method and goes to the page through callJS. super_user_id_ and
 * serviceToken_ are set by the sign-in result and used by later orders, role reports and log
 * lines. pageFinished_ holds back role reports while the start page is loading.
 */
#include "app/ViewController.h"

#include "adapter/AdapterText.h"
#include "adapter/DUVCoreEntity.h"
#include "app/PageCallback.h"
#include "app/PageMessage.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/SystemClock.h"
#include "platform/gfx/Color.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/web/ScriptMessageHandler.h"
#include "platform/web/UserContentController.h"
#include "platform/web/WebView.h"

#include <cmath>

namespace {

using platform::Dictionary;
using platform::Value;

// The content controller owns its handlers; this one holds the screen weakly, so the screen and
// its web view do not keep each other alive.
class PageMessageForwarder : public platform::ScriptMessageHandler {
public:
    explicit PageMessageForwarder(const std::shared_ptr<ViewController>& screen) : screen_(screen) {}
    void didReceiveScriptMessage(platform::UserContentController&,
                                 const platform::ScriptMessage& message) override {
        // A message that arrives after the screen has gone is dropped.
        if (auto screen = screen_.lock())
            screen->userContentControllerDidReceiveScriptMessage(message);
    }

private:
    std::weak_ptr<ViewController> screen_;
};

// A posted body in the log, on one line whatever it holds.
std::string bodyForLog(const Value& body) {
    std::string text = body.isText() ? body.asText() : platform::textForm(body);
    constexpr std::size_t limit = 4096;
    // Taken before the cut, so the note gives the full length: 5000 bytes become the first 4096
    // and "… (5000 bytes)".
    const std::size_t size = text.size();
    if (size > limit) {
        text.resize(limit);
        text += "… (" + std::to_string(size) + " bytes)";
    }
    std::string out;
    out.reserve(text.size());
    // Escaping follows the cut, so the line can pass the limit: 4096 line feeds come out as 8192
    // bytes.
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Falls back to an empty object, so the adapter is still handed JSON when the value cannot be
// written.
std::string indented(const Value& object) {
    return platform::json::write(object, platform::json::Format::Indented).value_or("{}");
}

// Callers use the reference without a null test, so sharedInstance has to give an instance.
DUVCoreEntity& entity() {
    return *DUVCoreEntity::sharedInstance();
}

} // namespace

void ViewController::registerSceneClass(platform::ClassRegistry& registry) {
    registry.add<ViewController>("ViewController", "PlatformViewController");
}

// A missing setting gives an empty address, which loadStartPage hands to the web view as it is.
std::string ViewController::startUrl() {
    return platform::Settings::text(kStartUrlSetting).value_or("");
}

std::string ViewController::pageGameId() {
    return platform::Settings::text(kPageGameIdSetting).value_or("");
}

// Works only while a shared_ptr owns the screen, so it cannot be used in the constructor;
// shared_from_this would throw there.
std::shared_ptr<ViewController> ViewController::self() {
    return std::static_pointer_cast<ViewController>(shared_from_this());
}

void ViewController::say(std::string_view line) const {
    std::string text(line);
    // The test guards the loop below: an empty token would match at every position, and "(null)"
    // would mask harmless text.
    if (serviceToken_ && AdapterText::isUsable(*serviceToken_)) {
        const std::string& token = *serviceToken_;
        const std::string masked = platform::log::maskSecret(token);
        // The search goes on behind the inserted mask. Starting again at the same place would
        // never end if the mask contained the token.
        for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + masked.size()))
            text.replace(at, token.size(), masked);
    }
    platform::log::write(text);
}

// The adapter's listener and the page's message handler are both in place before the start page
// loads, so an early message or result finds its receiver.
void ViewController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    auto me = self();
    entity().tbjh_setStartLoginListener(me);
    pageFinished_ = 0;

    platform::WebViewConfiguration configuration;
    configuration.userContentController->addScriptMessageHandler(std::make_shared<PageMessageForwarder>(me),
                                                                 PageMessage::kName);
    say("页面加载  url=" + startUrl());
    wkWebView_ = std::make_shared<platform::WebView>(platform::Screen::main().bounds(), configuration);
    // Compared as a number because as text "9" would sort after "11". The inset setting exists
    // from system version 11 on.
    if (platform::leadingReal(platform::DeviceInfo::systemVersion()) >= 11)
        wkWebView_->scrollView().setContentInsetAdjustmentBehavior(platform::ContentInsetAdjustment::Never);
    wkWebView_->setBackgroundColor(platform::Color::clear());
    wkWebView_->setUIDelegate(me);
    wkWebView_->setNavigationDelegate(me);
    wkWebView_->scrollView().setScrollEnabled(false);
    // Needs wkWebView_ to be set, since loadStartPage uses it without a test.
    loadStartPage();
    view()->addSubview(wkWebView_);
}

void ViewController::viewWillTransitionToSize(platform::Size size) {
    platform::ViewController::viewWillTransitionToSize(size);
    // A size change can come before viewDidLoad has made the web view.
    if (wkWebView_)
        wkWebView_->setFrame(platform::Rect(0, 0, size.width, size.height));
}

void ViewController::loadStartPage() {
    wkWebView_->loadRequest(platform::WebRequest(startUrl()));
}

// ---- the page ----

void ViewController::didFinishNavigation(platform::WebView&) {
    say("页面加载完成ViewController::didFinishNavigation");
    // From here on uploadGameRoleInfo lets role reports through.
    pageFinished_ = 1;
}

void ViewController::didFailProvisionalNavigation(platform::WebView&, const platform::Error& error) {
    say("ViewController::didFailProvisionalNavigation " + error.description());
    auto alert = platform::AlertController::make(std::string(kAlertTitle), std::string(kLoadFailedMessage));
    // The screen holds the alert while it is shown, and the alert holds this action; a strong
    // pointer would close the circle.
    std::weak_ptr<ViewController> weak = self();
    alert->addAction(platform::AlertAction::make(kRetry, platform::AlertAction::Style::Default,
                                                 [weak](platform::AlertAction&) {
                                                     // Retry loads the start page, whichever address
                                                     // failed.
                                                     if (auto screen = weak.lock())
                                                         screen->loadStartPage();
                                                 }));
    presentViewController(alert, true);
}

// The page's alert() waits for this completion, so it is called at once although nothing is shown.
void ViewController::runAlertPanel(platform::WebView&, const std::string&, platform::AlertCompletion done) {
    done();
}

// The page's confirm() waits for the answer, so each of the two buttons has to call done.
void ViewController::runConfirmPanel(platform::WebView&, const std::string& message,
                                     platform::ConfirmCompletion done) {
    auto alert = platform::AlertController::make(std::string(kAlertTitle), message);
    alert->addAction(platform::AlertAction::make(kCancel, platform::AlertAction::Style::Cancel,
                                                 [done](platform::AlertAction&) { done(false); }));
    alert->addAction(platform::AlertAction::make(kConfirm, platform::AlertAction::Style::Default,
                                                 [done](platform::AlertAction&) { done(true); }));
    presentViewController(alert, true);
}

void ViewController::runTextInputPanel(platform::WebView&, const std::string& prompt,
                                       const std::string& defaultText, platform::PromptCompletion done) {
    auto alert = platform::AlertController::make(prompt, std::string());
    // defaultText is captured by reference, so this handler has to run before the method returns.
    alert->addTextField([&defaultText](platform::TextField& field) { field.setText(defaultText); });
    // The alert owns the action; a strong pointer in it would keep the alert alive for good.
    std::weak_ptr<platform::AlertController> weakAlert = alert;
    alert->addAction(platform::AlertAction::make(
        kDone, platform::AlertAction::Style::Default, [done, weakAlert](platform::AlertAction&) {
            std::string text;
            // If the alert or its field is gone the text stays empty, but done is still called so
            // that the page's prompt() can return.
            if (auto a = weakAlert.lock(); a && !a->textFields().empty())
                text = a->textFields().front()->text();
            done(text);
        }));
    presentViewController(alert, true);
}

void ViewController::userContentControllerDidReceiveScriptMessage(const platform::ScriptMessage& message) {
    // Logged before any test, so refused messages leave a trace too.
    say("eventComplete  function=" + message.name + "   params=" + bodyForLog(message.body));
    if (message.name != PageMessage::kName)
        return;
    std::string reason;
    auto page = PageMessage::fromBody(message.body, &reason);
    if (!page) {
        say("eventComplete: ignored, " + reason);
        return;
    }
    const std::string& action = page->action();
    if (action == PageMessage::kPay) {
        pay(*page);
    } else if (action == PageMessage::kLogin) {
        // The game id is read now and carried along. The delayed call does not touch the screen,
        // so it runs even if the screen has gone by then.
        platform::Scheduler::main().postAfter(
            kSignInDelay, [gameId = pageGameId()] { entity().tbjh_lightLoginWithGameId(gameId); });
    } else if (action == PageMessage::kUploadGameRoleInfo) {
        uploadGameRoleInfo(*page);
    } else if (action == PageMessage::kLogout) {
        entity().tbjh_logout();
    } else {
        // The action is text from the page, so it gets the same length limit and line-feed
        // escaping as a body.
        say("eventComplete: ignored, unknown action " + bodyForLog(Value(action)));
    }
}

void ViewController::pay(const PageMessage& message) {
    // game_id comes from the settings, not from the page's message. OrderIndexRequest::fromOrder
    // does not read it from the order; it takes the game id as an argument.
    Dictionary order{{"good_id", message.field("good_id")},
                     {"good_name", message.field("good_name")},
                     {"game_id", pageGameId()},
                     {"game_order_sn", message.field("game_order_sn")},
                     {"role_level", message.field("role_level")}};
    // Before the first sign-in result the order stops here, and the adapter refuses it.
    if (super_user_id_) {
        order["super_user_id"] = *super_user_id_;
        order["money"] = message.field("money");
        order["service_id"] = message.field("service_id");
        order["service_name"] = message.field("service_name");
        order["role_id"] = message.field("role_id");
        order["role_name"] = message.field("role_name");
        order["remark"] = message.field("remark");
    }
    std::string text = indented(Value(order));
    say("tbjh_superOrder=" + text);
    // The adapter is called in a later turn of the main queue, after the script message has been
    // dealt with. The posted call owns its text, as order is gone by then.
    platform::Scheduler::main().post([text = std::move(text)] { entity().tbjh_superOrder(text); });
}

void ViewController::uploadGameRoleInfo(const PageMessage& message) {
    // Reports are dropped without an answer to the page until its load has finished, and again
    // after a sign-out until the start page is back.
    if (pageFinished_ == 0)
        return;
    // role_level is not in this list; RoleIndexRequest::checks has a row for it.
    for (const char* required : {"role_id", "service_id", "service_name", "role_name"})
        if (!message.isUsable(required))
            return;
    // Before any sign-in result the role stays empty and is still passed on. Read as a
    // RoleIndexRequest, it fails at the first row, super_user_id.
    Dictionary role;
    if (super_user_id_)
        role = Dictionary{{"super_user_id", *super_user_id_},
                          {"service_id", message.field("service_id")},
                          {"service_name", message.field("service_name")},
                          {"role_id", message.field("role_id")},
                          {"role_name", message.field("role_name")},
                          {"role_level", message.field("role_level")},
                          {"describe", ""},
                          {"money", kRoleMoney},
                          {"experience", ""}};
    entity().tbjh_superRoleUpdate(indented(Value(role)));
}

void ViewController::callJS(const Value& callback) {
    callJS(callback, {});
}

// then runs once the script has been evaluated, with or without an error. It does not run when the
// callback cannot be written or when the screen or its web view is gone.
void ViewController::callJS(const Value& callback, std::function<void()> then) {
    auto json = PageCallback::jsonText(callback);
    if (!json) {
        say("CallbackFromIOS: the callback cannot be written as JSON");
        return;
    }
    // The script uses the JSON made above; this copy is changed for the log alone.
    Value shown = callback;
    // Callbacks without content carry an empty text as data, so the type is tested before looking
    // for a token.
    if (auto* data = shown.find("data"); data && data->isObject())
        if (auto* token = data->find("token"); token && token->isText())
            shown["data"]["token"] = platform::log::maskSecret(token->asText());
    say("CallbackFromIOS   value=" + PageCallback::jsonText(shown).value_or(""));
    std::weak_ptr<ViewController> weak = self();
    // The script is built now and owned by the posted call, so later changes to the screen's state
    // do not alter it.
    platform::Scheduler::main().post([weak, script = PageCallback::script(*json), then = std::move(then)] {
        auto screen = weak.lock();
        if (!screen || !screen->wkWebView_)
            return;
        screen->wkWebView_->evaluateJavaScript(
            script, [weak, then](const Value& result, const std::optional<platform::Error>& error) {
                if (auto s = weak.lock())
                    s->say("CallbackFromIOS   Result=" + bodyForLog(result) +
                           "  error=" + (error ? error->description() : std::string("(null)")));
                // Kept outside the test above: the follow-up does not depend on the screen still
                // being there.
                if (then)
                    then();
            });
    });
}

// ---- the adapter's results ----

void ViewController::tbjh_LightGetChannelLoginCallBack(const std::optional<Value>& data) {
    const Value* object = data ? &*data : nullptr;
    // Without data both texts become "(null)". A filled super_user_id_ therefore says that a
    // result came, not that it held an id.
    super_user_id_ = AdapterText::member(object, "super_user_id");
    // Stored before callJS, so say can already mask the new token in the lines it writes.
    serviceToken_ = AdapterText::member(object, "token");
    callJS(PageCallback::make(PageCallback::kLoginNotify, Value(Dictionary{{"super_user_id", *super_user_id_},
                                                                           {"token", *serviceToken_}})));
}

// The result is ignored; the page gets {"action": "uploadGameRoleInfo", "data": ""}.
void ViewController::getUpdateRoleCallBack(const std::optional<Value>&) {
    callJS(PageCallback::make(PageCallback::kUploadGameRoleInfo));
}

// Status is "1" for a paid order and "2" for a failed one. With "1" and only order_id "A1" in the
// result, the page gets order_id and channel_order "A1" and cp_order "(null)".
void ViewController::payNotify(const char* status, const Dictionary& result) {
    auto text = [&result](const char* key) {
        auto found = result.find(key);
        return AdapterText::textForm(found == result.end() ? nullptr : &found->second);
    };
    const std::string orderId = text("order_id");
    callJS(PageCallback::make(PageCallback::kPayNotify, Value(Dictionary{{"status", status},
                                                                         {"order_id", orderId},
                                                                         {"channel_order", orderId},
                                                                         {"cp_order", text("cpOrder")}})));
}

void ViewController::getPaySuccessCallBack(const Dictionary& result) {
    payNotify("1", result);
}

void ViewController::getPayFailCallBack(const Dictionary& result) {
    payNotify("2", result);
}

void ViewController::logOutCallBack(const std::string&) {
    // The start page loads once the page has run the callback: a script handed to the web view
    // while a navigation is under way would only run in the new page, which has no callback
    // function yet, so the page would never hear of the sign-out.
    std::weak_ptr<ViewController> weak = self();
    callJS(PageCallback::make(PageCallback::kClientLogout), [weak] {
        if (auto screen = weak.lock())
            screen->loadStartPage();
    });
    // Set at once, before the posted script runs, so a role report from the old page is already
    // dropped. didFinishNavigation sets it back after the reload.
    pageFinished_ = 0;
}

// ---- not called ----

void ViewController::login() {
    say("pageFinished=" + std::to_string(pageFinished_));
    // Waits for a finished page, which the sign-in asked for by a page message does not.
    if (pageFinished_ == 1)
        platform::Scheduler::main().postAfter(
            kSignInDelay, [gameId = pageGameId()] { entity().tbjh_lightLoginWithGameId(gameId); });
}

// Whole seconds, rounded down: 12.9 gives "12".
std::string ViewController::getCurrentTimes() {
    return std::to_string(static_cast<long long>(std::floor(platform::SystemClock::nowSeconds())));
}
