#pragma once
// The payment centre: the SDK screen on which the player pays for one game order. The entry
// keeps the order's values and the game's two callbacks (PayCentreOrder), hides the floating
// button and presents the screen full screen over the game. On loading, the screen asks the SDK
// server which pay ways are offered, with the balances and the discount ("Paysec/getPayWayios"),
// hides the rows of the ways not offered, preselects the first offered way and shows every price
// in 32-bit arithmetic (PayPrices). The pay button runs the selected channel:
//
//   pay style  way code  row button        run
//   3          "1"       ptbIconBtn        platform coins ("Ttbpay/ttbnew")
//   4          "4"       djqIconBtn        vouchers ("Ttbpay/djqpay")
//   5          "5"       GFAlipayIconBtn   wallet app, order path "Alipayapp/apppayios"
//   6          "6"       GFWxIconBtn       WeChat page, order path "Wxh5/h5pay"
//   7          "7"       alipayIconBtn     wallet app, order path "Alipayappnew/apppayios"
//   8          "8"       wxIconBtn         WeChat page, order path "Wxh5new/h5pay"
//
// Outcomes go to the game through PayCentreOrder's callbacks, money always exactly as given: the
// wallet app's "充值成功", "支付失败,用户取消支付" or "支付失败" (code: the provider's status
// number) and the centre closes; the WeChat page's "支付完成" when it is left, and the centre closes
// with it; coins and vouchers: the server's message (and code), closing only on success; an order
// that cannot be created: "无法通知服务器" with code 3 and the centre stays. Going back reports
// nothing. A run disables the pay button, so a second press does nothing while one is under way.
//
// Request and page callbacks hold the screen weakly: a closed screen is not touched, while the
// game still hears every outcome. Main thread only.

#include "platform/kit/ProgressOverlay.h"
#include "platform/scene/LayoutConstraint.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "sdk/payment/PVPayPlug.h"
#include "sdk/payment/PVWebPayVC.h"
#include "sdk/payment/PayCentreOrder.h"
#include "sdk/payment/PayWaysReply.h"
#include "sdk/ui/PVBaseVC.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class ClassRegistry;
class Error;
} // namespace platform

class PVNewPayVC : public PVBaseVC {
public:
    using Text = PayCentreOrder::Text;

    static constexpr const char* kStoryboardName = "PVNewPayVC";
    static constexpr const char* kSceneIdentifier = "PVNewPayVC";
    static constexpr const char* kTitle = "充值中心";
    static constexpr const char* kTitleImageName = "por_pay_titleIcon";
    // Below the pay button the content leaves room for the scroll to end comfortably.
    static constexpr double kContentBottomMargin = 92 + 50;

    // Pay styles (the centre's numbers for the pay ways).
    static constexpr std::uint64_t kPtbStyle = 3;
    static constexpr std::uint64_t kDjqStyle = 4;
    static constexpr std::uint64_t kGFAlipayStyle = 5;
    static constexpr std::uint64_t kGFWxStyle = 6;
    static constexpr std::uint64_t kAlipayStyle = 7;
    static constexpr std::uint64_t kWxStyle = 8;

    std::string_view className() const override { return "PVNewPayVC"; }

    // Keeps the six texts and the two callbacks as the new PayCentreOrder, hides the floating
    // button and presents the centre (in a PVBaseNav, full screen, animated) from the key window's
    // root controller.
    static void loadToPayVCWithroleid(const Text& roleid, const Text& ServiceID, const Text& aliPayMoney,
                                      const Text& cpExtend, const Text& productName, const Text& productDesc,
                                      PayCentreOrder::Success success, PayCentreOrder::Faild faild);

    // The scene class "PVNewPayVC" (base "PVBaseVC") with its outlets and actions.
    static void registerSceneClass(platform::ClassRegistry& registry);

    void viewDidLoad() override;
    // The loading overlay was put on the key window before the presentation added the centre's
    // view there; it is brought back in front so that it covers the centre while the ways load.
    void viewWillAppear(bool animated) override;
    // The product name, the list price, the price to pay and the discount, from the order.
    void initUI();
    // Shows the overlay and asks for the pay ways.
    void loadData();

    // Row actions: each logs its row and selects its pay style.
    void doAlipay();
    void doWXPay();
    void doPtbPay();
    void doDjqPay();
    void doGFAlipay();
    void doGFWxPay();
    // Any style becomes payStyle; styles 3 to 8 also select their row.
    void setPayStyle(std::uint64_t payStyle);
    void setPayViewWithPayStyle(std::uint64_t payStyle, const std::shared_ptr<platform::Button>& currentBtn);

