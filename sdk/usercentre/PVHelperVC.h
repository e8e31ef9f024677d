#pragma once
// The user-centre menu the floating button opens over the game (custom presentation, so the game
// stays in place behind it): the signed-in user name, the coin and voucher balances and a grid of
// items. It has a portrait layout (a sheet along the bottom) and a landscape one (a column on the
// left), switched by the screen's shape when it loads and by every size change. A touch anywhere
// outside the items closes it and shows the floating button again.
//
// Items by the tag of the touched button (the portrait layout carries 10 to 16, the landscape
// one 100 to 106 with page 4 under 15, since 105 has no item):
//
//   10, 100  page 0   11, 101  page 1   12, 102  box app   13, 103  page 2
//   14, 104  page 3   15       page 4   16, 106  sign-out  other    nothing
//
// A page item hides the floating button, closes the menu and presents the page (PVUserHtmlVC)
// full screen in a PVBaseNav from the game window's root. The box app item closes the menu
// (the button comes back) and opens "garoBox://" when the platform can open it, else the box
// download page with "?ag=" and the channel id. Sign-out closes the menu, leaves the button
// hidden and runs loginOutBlock.
//
// The balances come from the pay-way request ("Paysec/getPayWayios", PayWaysRequest), whose reply
// is shown whatever its status: "ttb" and "djq" as "%@" shows them, "(null)" when missing. An
// undecodable reply or a transport failure leaves the labels as the scene has them. The reply
// callback holds the menu weakly.
//
// Layout: the scene "PVHelperVC" of the storyboard "PVUserShow"; the six layout constants are set
// once when the menu loads (larger with a bottom safe area, on systems from version 11). Main
// thread only.

#include "platform/scene/LayoutConstraint.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "sdk/payment/PayWaysReply.h"
#include "sdk/ui/PVBaseVC.h"

#include <functional>
#include <memory>
#include <optional>

class PVHelperVC : public PVBaseVC {
public:
    static constexpr const char* kStoryboardName = "PVUserShow";
    static constexpr const char* kPageScene = "PVUserHtmlVC";
    static constexpr const char* kBoxAppUrl = "garoBox://";

    // The layout constants with a bottom safe area and without.
    struct LayoutConstants {
        double verticalViewH, horizontalViewW, iconLeft, btnLeft, ptbCenterX, djqCenterX;
    };
    static constexpr LayoutConstants kWithSafeArea{224, 174, 24, 24, 18, 6.5};
    static constexpr LayoutConstants kWithoutSafeArea{200, 150, 10, 0, 0, 0};

    std::string_view className() const override { return "PVHelperVC"; }

    // ---- state ----
    int screenFlag() const { return screenFlag_; }
    // 1 shows the portrait layout and hides the landscape one; any other value the reverse.
    void setScreenFlag(int flag);
    const std::function<void()>& loginOutBlock() const { return loginOutBlock_; }
    void setLoginOutBlock(std::function<void()> block) { loginOutBlock_ = std::move(block); }

    // ---- outlets ----
    std::shared_ptr<platform::View> verticalView() const { return verticalView_.lock(); }
    std::shared_ptr<platform::View> horizontalView() const { return horizontalView_.lock(); }
    std::shared_ptr<platform::Label> nameL() const { return nameL_.lock(); }
    std::shared_ptr<platform::Label> name2L() const { return name2L_.lock(); }
    std::shared_ptr<platform::Label> ptbL() const { return ptbL_.lock(); }
    std::shared_ptr<platform::Label> ptb2L() const { return ptb2L_.lock(); }
    std::shared_ptr<platform::Label> djqL() const { return djqL_.lock(); }
    std::shared_ptr<platform::Label> djq2L() const { return djq2L_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> verticalViewH() const { return verticalViewH_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> iconLeft() const { return iconLeft_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> ptbCenterX() const { return ptbCenterX_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> djqCenterX() const { return djqCenterX_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> btnLeft() const { return btnLeft_.lock(); }
    std::shared_ptr<platform::LayoutConstraint> horizontalViewW() const { return horizontalViewW_.lock(); }

    // ---- behaviour ----
    // Clear background, the balance request, the user name, the layout constants, the layout.
    void viewDidLoad() override;
    void doCheckRemainMoney();
    void recordScreenStatus();
    // Landscape when the new width exceeds the new height; the platform's handling is not called.
    void viewWillTransitionToSize(platform::Size size) override;
    // Any touch that reaches the menu (outside its items) closes it.
    void touchesBegan(const platform::TouchSet& touches, const platform::Event* event) override;
    void doSomething(platform::Button* sender);
    void goToHtmlVCWithHtmlStyle(int htmlStyle);
    // Shows the floating button again and closes the menu.
    void hiddenHelperVC();

    // Whether the system is version 11 or later and the key window has a bottom inset.
    static bool hasBottomSafeArea();

    static void registerClass();

private:
    std::shared_ptr<PVHelperVC> self();
    void showBalances(const PayWaysReply& reply);
    void openBoxApp();
    void signOut();

    int screenFlag_ = 0;
    std::function<void()> loginOutBlock_;

    std::weak_ptr<platform::View> verticalView_;
    std::weak_ptr<platform::View> horizontalView_;
    std::weak_ptr<platform::Label> nameL_;
    std::weak_ptr<platform::Label> name2L_;
    std::weak_ptr<platform::Label> ptbL_;
    std::weak_ptr<platform::Label> ptb2L_;
    std::weak_ptr<platform::Label> djqL_;
    std::weak_ptr<platform::Label> djq2L_;
    std::weak_ptr<platform::LayoutConstraint> verticalViewH_;
    std::weak_ptr<platform::LayoutConstraint> iconLeft_;
    std::weak_ptr<platform::LayoutConstraint> ptbCenterX_;
    std::weak_ptr<platform::LayoutConstraint> djqCenterX_;
    std::weak_ptr<platform::LayoutConstraint> btnLeft_;
    std::weak_ptr<platform::LayoutConstraint> horizontalViewW_;
};
