// The payment centre's channel runs: the pay button's action and what each run does with its
// order request's outcome.

#include "sdk/payment/PVNewPayVC.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "sdk/api/PVPayAPI.h"
#include "sdk/core/NSString+URLEncode.h"
#include "sdk/payment/PayPrices.h"
#include "sdk/ui/DMNMessage.h"

namespace {

constexpr const char* kCannotNotify = "无法通知服务器";
// Kept as text because reportFailure takes the code in that form, as it does the server's own code
// in reportSettleFailure.
constexpr const char* kCannotNotifyCode = "3";
constexpr const char* kPageFinished = "支付完成";
constexpr const char* kWxPageTitle = "微信支付";

// An order for the wallet app or a web page that could not be created: the game hears code 3.
void reportOrderFailure(const std::weak_ptr<PVNewPayVC>& weak, const ReplyText& message) {
    // The centre may have closed while the request was under way; the button step is then skipped,
    // but the message and the report still go out, since the order is held outside the screen.
    if (auto centre = weak.lock())
        if (auto button = centre->payBtn())
            button->setEnabled(true);
    DMNMessage::showMessage(message);
    PayCentreOrder::current()->reportFailure(kCannotNotify, kCannotNotifyCode);
}

// Coins or vouchers refused or unreachable: the server's message and code; the centre stays.
void reportSettleFailure(const std::weak_ptr<PVNewPayVC>& weak, const ReplyText& message,
                         const ReplyText& code) {
    DMNMessage::showMessage(message);
    // The run is over and the centre stays, so the button must accept a press again; without this
    // the player could not retry or pay another way.
    if (auto centre = weak.lock())
        if (auto button = centre->payBtn())
            button->setEnabled(true);
    PayCentreOrder::current()->reportFailure(message, code);
}

// Coins or vouchers accepted: the server's message, and the centre closes.
void reportSettled(const std::weak_ptr<PVNewPayVC>& weak, const ReplyText& message) {
    DMNMessage::showMessage(message);
    PayCentreOrder::current()->reportSuccess(message);
    // The button is not enabled again here, because an accepted payment ends with the centre
    // closing.
    if (auto centre = weak.lock())
        centre->popAction();
}

} // namespace

// The button's enabled state is the lock for a run: each goTo method clears it before sending its
// request, and the failure handlers set it again where the centre stays. payStyle_ is 0 until a
// way is selected, which falls to the default and sends nothing.
void PVNewPayVC::doPay(platform::Object* /*sender*/) {
    if (auto button = payBtn(); button && !button->isEnabled())
        return;
    switch (payStyle_) {
    case kPtbStyle:
        goToPtbPay();
        break;
    case kDjqStyle:
        goToDjqPay();
        break;
    // Styles 5 and 7 share one method, as do 6 and 8; the order path alone tells them apart.
    case kGFAlipayStyle:
        goToAlipayAppPayWithUrl("Alipayapp/apppayios");
        break;
    case kGFWxStyle:
        goToGFWxPayWithUrl("Wxh5/h5pay");
        break;
    case kAlipayStyle:
        goToAlipayAppPayWithUrl("Alipayappnew/apppayios");
        break;
    case kWxStyle:
        goToGFWxPayWithUrl("Wxh5new/h5pay");
        break;
    default:
        break;
    }
}

// Works in two stages: PVPayAPI creates the order, then the shared plug takes the returned
// AlipayInfo and runs the payment. The game's amount text is sent unchanged beside the amount to
// pay, so "100" at discount 0.8 goes out with a second value worked out from 100 and 0.8.
void PVNewPayVC::goToAlipayAppPayWithUrl(const std::string& url) {
    setPayBtnEnabled(false);
    const auto order = PayCentreOrder::current();
    const float money = order->moneyValue();
    std::weak_ptr<PVNewPayVC> weak = self();
    PVPayAPI::doAlipayAppPayWithMoney(
        order->aliPayMoney, PayPrices::yuanValue(money, discount_), URLEncode::getOrderNumber(),
        PayPrices::discountValue(discount_), order->roleid, order->ServiceID, order->productName,
        order->productDesc, order->cpExtend, url,
        [weak](const std::shared_ptr<AlipayInfo>& info) {
            // A centre closed before the order arrives starts no wallet payment.
            const auto centre = weak.lock();
            if (!centre)
                return;
            const auto plug = centre->plug();
            plug->setAlipayInfo(info);
            plug->setPayWay(0);
            // The player is away in the wallet app; the pay button stays disabled.
            plug->doPay([weak](std::uint64_t /*payWay*/, const std::string& message,
                               const std::optional<platform::Error>& error) {
                const auto current = PayCentreOrder::current();
                // On failure the error's domain is the message for the game, and its code is
                // turned into text for reportFailure.
                if (!error)
                    current->reportSuccess(message);
                else
                    current->reportFailure(error->domain(), std::to_string(error->code()));
                // Success and failure both close the centre, which is why nothing enables the
                // button again.
                if (auto still = weak.lock())
                    still->popAction();
            });
        },
        [weak](const ReplyText& message) { reportOrderFailure(weak, message); });
}

