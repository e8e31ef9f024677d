/*
 * Plays the game as a user would: it clicks elements of the page by script, taps the native
 * controls, and follows the outcome through the logged conversation. A step that triggers a
 * callback notes the callback count first, so that only later callbacks can satisfy its wait.
 * Waiting runs the main loop, which is what lets the page and the screens move on between checks.
 * A wait that times out leaves its reason in error_.
 */
#include "app/check/SampleGamePlayer.h"

#include "app/ViewController.h"
#include "platform/testkit/RunningProgram.h"
#include "platform/testkit/ui/ControllerDriver.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/web/WebView.h"
#include "sdk/account/DMNSubNameVC.h"
#include "sdk/account/PVAlterLoginVC.h"
#include "sdk/account/PVLoginView.h"
#include "sdk/payment/PVNewPayVC.h"

using platform::testkit::RunningProgram;
using platform::testkit::UiDriver;

SampleGamePlayer::SampleGamePlayer(PageConversation& conversation, std::chrono::milliseconds limit)
    : conversation_(conversation), limit_(limit) {}

std::shared_ptr<ViewController> SampleGamePlayer::gameScreen() {
    auto delegate = platform::Application::shared()->delegate();
    auto window = delegate ? delegate->window() : nullptr;
    return window ? std::dynamic_pointer_cast<ViewController>(
                        platform::ViewController::rootViewController(*window))
                  : nullptr;
}

