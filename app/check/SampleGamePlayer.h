#pragma once
// Plays the sample game page in the running game host, in this process, the way a player would:
// the page's buttons are clicked in the real web engine (document.getElementById(id).click(), so
// the page posts its own messages), the SDK's native screens are tapped and typed into with the
// UI driver, and each step waits (bounded) for the page's callback that ends it, as the
// conversation shows it. The main loop must be GLib's (the scheduler attached to it): waiting
// runs it.
//
// Used by the end-to-end test and by game_host_check (scripts/run --check). Each step answers
// whether what it waits for arrived; error() then says which wait ran out.

#include "app/check/PageConversation.h"

#include "platform/foundation/Value.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ViewController;
class PVAlterLoginVC;
class PVNewPayVC;
namespace platform {
class View;
}

class SampleGamePlayer {
public:
    // Moments worth a picture: "launch-notice", "sign-in", "signed-in" (the floating button),
    // "role-reported", "payment-centre", "paid", "signed-out".
    using Snapshot = std::function<void(const std::string& moment)>;

    explicit SampleGamePlayer(PageConversation& conversation,
                              std::chrono::milliseconds limit = std::chrono::seconds(30));
    void setSnapshot(Snapshot snapshot) { snapshot_ = std::move(snapshot); }

    // The game page has finished loading (again, after a sign-out).
    bool waitForGamePage();
    // The launch notice is up; its picture; "知道了".
    bool closeLaunchNotice();
    // "登录" on the page; in the sign-in screen the name and password typed (or, in the stored
    // style, the automatic sign-in awaited); the first sub-account picked; until "loginNotify".
    bool signIn(const std::string& name, const std::string& password);
    // "上报角色" on the page, until "uploadGameRoleInfo".
    bool reportRole();
    // "购买 60 钻石" on the page; in the payment centre the coin row and the pay button; until
    // "payNotify", whose status it answers. A centre left open by a refusal is closed.
    std::optional<std::string> buyWithCoins();
    // "退出登录" on the page, until "clientlogout" and the reloaded page.
    bool signOut();

    // The last "loginNotify" data.
    const std::optional<platform::Value>& loginData() const { return loginData_; }
    const std::string& error() const { return error_; }

    static std::shared_ptr<ViewController> gameScreen();
    // Runs the main loop for a while (animations, transitions).
    static void pause(double seconds);

private:
    bool waitFor(const std::function<bool()>& done, const std::string& what);
    void clickOnPage(const std::string& id);
    std::shared_ptr<platform::View> shown(const std::string& text) const;
    static std::shared_ptr<PVAlterLoginVC> signInScreen();
    static std::shared_ptr<PVNewPayVC> paymentCentre();
    void picture(const std::string& moment);
    // Waits for a callback with this action after callback number `from`.
    std::optional<platform::Value> waitForCallback(const char* action, std::size_t from);

    PageConversation& conversation_;
    std::chrono::milliseconds limit_;
    Snapshot snapshot_;
    std::optional<platform::Value> loginData_;
    std::string error_;
};