    // The back action: shows the floating button again and closes without reporting anything.
    void popAction() override;

    bool shouldAutorotate() override { return false; }
    platform::Orientation preferredInterfaceOrientationForPresentation() override {
        return platform::Orientation::Portrait;
    }

    // ---- the channel runs (PVNewPayVC+Runs.cpp) ----
    // The pay button: starts the run of payStyle (nothing for other styles or while a run is under
    // way).
    void doPay(platform::Object* sender);
    void goToPtbPay();
    void goToDjqPay();
    void goToAlipayAppPayWithUrl(const std::string& url);
    void goToGFWxPayWithUrl(const std::string& url);
    // An H5 page order shown in a page of its own; nothing starts it.
    void goToPayWithType(const Text& payType, const std::string& title);

    // ---- state ----
    std::uint64_t payStyle() const { return payStyle_; }
    std::uint64_t firstSelected() const { return firstSelected_; }
    float discount() const { return discount_; }
    const std::shared_ptr<PVWebPayVC>& payVC() const { return payVC_; }
    const std::shared_ptr<PVPayPlug>& payPlug() const { return payPlug_; }
    const std::shared_ptr<platform::ProgressOverlay>& hud() const { return hud_; }
    std::shared_ptr<platform::Button> selectedIconBtn() const { return selectedIconBtn_.lock(); }

    // ---- outlets ----
    std::shared_ptr<platform::Label> productNameL() const { return productNameL_.lock(); }
    std::shared_ptr<platform::Label> moneyL() const { return moneyL_.lock(); }
    std::shared_ptr<platform::Label> realMoneyL() const { return realMoneyL_.lock(); }
    std::shared_ptr<platform::Label> discountL() const { return discountL_.lock(); }
    std::shared_ptr<platform::Label> remainPtbL() const { return remainPtbL_.lock(); }
    std::shared_ptr<platform::Label> remainDjqL() const { return remainDjqL_.lock(); }
    std::shared_ptr<platform::Button> payBtn() const { return payBtn_.lock(); }
    std::shared_ptr<platform::ScrollView> scrollView() const { return scrollView_.lock(); }
    // The row button and row height of a pay style 3 to 8 (nothing for other styles).
    std::shared_ptr<platform::Button> rowButton(std::uint64_t payStyle) const;
    std::shared_ptr<platform::LayoutConstraint> rowHeight(std::uint64_t payStyle) const;

private:
    struct Row;
    static const Row* rowOf(std::uint64_t payStyle);
    std::shared_ptr<PVNewPayVC> self();

    void payWaysArrived(const std::optional<PayWaysReply>& reply);
    void payWaysFailed();
    void hideHud();
    void setPayBtnEnabled(bool enabled) const;
    std::shared_ptr<PVWebPayVC> webPayPage();
    std::shared_ptr<PVPayPlug> plug();

    std::shared_ptr<PVWebPayVC> payVC_;
    std::shared_ptr<PVPayPlug> payPlug_;
    std::shared_ptr<platform::ProgressOverlay> hud_;
    std::uint64_t payStyle_ = 0;
    std::uint64_t firstSelected_ = 0;
    float discount_ = 1.0F;
    std::weak_ptr<platform::Button> selectedIconBtn_;

    std::weak_ptr<platform::Label> productNameL_;
    std::weak_ptr<platform::Label> moneyL_;
    std::weak_ptr<platform::Label> realMoneyL_;
    std::weak_ptr<platform::Label> discountL_;
    std::weak_ptr<platform::Label> remainPtbL_;
    std::weak_ptr<platform::Label> remainDjqL_;
    std::weak_ptr<platform::Button> ptbIconBtn_;
    std::weak_ptr<platform::Button> djqIconBtn_;
    std::weak_ptr<platform::Button> GFAlipayIconBtn_;
    std::weak_ptr<platform::Button> GFWxIconBtn_;
    std::weak_ptr<platform::Button> alipayIconBtn_;
    std::weak_ptr<platform::Button> wxIconBtn_;
    std::weak_ptr<platform::LayoutConstraint> ptbViewH_;
    std::weak_ptr<platform::LayoutConstraint> djqViewH_;
    std::weak_ptr<platform::LayoutConstraint> GFAlipayViewH_;
    std::weak_ptr<platform::LayoutConstraint> GFWxViewH_;
    std::weak_ptr<platform::LayoutConstraint> alipayViewH_;
    std::weak_ptr<platform::LayoutConstraint> wxViewH_;
    std::weak_ptr<platform::Button> payBtn_;
    std::weak_ptr<platform::ScrollView> scrollView_;
};