void PVNewPayVC::goToGFWxPayWithUrl(const std::string& url) {
    setPayBtnEnabled(false);
    const auto order = PayCentreOrder::current();
    const float money = order->moneyValue();
    std::weak_ptr<PVNewPayVC> weak = self();
    PVPayAPI::doGFWxPayWithMoney(
        order->aliPayMoney, PayPrices::yuanValue(money, discount_), URLEncode::getOrderNumber(),
        PayPrices::discountValue(discount_), order->roleid, order->ServiceID, order->productName,
        order->productDesc, order->cpExtend, url,
        [weak](const std::shared_ptr<NotifyServer>& record) {
            const auto centre = weak.lock();
            if (!centre)
                return;
            // The page is kept between runs, so its URL must be set for each order; a missing
            // record or URL sets an empty one.
            const auto page = centre->webPayPage();
            page->setUrl(record ? record->url().value_or("") : "");
            page->navigationItem()->setTitle(kWxPageTitle);
            if (auto navigation = centre->navigationController())
                navigation->pushViewController(page, true);
        },
        [weak](const ReplyText& message) { reportOrderFailure(weak, message); });
}

// Builds the page on first use and returns the same one later, so the callback is set once. It
// holds the centre weakly because the centre owns the page through payVC_; a strong reference
// would form a cycle that keeps both alive.
std::shared_ptr<PVWebPayVC> PVNewPayVC::webPayPage() {
    if (payVC_)
        return payVC_;
    payVC_ = std::make_shared<PVWebPayVC>();
    std::weak_ptr<PVNewPayVC> weak = self();
    payVC_->setWebViewCallBack([weak](PVWebPayVC& page) {
        const auto centre = weak.lock();
        if (centre)
            centre->setPayBtnEnabled(true);
        // Dismissing through the page closes the centre's whole presented stack. The centre is
        // kept for the dismissal only, so that its closing can show the floating button again.
        page.dismissViewController(true, [centre] {
            PayCentreOrder::current()->reportSuccess(kPageFinished);
            if (centre)
                centre->popAction();
        });
    });
    return payVC_;
}

void PVNewPayVC::goToPtbPay() {
    setPayBtnEnabled(false);
    const auto order = PayCentreOrder::current();
    const float money = order->moneyValue();
    std::weak_ptr<PVNewPayVC> weak = self();
    // The first amount is the full price in coins (factor 1.0), the second the price after the
    // discount.
    PVPayAPI::doPtbPayWithMoney(
        PayPrices::coinValue(money, 1.0F), PayPrices::coinValue(money, discount_),
        URLEncode::getOrderNumber(), PayPrices::discountValue(discount_), order->roleid, order->ServiceID,
        order->productName, order->productDesc, order->cpExtend,
        [weak](const std::shared_ptr<PtbPay>& record) {
            reportSettled(weak, record ? record->mesage() : std::nullopt);
        },
        [weak](const ReplyText& message, const ReplyText& code) {
            reportSettleFailure(weak, message, code);
        });
}

void PVNewPayVC::goToDjqPay() {
    setPayBtnEnabled(false);
    const auto order = PayCentreOrder::current();
    std::weak_ptr<PVNewPayVC> weak = self();
    // Vouchers take no discount, so this request carries the game's amount text alone, without a
    // discounted amount or a discount value.
    PVPayAPI::doDjqPayWithMoney(
        order->aliPayMoney, order->roleid, order->ServiceID, order->productName, order->productDesc,
        order->cpExtend,
        [weak](const std::shared_ptr<DiscountPayWay>& record) {
            reportSettled(weak, record ? record->mesage() : std::nullopt);
        },
        [weak](const ReplyText& message, const ReplyText& code) {
            reportSettleFailure(weak, message, code);
        });
}

// Unlike goToGFWxPayWithUrl, this builds a new page for each order instead of keeping one in
// payVC_. The pay type goes to the server with the order, and the page title is the caller's.
void PVNewPayVC::goToPayWithType(const Text& payType, const std::string& title) {
    setPayBtnEnabled(false);
    const auto order = PayCentreOrder::current();
    const float money = order->moneyValue();
    std::weak_ptr<PVNewPayVC> weak = self();
    PVPayAPI::doH5PayWithMoney(
        order->aliPayMoney, PayPrices::yuanValue(money, discount_), URLEncode::getOrderNumber(),
        PayPrices::discountValue(discount_), payType, order->roleid, order->ServiceID, order->productName,
        order->productDesc, order->cpExtend,
        [weak, title](const std::shared_ptr<NotifyServer>& record) {
            const auto centre = weak.lock();
            if (!centre)
                return;
            auto page = std::make_shared<PVWebPayVC>();
            page->setUrl(record ? record->url().value_or("") : "");
            page->navigationItem()->setTitle(title);
            // The page does not keep the centre alive while it is shown; owner is locked just for
            // the dismissal, so that popAction can still run in its completion.
            page->setWebViewCallBack([weak](PVWebPayVC& shown) {
                const auto owner = weak.lock();
                if (owner)
                    owner->setPayBtnEnabled(true);
                shown.dismissViewController(true, [owner] {
                    if (owner)
                        owner->popAction();
                    PayCentreOrder::current()->reportSuccess(kPageFinished);
                });
            });
            if (auto navigation = centre->navigationController())
                navigation->pushViewController(page, true);
        },
        [weak](const ReplyText& message) { reportOrderFailure(weak, message); });
}
