#pragma once
// The channel adapter: the one object through which the game host reaches the game-platform SDK
// (only through PvelSDK) and the aggregation server (only through AggregationAPI). It opens the
// SDK's sign-in and registers each accepted sign-in (/login/index); it checks, signs and
// registers role reports (/role/index) and orders (/order/index) before handing them to the SDK;
// it passes sign-outs on; it reports every result to its delegate (DUVCoreEntityDelegate). At
// launch it asks for a notice (/init) and shows it (JHTBNoticeView). It takes the application's
// URL opens and life-cycle events under the platform delegates' names and hands the URLs to the
// SDK, answering yes.
//
// Messages to the player are error toasts (platform::ErrorToast). A failed check shows its
// message and ends the operation; nothing is sent or reported. A refused role report or order
// shows the reply's msg ("(null)" when it has none).
//
// One instance per process (sharedInstance); creating it installs the adapter's log forms
// (TBJHLog) for the whole program. All state is read and written on the main thread: replies
// arrive there through AggregationAPI, and an SDK callback that arrives on another thread is
// moved there before anything else. Tokens, signs and passwords never reach its log lines.

#include "adapter/DUVCoreEntityDelegate.h"
#include "platform/app/UrlOpenDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/ui/ApplicationDelegate.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Application;
class ViewController;
class Window;
} // namespace platform

class DUVCoreEntity : public platform::Object,
                      public platform::ApplicationDelegate,
                      public platform::UrlOpenDelegate {
public:
    using Text = std::optional<std::string>;

    // The main-bundle property list whose "game_id" the launch request sends.
    static constexpr const char* kPlistName = "TBJHPLIST";
    static constexpr const char* kPlistType = "plist";
    // What logOutCallBack: carries, and the SDK's failure code of a user-centre sign-out.
    static constexpr const char* kLogOutResult = "success";
    static constexpr std::int64_t kSdkLoginOutCode = -9;

    static std::shared_ptr<DUVCoreEntity> sharedInstance();
    std::string_view className() const override { return "DUVCoreEntity"; }

    // ---- state (texts; nothing until first set) ----
    // The game id of the current sign-in; never cleared.
    const Text& tbjhgameid() const { return tbjhgameid_; }
    // The text form of data.super_user_id of the last /login/index reply.
    const Text& super_user_id() const { return super_user_id_; }
    // The text form of data.role_id of the last /role/index reply; "" after a sign-out.
    const Text& roleid() const { return roleid_; }
    // The text form of data.order_id of the last /order/index reply, and that order's
    // game_order_sn.
    const Text& order_id() const { return order_id_; }
    const Text& cpOrder() const { return cpOrder_; }
    std::shared_ptr<DUVCoreEntityDelegate> delegate() const { return delegate_.lock(); }

    // Makes the host the adapter's delegate (held weakly).
    void tbjh_setStartLoginListener(const std::shared_ptr<DUVCoreEntityDelegate>& delegate);

    // Sign-in: "聚合游戏ID为空" for an unusable game id; else keeps it and opens the SDK's sign-in.
    // Each accepted sign-in is registered under the game id of this call; the SDK's failure code
    // -9 (a sign-out in the user centre) clears roleid and reports logOutCallBack; every other
    // failure is the SDK screen's own business.
    void tbjh_lightLoginWithGameId(const Text& gameId);
    // Registers a sign-in: /login/index with these five values (token masked in the log). On any
    // reply: super_user_id := data.super_user_id, then tbjh_LightGetChannelLoginCallBack with
    // data. A transport failure ends with the transport's toast.
    void tbjh_superLoginCallBackWithGame_id(const std::string& game_id, const std::string& token,
                                            const std::string& platform_id, const std::string& uid,
                                            const std::string& channel_code);
    // Role report from the host's JSON role text: checks (RoleIndexRequest), /role/index, then on
    // any reply roleid := data.role_id and getUpdateRoleCallBack; when accepted the SDK role report
    // with the server's role id, else the toast of msg.
    void tbjh_superRoleUpdate(const std::string& roleJson);
    // Order from the host's JSON order text: checks (OrderIndexRequest, the adapter's roleid
    // first), /order/index, then on any reply order_id and cpOrder; when accepted the payment
    // centre (role id = roleid, attach = the order id), whose results go to getPaySuccessCallBack
    // and getPayFailCallBack with this order's ids; else the toast of msg.
    void tbjh_superOrder(const std::string& orderJson);
    // PvelSDK::LoginOut, roleid := "", logOutCallBack("success"). The game id and super_user_id
    // stay.
    void tbjh_logout();
    // May-enter query: checks (LoginEnterRequest), /login/enter; canEnterListenCallBack "1" for an
    // accepted reply, "0" (then the toast of msg) for any other, "0" after a transport failure.
    void tbjh_canEnterGameWithServiceID(const Text& serviceId, const Text& ServiceName);

    // The system JSON reader: nothing for no text, and nothing with the log line
    // "json解析失败：..." for a text that does not parse.
    static std::optional<platform::Value> dictionaryWithJsonString(const Text& json);
    static std::string TBJHMD5WithNSString(const std::string& text);
    static std::string TBJHMD5GetRandomStr();

    // The launch notice: "game_id" of TBJHPLIST (unusable or no file: nothing sent), /init, and a
    // JHTBNoticeView when the reply is accepted and data.notice_data is a non-empty object with a
    // usable notice_title.
    void tbSetNoticeView();

    // ---- the application delegate's events ----
    // Runs tbSetNoticeView and answers yes.
    bool didFinishLaunching(platform::Application& application, const LaunchOptions& options) override;
    // The three URL forms go to the same forms of PvelSDK; each answers yes.
    bool openURL(platform::Application& application, const std::string& url,
                 const std::map<std::string, std::string>& options) override;
    bool openURLFromSource(platform::Application& application, const std::string& url,
                           const std::string& sourceApplication, const std::string& annotation) override;
    bool handleOpenURL(platform::Application& application, const std::string& url) override;
    // These do nothing.
    void willResignActive(platform::Application& application) override;
    void didEnterBackground(platform::Application& application) override;
    void willEnterForeground(platform::Application& application) override;
    void didBecomeActive(platform::Application& application) override;
    void willTerminate(platform::Application& application) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(platform::Application& application,
                                                          const platform::Bytes& deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(platform::Application& application,
                                                          const platform::Error& error);
    void didReceiveRemoteNotification(platform::Application& application,
                                      const platform::Dictionary& userInfo);
    // Portrait while the status bar is portrait or upside down, else landscape left and right.
    unsigned supportedInterfaceOrientationsForWindow(platform::Application& application,
                                                     const platform::Window* window) const;

    // The screen on top, from the key window's root: a navigation controller's visible screen,
    // else the presented screen, repeated until neither applies. Nothing without a key window.
    std::shared_ptr<platform::ViewController> topViewController() const;
    static std::shared_ptr<platform::ViewController>
    topViewControllerWithRootViewController(const std::shared_ptr<platform::ViewController>& root);

    struct Token {};
    explicit DUVCoreEntity(Token) {}

private:
    std::shared_ptr<DUVCoreEntity> self();
    // Calls a delegate method when the delegate is there and implements it.
    template <class M, class... A> void tell(M method, A&&... args) const;

    Text tbjhgameid_;
    Text super_user_id_;
    Text roleid_;
    Text order_id_;
    Text cpOrder_;
    std::weak_ptr<DUVCoreEntityDelegate> delegate_;
};
