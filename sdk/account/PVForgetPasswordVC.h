#pragma once
// The platform's page for a forgotten password (the SDK web root followed by
// "/Appview/User/forgetpwd") in a legacy page view. It has no spinner and listens to no page
// events; its back item pops it without animation. Pushed onto the sign-in host's navigation
// controller by the panel's forgotten-password button.
//
// Layout: the scene "PVForgetPasswordVC" of the storyboard "PVUserShow". Main thread only.

#include "platform/web/PageView.h"
#include "platform/web/PageViewDelegate.h"
#include "sdk/ui/PVBaseVC.h"

#include <memory>

class PVForgetPasswordVC : public PVBaseVC, public platform::PageViewDelegate {
public:
    static constexpr const char* kForgetPasswordPath = "/Appview/User/forgetpwd";
    static constexpr const char* kTitle = "忘记密码";
    static constexpr const char* kTitleImage = "PV_ForgetPwd_Icon";

    std::string_view className() const override { return "PVForgetPasswordVC"; }

    std::shared_ptr<platform::PageView> web() const { return web_.lock(); }

    // The title view, then the page's load.
    void viewDidLoad() override;
    // Shows the navigation bar.
    void viewWillAppear(bool animated) override;
    // Pops this page without animation (instead of the base screen's back action).
    void popAction() override;

    static void registerClass();

private:
    std::weak_ptr<platform::PageView> web_;
};
