#pragma once
// The sign-in panel: signs in with name and password, signs up by name, or signs up by phone with
// an SMS code, and runs every sign-in through one chain (request, 1.5 s welcome wait, real-name,
// notice, sub-account) whose only results go to its delegate, the sign-in host.
//
// At any moment the panel shows one of five styles: 0 sign-in form, 1 sign-up by name, 2 sign-up
// by phone (with the code row), 3 signing in (welcome line, loading ring, switch-account button),
// 4 signing up (loading ring). A style opens its sections through the panel's nine layout
// constants. The layout is the panel of the scene "PVAlterLoginVC" (storyboard "PVUserShow").
//
// The panel keeps itself centred in its superview and as tall as its open sections (at least as
// tall as anything laid over it, such as the real-name form). Main thread only.

#include "platform/kit/CountDownButton.h"
#include "platform/kit/ProgressOverlay.h"
#include "platform/scene/LayoutConstraint.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "sdk/account/AccountTableView.h"
#include "sdk/account/DMNRealNameDelegate.h"
#include "sdk/account/DMNSubNameVCDelegate.h"
#include "sdk/account/PVLoginViewDelegate.h"
#include "sdk/api/DMNSubNameModel.h"
#include "sdk/api/LoginResult.h"
#include "sdk/api/RegisterResult.h"
#include "sdk/ui/PVProgressDP.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PVLoginView : public platform::View,
                    public platform::TableViewDelegate,
                    public platform::TextFieldDelegate,
                    public DMNRealNameDelegate,
                    public DMNSubNameVCDelegate {
public:
    using Text = std::optional<std::string>;

    enum Style : std::int64_t {
        SignIn = 0,
        SignUpByName = 1,
        SignUpByPhone = 2,
        SigningIn = 3,
        SigningUp = 4
    };

    // The chain's marker for the real-name form laid over the panel.
    static constexpr int kRealNameTag = 1000;
    static constexpr double kWelcomeWait = 1.5;
    static constexpr double kSignUpWait = 1.0;
    static constexpr int kCodeSeconds = 30;
    static constexpr double kBoxCornerRadius = 5;
    static constexpr double kRingTitleRoom = 36; // under the ring, for its title
    // The drop-down, in the panel's coordinates.
    static constexpr double kDropDownX = 18;
    static constexpr double kDropDownY = 116;
    static constexpr double kDropDownWidth = 264;
    static constexpr double kDropDownHeight = 126;
    // The message of a failed sign-up, as the host and the game receive it.
    static constexpr const char* kSignUpFailedCode = "-8";

    std::string_view className() const override { return "PVLoginView"; }

    // ---- state ----
    std::int64_t UsingStyle() const { return UsingStyle_; }
    // Records the style and applies it: stops the code count-down, sets the style's constants,
    // texts and handlers, and in styles 0 to 2 ends the loading ring.
    void setUsingStyle(std::int64_t style);
    const Text& currentUserName() const { return currentUserName_; }
    void setCurrentUserName(const Text& name) { currentUserName_ = name; }
    const Text& currenPwd() const { return currenPwd_; }
    void setCurrenPwd(const Text& password) { currenPwd_ = password; }
    // Not owned.
    std::shared_ptr<PVLoginViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PVLoginViewDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<PVProgressDP> dp() const { return dp_.lock(); }
    std::shared_ptr<AccountTableView> tableView() const { return tableView_.lock(); }
    const std::shared_ptr<platform::ProgressOverlay>& hud() const { return hud_; }

    // ---- parts made by the scene (not owned) ----
    std::shared_ptr<platform::TextField> loginName() const { return loginName_.lock(); }
    std::shared_ptr<platform::TextField> loginPwd() const { return loginPwd_.lock(); }
    std::shared_ptr<platform::View> LoginNameView() const { return LoginNameView_.lock(); }
    std::shared_ptr<platform::View> LoginPwdView() const { return LoginPwdView_.lock(); }
    std::shared_ptr<platform::Button> accuntChange() const { return accuntChange_.lock(); }
    std::shared_ptr<platform::Button> showOrHiddenBtn() const { return showOrHiddenBtn_.lock(); }
    std::shared_ptr<platform::TextField> registerName() const { return registerName_.lock(); }
    std::shared_ptr<platform::ImageView> registerNameIconView() const { return registerNameIconView_.lock(); }
    std::shared_ptr<platform::TextField> registerpwd() const { return registerpwd_.lock(); }
    std::shared_ptr<platform::TextField> signCode() const { return signCode_.lock(); }
    std::shared_ptr<platform::CountDownButton> sendCodeBtn() const { return sendCodeBtn_.lock(); }
    std::shared_ptr<platform::View> registerNameView() const { return registerNameView_.lock(); }
    std::shared_ptr<platform::View> registerPwdView() const { return registerPwdView_.lock(); }
    std::shared_ptr<platform::View> iphoneCodeView() const { return iphoneCodeView_.lock(); }
    std::shared_ptr<platform::Label> state() const { return state_.lock(); }
    std::shared_ptr<platform::Button> selectBtn() const { return selectBtn_.lock(); }
    std::shared_ptr<platform::Button> protocalbtn() const { return protocalbtn_.lock(); }
    std::shared_ptr<platform::Label> tishiTitle() const { return tishiTitle_.lock(); }
    std::shared_ptr<platform::View> progressView() const { return progressView_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> loginViewH() const { return loginViewH_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> registerH() const { return registerH_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> signCodeH() const { return signCodeH_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> distace() const { return distace_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> accountViewH() const { return accountViewH_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> iphoneViewH() const { return iphoneViewH_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> welcomeTitleH() const { return welcomeTitleH_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> progressH() const { return progressH_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> changeBtnH() const { return changeBtnH_.lock(); }

    // ---- the forms ----
    // The input checks of the current style; the first that fails shows its message.
    bool check();
    // The main button: signs in (style 0) or signs up (styles 1, 2).
    void gotoLoginAndQuickRegister(platform::Button* sender);
    // Asks for an SMS code for the number in registerName, then counts down 30 s.
    void sendCode(platform::CountDownButton* sender);
    // Style switches.
    void regist(platform::Button* sender);
    void phoneRegister(platform::Button* sender);
    void accountRegister(platform::Button* sender);
    void backLogin(platform::Button* sender);
    // Back to the sign-in form; the pending welcome step (if any) is cancelled.
    void changeBtn(platform::Button* sender);
    void btnShowOrHidden(platform::Button* sender);
    void btnSelectedOrUnselected(platform::Button* sender);
    // Opens or closes the remembered-accounts drop-down.
    void btnUpOrDown(platform::Button* sender);
    void setUpAccountsSelectedUI();
    void didSelectRowAtIndexPath(platform::TableView& table, const platform::IndexPath& indexPath) override;
    bool textFieldShouldReturn(platform::TextField& field) override;
    // Ends editing; the touch goes no further (so the host's background handler never hears it).
    void touchesBegan(const platform::TouchSet& touches, const platform::Event* event) override;

    // ---- the sign-in chain ----
    // Style 3, then the sign-in request with currentUserName and currenPwd.
    void postLogin();
    // After the welcome wait: real-name when the reply asks for it, else the notice.
    void initGameView(LoginResult* response);
    void setUpRealNameViewWithResponse(const std::shared_ptr<LoginResult>& response);
    void DMNRealNameView(class DMNRealNameView& realNameView,
                         const std::shared_ptr<LoginResult>& Response) override;
    void goNoticeViewWithResponse(const std::shared_ptr<LoginResult>& response);
    void initSubNameVC();
    void didSelectedDMNSubNameVCTableViewWithResponse(const std::shared_ptr<DMNSubNameModel>& model) override;
    void DMNSubNameVCLoginOut() override;
    void loginFailedMessage(const Text& message, const Text& code);
    // The screen controller that shows the panel: the first view up from the superview whose next
    // responder is a controller.
    std::shared_ptr<platform::ViewController> viewController() const;
    // Reports the sign-in reply's own values (no caller in the chain).
    void goToGameWithResponse(const std::shared_ptr<LoginResult>& response);

    // ---- scene ----
    void awakeFromNib();
    void layoutSubviews() override;
    static void registerClass();

private:
    std::shared_ptr<PVLoginView> self();
    void applyConstants(std::int64_t style);
    void styleSignIn();
    void styleSignUp(std::int64_t style);
    void styleBusy(const char* title, bool welcome);
    void endLoadingRing();
    void registerFinished(std::int64_t fromStyle, const std::shared_ptr<RegisterResult>& result,
                          const Text& failure, bool accepted);
    void showAgreementTitle();
    void leaveWithSpring(const Text& logintime, const Text& userName, const Text& sign);

    std::int64_t UsingStyle_ = SignIn;
    Text currentUserName_;
    Text currenPwd_;
    std::weak_ptr<PVLoginViewDelegate> delegate_;
    std::weak_ptr<PVProgressDP> dp_;
    std::weak_ptr<AccountTableView> tableView_;
    std::shared_ptr<platform::ProgressOverlay> hud_;

    std::weak_ptr<platform::TextField> loginName_;
    std::weak_ptr<platform::TextField> loginPwd_;
    std::weak_ptr<platform::View> LoginNameView_;
    std::weak_ptr<platform::View> LoginPwdView_;
    std::weak_ptr<platform::Button> accuntChange_;
    std::weak_ptr<platform::Button> showOrHiddenBtn_;
    std::weak_ptr<platform::TextField> registerName_;
    std::weak_ptr<platform::ImageView> registerNameIconView_;
    std::weak_ptr<platform::TextField> registerpwd_;
    std::weak_ptr<platform::TextField> signCode_;
    std::weak_ptr<platform::CountDownButton> sendCodeBtn_;
    std::weak_ptr<platform::View> registerNameView_;
    std::weak_ptr<platform::View> registerPwdView_;
    std::weak_ptr<platform::View> iphoneCodeView_;
    std::weak_ptr<platform::Label> state_;
    std::weak_ptr<platform::Button> selectBtn_;
    std::weak_ptr<platform::Button> protocalbtn_;
    std::weak_ptr<platform::Label> tishiTitle_;
    std::weak_ptr<platform::View> progressView_;
    std::weak_ptr<platform::View> sections_;
    std::weak_ptr<platform::LayoutConstraint> loginViewH_;
    std::weak_ptr<platform::LayoutConstraint> registerH_;
    std::weak_ptr<platform::LayoutConstraint> signCodeH_;
    std::weak_ptr<platform::LayoutConstraint> distace_;
    std::weak_ptr<platform::LayoutConstraint> accountViewH_;
    std::weak_ptr<platform::LayoutConstraint> iphoneViewH_;
    std::weak_ptr<platform::LayoutConstraint> welcomeTitleH_;
    std::weak_ptr<platform::LayoutConstraint> progressH_;
    std::weak_ptr<platform::LayoutConstraint> changeBtnH_;
};