void SampleGamePlayer::pause(double seconds) {
    // The condition is never true, so the loop runs for the whole time (0.5 gives 500 ms). A plain
    // sleep would stop the page and the animations instead.
    RunningProgram::runUntil([] { return false; },
                             std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
}

bool SampleGamePlayer::waitFor(const std::function<bool()>& done, const std::string& what) {
    if (RunningProgram::runUntil(done, limit_))
        return true;
    // Whole seconds only: a limit of 1500 ms reads "1 s".
    error_ = "no " + what + " within " + std::to_string(limit_.count() / 1000) + " s";
    return false;
}

void SampleGamePlayer::picture(const std::string& moment) {
    if (snapshot_)
        snapshot_(moment);
}

// The id goes into the script unescaped, so it must hold no quote or backslash. Without a game
// screen or web view nothing is clicked, and the caller notices only when its wait runs out.
void SampleGamePlayer::clickOnPage(const std::string& id) {
    if (auto screen = gameScreen(); screen && screen->wkWebView())
        screen->wkWebView()->evaluateJavaScript("document.getElementById('" + id + "').click()");
}

std::shared_ptr<platform::View> SampleGamePlayer::shown(const std::string& text) const {
    UiDriver ui;
    for (const auto& view : ui.findByText(text))
        if (UiDriver::isShown(*view))
            return view;
    return nullptr;
}

// Searches the visible windows at alert level for one whose navigation stack has the sign-in
// screen on top; null while another screen is pushed over it.
std::shared_ptr<PVAlterLoginVC> SampleGamePlayer::signInScreen() {
    for (const auto& window : platform::Application::shared()->windows())
        if (window->isVisible() && window->windowLevel() == platform::Window::kLevelAlert) {
            auto nav = std::dynamic_pointer_cast<platform::NavigationController>(
                platform::ViewController::rootViewController(*window));
            if (auto screen =
                    nav ? std::dynamic_pointer_cast<PVAlterLoginVC>(nav->topViewController()) : nullptr)
                return screen;
        }
    return nullptr;
}

// Looks at the bottom of the presented navigation stack, not its top, so the payment centre is
// still found when a further screen has been pushed.
std::shared_ptr<PVNewPayVC> SampleGamePlayer::paymentCentre() {
    auto screen = gameScreen();
    auto nav =
        screen ? std::dynamic_pointer_cast<platform::NavigationController>(screen->presentedViewController())
               : nullptr;
    return nav && !nav->viewControllers().empty()
               ? std::dynamic_pointer_cast<PVNewPayVC>(nav->viewControllers().front())
               : nullptr;
}

std::optional<platform::Value> SampleGamePlayer::waitForCallback(const char* action, std::size_t from) {
    std::optional<platform::Value> found;
    // Sent, and run by the page (every callback so far has its answer).
    const bool arrived = waitFor(
        [&] {
            found = conversation_.callback(action, from);
            // With 4 callbacks sent and 3 answered this keeps waiting, even if the wanted one is
            // already among them.
            return found.has_value() && conversation_.answeredCount() >= conversation_.callbackCount();
        },
        std::string("\"") + action + "\" callback run by the page");
    // `found` may be set although the wait timed out before the page had answered, so `arrived`
    // decides.
    return arrived ? found : std::nullopt;
}

// ---- steps ----

bool SampleGamePlayer::waitForGamePage() {
    return waitFor(
        [] {
            auto screen = gameScreen();
            return screen && screen->pageFinished() == 1;
        },
        "finished game page");
}

bool SampleGamePlayer::closeLaunchNotice() {
    if (!waitFor([this] { return shown("知道了") != nullptr; }, "launch notice"))
        return false;
    pause(0.5);
    picture("launch-notice");
    // Looked up afresh, because the loop ran during the pause and the view may have changed.
    UiDriver().tap(shown("知道了"));
    return waitFor([this] { return shown("知道了") == nullptr; }, "closed launch notice");
}

// True means that the "loginNotify" callback came and was run, not that it reports success; its
// data is kept in loginData_ for the caller to judge.
bool SampleGamePlayer::signIn(const std::string& name, const std::string& password) {
    const std::size_t from = conversation_.callbackCount();
    clickOnPage("login");
    if (!waitFor([] { return signInScreen() && signInScreen()->loginView(); }, "sign-in screen"))
        return false;
    pause(0.8); // the panel slides in
    picture("sign-in");
    auto panel = signInScreen()->loginView();
    UiDriver ui;
    // A panel that is already signing in takes no input, so the step goes straight to waiting for
    // the result.
    if (panel->UsingStyle() != PVLoginView::SigningIn) {
        // Cleared first, or a name already filled in would be joined to the typed one.
        ui.clear(panel->loginName());
        ui.type(panel->loginName(), name);
        ui.clear(panel->loginPwd());
        ui.type(panel->loginPwd(), password);
        std::shared_ptr<platform::Button> button;
        // Other views can carry the same text, so only shown buttons count; if several match, the
        // last one is tapped.
        for (const auto& view : ui.findByText("登录"))
            if (auto b = std::dynamic_pointer_cast<platform::Button>(view); b && UiDriver::isShown(*b))
                button = b;
        if (!button) {
            error_ = "no 登录 button on the sign-in screen";
            return false;
        }
        ui.tap(button);
    }
    // The chain ends in the sub-account chooser (or, with none to choose, at once).
    bool picked = false;
    const bool done = waitFor(
        [&] {
            // Checked before the chooser, so a sign-in that never shows one ends here as well.
            if (conversation_.callback("loginNotify", from))
                return conversation_.answeredCount() >= conversation_.callbackCount();
            auto screen = signInScreen();
            auto chooser =
                screen ? std::dynamic_pointer_cast<DMNSubNameVC>(screen->presentedViewController()) : nullptr;
            // This condition also acts: once the chooser has rows it selects the first. `picked`
            // stops a second selection on later checks, while a selection that fails leaves it
            // false and is tried again.
            if (!picked && chooser && chooser->tableView() &&
                chooser->tableView()->numberOfRowsInSection(0) > 0) {
                pause(0.5);
                picked = platform::testkit::ControllerDriver::selectRow(*chooser->tableView(), 0);
            }
            return false;
        },
        "\"loginNotify\" callback");
    if (!done)
        return false;
    // Needs no check for nothing: the wait succeeds only after this search has found a callback,
    // and recorded callbacks are never removed.
    const auto notified = conversation_.callback("loginNotify", from);
    const auto* data = notified->find("data");
    loginData_ = data ? *data : platform::Value();
    pause(1.0); // the sign-in screen fades, the floating button shows
    picture("signed-in");
    return true;
}

bool SampleGamePlayer::reportRole() {
    const std::size_t from = conversation_.callbackCount();
    clickOnPage("role");
    if (!waitForCallback("uploadGameRoleInfo", from))
        return false;
    picture("role-reported");
    return true;
}

// Gives the "status" text of the "payNotify" callback, "(none)" when that is missing or not text,
// and nothing when the payment centre or the callback did not come in time. A refused payment is
// thus still a result, with status "2".
std::optional<std::string> SampleGamePlayer::buyWithCoins() {
    const std::size_t from = conversation_.callbackCount();
    clickOnPage("pay");
    if (!waitFor(
            [] {
                auto centre = paymentCentre();
                // The centre can be on screen before it is usable, so the wait also asks for an
                // enabled pay button and the row of this pay way.
                return centre && centre->payBtn() && centre->payBtn()->isEnabled() &&
                       centre->rowButton(PVNewPayVC::kPtbStyle);
            },
            "payment centre with its pay ways"))
        return std::nullopt;
    pause(0.5);
    UiDriver ui;
    // The pay way is chosen before the pay button is tapped.
    ui.tap(paymentCentre()->rowButton(PVNewPayVC::kPtbStyle));
    picture("payment-centre");
    ui.tap(paymentCentre()->payBtn());
    auto notified = waitForCallback("payNotify", from);
    if (!notified)
        return std::nullopt;
    const auto* data = notified->find("data");
    const auto* status = data ? data->find("status") : nullptr;
    pause(0.5);
    picture("paid");
    // A refusal leaves the centre open: the player closes it.
    if (auto centre = paymentCentre()) {
        centre->dismissViewController(true);
        // The outcome is not checked: a centre that stays open sets error_ but does not change the
        // returned status.
        waitFor([] { return !paymentCentre(); }, "closed payment centre");
    }
    return status && status->isText() ? status->asText() : std::string("(none)");
}

bool SampleGamePlayer::signOut() {
    const std::size_t from = conversation_.callbackCount();
    clickOnPage("logout");
    // Must come before the wait for the page: until the sign-out resets it, pageFinished is still
    // 1 from the old page, and that wait would end at once.
    if (!waitForCallback("clientlogout", from))
        return false;
    // The page is loaded again from the start (the sign-out set pageFinished back to 0).
    if (!waitForGamePage())
        return false;
    picture("signed-out");
    return true;
}
