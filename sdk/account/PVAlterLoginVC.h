#pragma once
// The sign-in host: the screen that carries the sign-in panel in a window of its own at alert
// level over the game window (shown without becoming key), with the game dimmed behind it. It
// prepares the panel from the stored sign-in style, turns the panel's results into its two
// callbacks, shows (and the first time creates) the floating user-centre button in the game window
// after an accepted sign-in, and then closes its window. It has no close button.
//
// Ownership: the own window owns its navigation controller, which owns the screen; the screen
// owns the window (keyWindow) until closing clears it. The sign-out action handed to a new
// floating button holds the screen, so the screen that created the button, with its failure
// callback, lives as long as the button.
//
// The floating button belongs to a module above this one: it is found by class name and made
// through the class registry (LoginOutCarrier.h). The sign-out action calls the SDK's sign-out
// through a hook that the facade sets (setLoginOutHandler).
//
// Layout: the scene "PVAlterLoginVC" of the storyboard "PVUserShow". Main thread only.

#include "platform/ui/Window.h"
#include "sdk/account/PVLoginView.h"
#include "sdk/account/PVLoginViewDelegate.h"
#include "sdk/ui/PVBaseVC.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PVAlterLoginVC : public PVBaseVC, public PVLoginViewDelegate {
public:
    using Text = std::optional<std::string>;
    using SuccessCallback =
        std::function<void(const Text& loginTime, const Text& userName, const Text& sign)>;
    using FailedCallback = std::function<void(const Text& message, const Text& code)>;

    static constexpr double kDimAlpha = 0.5;
    static constexpr double kFadeSeconds = 0.5;
    static constexpr double kPanelOffscreen = -600;
    static constexpr double kPanelCornerRadius = 8;
    static constexpr const char* kReleaseLogLine = "loginVC已销毁";

    ~PVAlterLoginVC() override;
    std::string_view className() const override { return "PVAlterLoginVC"; }

    // Opens a new sign-in screen in its own window. The callbacks are required.
    static void loadAlterLoginVCResultSuccess(SuccessCallback success, FailedCallback failed);

    // What the floating button's sign-out action runs after reporting ("注销", "-9"): the SDK's
    // sign-out. Set by the facade at its start; nothing runs while it is unset.
    static void setLoginOutHandler(std::function<void()> handler);

    std::shared_ptr<PVLoginView> loginView() const { return loginView_.lock(); }
    const std::shared_ptr<platform::Window>& priviesWindow() const { return priviesWindow_; }
    void setPriviesWindow(std::shared_ptr<platform::Window> window) { priviesWindow_ = std::move(window); }
    const std::shared_ptr<platform::Window>& keyWindow() const { return keyWindow_; }
    void setKeyWindow(std::shared_ptr<platform::Window> window) { keyWindow_ = std::move(window); }
    const SuccessCallback& SuccessBlock() const { return SuccessBlock_; }
    void setSuccessBlock(SuccessCallback block) { SuccessBlock_ = std::move(block); }
    const FailedCallback& FailedBlock() const { return FailedBlock_; }
    void setFailedBlock(FailedCallback block) { FailedBlock_ = std::move(block); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void pvLoginViewLoginSuccessLogintime(const Text& logintime, const Text& userName,
                                          const Text& sign) override;
    void pvLoginViewLoginFaildeMessage(const Text& message, const Text& Code) override;

    // Fades the own window's dimming out, then hides the window and lets it go.
    void goBackToPreviousWindow();

    // A touch on the dimmed background: ends editing and cancels the panel's pending step.
    void touchesBegan(const platform::TouchSet& touches, const platform::Event* event) override;

    static void registerClass();

private:
    void applyStoredStyle();
    void showHelperButton();

    std::weak_ptr<PVLoginView> loginView_;
    std::shared_ptr<platform::Window> priviesWindow_;
    std::shared_ptr<platform::Window> keyWindow_;
    SuccessCallback SuccessBlock_;
    FailedCallback FailedBlock_;
};
