#pragma once
// The game screen: the root screen of the main window (scene "ViewController" of the main
// storyboard). It fills the screen with one script-bridged web view showing the game page and is
// the bridge between that page and the channel adapter (DUVCoreEntity):
//
//   page -> host   the script message "eventComplete" with a PageMessage text: "login" (the
//                  adapter's sign-in after kSignInDelay), "pay" (the order text, handed over one
//                  turn later), "uploadGameRoleInfo" (the role text; dropped while the page has not
//                  finished loading or when role_id, service_id, service_name or role_name is not
//                  usable), "logout"; anything else is ignored with a log line.
//   host -> page   each adapter result as CallbackFromIOS('<PageCallback>'), always queued on the
//                  main queue: "loginNotify", "uploadGameRoleInfo", "payNotify" status "1" or "2",
//                  "clientlogout" (then, once the page has run it, the start page loads again).
//
// It also answers the page's panels (alert: at once; confirm: "取消"/"确认"; prompt: one field and
// "完成") and offers "重试" when the page cannot be loaded. Settings: kStartUrlSetting (the game
// page's address, kt_pf=8_1022 in its query) and kPageGameIdSetting ("778").
//
// The sign-in token reaches the page only; every log line of this screen shows it masked.
// Main thread only.

#include "adapter/DUVCoreEntityDelegate.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ViewController.h"
#include "platform/web/NavigationDelegate.h"
#include "platform/web/WebEngine.h"
#include "platform/web/WebUIDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class ClassRegistry;
class WebView;
} // namespace platform

class PageMessage;

class ViewController : public platform::ViewController,
                       public platform::NavigationDelegate,
                       public platform::WebUIDelegate,
                       public DUVCoreEntityDelegate {
public:
    static constexpr const char* kStartUrlSetting = "GameStartURL";
    static constexpr const char* kPageGameIdSetting = "GamePageGameId";
    static constexpr double kSignInDelay = 1.0;
    // The texts of the alerts.
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kLoadFailedMessage = "连接服务器失败";
    static constexpr const char* kRetry = "重试";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kConfirm = "确认";
    static constexpr const char* kDone = "完成";
    // The fixed money text of every role report.
    static constexpr const char* kRoleMoney = "金币";

    std::string_view className() const override { return "ViewController"; }
    static void registerSceneClass(platform::ClassRegistry& registry);

    // The settings (read each time; a missing one is logged by name and reads "").
    static std::string startUrl();
    static std::string pageGameId();

    // ---- state ----
    int pageFinished() const { return pageFinished_; }
    const std::shared_ptr<platform::WebView>& wkWebView() const { return wkWebView_; }
    // The aggregation account id and the token of the last sign-in result; nothing before it.
    const std::optional<std::string>& super_user_id() const { return super_user_id_; }
    const std::optional<std::string>& serviceToken() const { return serviceToken_; }

    // ---- screen ----
    void viewDidLoad() override;
    bool prefersStatusBarHidden() override { return true; }
    void viewWillTransitionToSize(platform::Size size) override;

    // ---- the page ----
    void didFinishNavigation(platform::WebView& webView) override;
    void didFailProvisionalNavigation(platform::WebView& webView, const platform::Error& error) override;
    void runAlertPanel(platform::WebView& webView, const std::string& message,
                       platform::AlertCompletion done) override;
    void runConfirmPanel(platform::WebView& webView, const std::string& message,
                         platform::ConfirmCompletion done) override;
    void runTextInputPanel(platform::WebView& webView, const std::string& prompt,
                           const std::string& defaultText, platform::PromptCompletion done) override;
    // A script message of the page (the content controller's handler forwards it here).
    void userContentControllerDidReceiveScriptMessage(const platform::ScriptMessage& message);
    // Writes the callback as compact JSON and queues CallbackFromIOS('<escaped text>').
    void callJS(const platform::Value& callback);

    // ---- the adapter's results ----
    void tbjh_LightGetChannelLoginCallBack(const std::optional<platform::Value>& data) override;
    void getUpdateRoleCallBack(const std::optional<platform::Value>& reply) override;
    void getPaySuccessCallBack(const platform::Dictionary& result) override;
    void getPayFailCallBack(const platform::Dictionary& result) override;
    void logOutCallBack(const std::string& result) override;

    // Not called by anything: the sign-in only once the page has finished, and the time of day.
    void login();
    static std::string getCurrentTimes();

private:
    std::shared_ptr<ViewController> self();
    void loadStartPage();
    void pay(const PageMessage& message);
    void uploadGameRoleInfo(const PageMessage& message);
    void payNotify(const char* status, const platform::Dictionary& result);
    // callJS, then `then` once the page has run the script (or it failed).
    void callJS(const platform::Value& callback, std::function<void()> then);
    // A log line with the sign-in token masked wherever it occurs.
    void say(std::string_view line) const;

    int pageFinished_ = 0;
    std::shared_ptr<platform::WebView> wkWebView_;
    std::optional<std::string> super_user_id_;
    std::optional<std::string> serviceToken_;
};
