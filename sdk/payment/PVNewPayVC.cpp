/*
 * Presents the payment centre for one order, fills its labels from the server's pay-way reply and
 * keeps the selected row, the shown prices and the pay style in step. loadToPayVCWithroleid stores
 * the order first; viewDidLoad then draws undiscounted prices and starts the request, and
 * payWaysArrived applies the balances, the discount and the preselected way. Row actions and the
 * preselection both pass through setPayStyle, whose stored number picks the channel when the pay
 * button is pressed. Labels, buttons and constraints are weak outlets, so they are locked and
 * tested before use.
 */
#include "sdk/payment/PVNewPayVC.h"

#include "platform/foundation/Log.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/Storyboard.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "sdk/core/NSString+URLEncode.h"
#include "sdk/core/ShareVale.h"
#include "sdk/payment/MaskedDescription.h"
#include "sdk/payment/PayPrices.h"
#include "sdk/payment/PayWaysRequest.h"
#include "sdk/ui/DMNMessage.h"
#include "sdk/ui/HelperButtonVisibility.h"
#include "sdk/ui/PVBaseNav.h"

#include <algorithm>

// Ties one pay style to its way code, icon button and height constraint. The last two are pointers
// to members, so one static table serves every centre object.
struct PVNewPayVC::Row {
    std::uint64_t style;
    const char* wayCode;
    std::weak_ptr<platform::Button> PVNewPayVC::*button;
    std::weak_ptr<platform::LayoutConstraint> PVNewPayVC::*height;
};

// Styles outside 3 to 8 give nullptr, including the initial 0. Style and way code are the same
// number except for coins, where style 3 has code "1".
const PVNewPayVC::Row* PVNewPayVC::rowOf(std::uint64_t payStyle) {
    static const Row rows[] = {
        {kPtbStyle, "1", &PVNewPayVC::ptbIconBtn_, &PVNewPayVC::ptbViewH_},
        {kDjqStyle, "4", &PVNewPayVC::djqIconBtn_, &PVNewPayVC::djqViewH_},
        {kGFAlipayStyle, "5", &PVNewPayVC::GFAlipayIconBtn_, &PVNewPayVC::GFAlipayViewH_},
        {kGFWxStyle, "6", &PVNewPayVC::GFWxIconBtn_, &PVNewPayVC::GFWxViewH_},
        {kAlipayStyle, "7", &PVNewPayVC::alipayIconBtn_, &PVNewPayVC::alipayViewH_},
        {kWxStyle, "8", &PVNewPayVC::wxIconBtn_, &PVNewPayVC::wxViewH_},
    };
    for (const Row& row : rows)
        if (row.style == payStyle)
            return &row;
    return nullptr;
}

std::shared_ptr<platform::Button> PVNewPayVC::rowButton(std::uint64_t payStyle) const {
    const Row* row = rowOf(payStyle);
    return row ? (this->*(row->button)).lock() : nullptr;
}

std::shared_ptr<platform::LayoutConstraint> PVNewPayVC::rowHeight(std::uint64_t payStyle) const {
    const Row* row = rowOf(payStyle);
    return row ? (this->*(row->height)).lock() : nullptr;
}

// Needs an object already owned by a shared_ptr, so it cannot be called from the constructor.
std::shared_ptr<PVNewPayVC> PVNewPayVC::self() {
    return std::static_pointer_cast<PVNewPayVC>(shared_from_this());
}

void PVNewPayVC::registerSceneClass(platform::ClassRegistry& registry) {
    registry.add<PVNewPayVC>("PVNewPayVC", "PVBaseVC")
        .outlet("productNameL", &PVNewPayVC::productNameL_)
        .outlet("moneyL", &PVNewPayVC::moneyL_)
        .outlet("realMoneyL", &PVNewPayVC::realMoneyL_)
        .outlet("discountL", &PVNewPayVC::discountL_)
        .outlet("remainPtbL", &PVNewPayVC::remainPtbL_)
        .outlet("remainDjqL", &PVNewPayVC::remainDjqL_)
        .outlet("ptbIconBtn", &PVNewPayVC::ptbIconBtn_)
        .outlet("djqIconBtn", &PVNewPayVC::djqIconBtn_)
        .outlet("GFAlipayIconBtn", &PVNewPayVC::GFAlipayIconBtn_)
        .outlet("GFWxIconBtn", &PVNewPayVC::GFWxIconBtn_)
        .outlet("alipayIconBtn", &PVNewPayVC::alipayIconBtn_)
        .outlet("wxIconBtn", &PVNewPayVC::wxIconBtn_)
        .outlet("ptbViewH", &PVNewPayVC::ptbViewH_)
        .outlet("djqViewH", &PVNewPayVC::djqViewH_)
        .outlet("GFAlipayViewH", &PVNewPayVC::GFAlipayViewH_)
        .outlet("GFWxViewH", &PVNewPayVC::GFWxViewH_)
        .outlet("alipayViewH", &PVNewPayVC::alipayViewH_)
        .outlet("wxViewH", &PVNewPayVC::wxViewH_)
        .outlet("payBtn", &PVNewPayVC::payBtn_)
        .outlet("scrollView", &PVNewPayVC::scrollView_)
        .action("doAlipay", &PVNewPayVC::doAlipay)
        .action("doWXPay", &PVNewPayVC::doWXPay)
        .action("doPtbPay", &PVNewPayVC::doPtbPay)
        .action("doDjqPay", &PVNewPayVC::doDjqPay)
        .action("doGFAlipay", &PVNewPayVC::doGFAlipay)
        .action("doGFWxPay", &PVNewPayVC::doGFWxPay)
        .action("doPay:", &PVNewPayVC::doPay);
}

void PVNewPayVC::loadToPayVCWithroleid(const Text& roleid, const Text& ServiceID, const Text& aliPayMoney,
                                       const Text& cpExtend, const Text& productName, const Text& productDesc,
                                       PayCentreOrder::Success success, PayCentreOrder::Faild faild) {
    PayCentreOrder order;
    order.roleid = roleid;
    order.ServiceID = ServiceID;
    order.aliPayMoney = aliPayMoney;
    order.cpExtend = cpExtend;
    order.productName = productName;
    order.productDesc = productDesc;
    order.success = std::move(success);
    order.faild = std::move(faild);
    // The order has to be in place before the scene is created, because viewDidLoad reads it
    // through PayCentreOrder::current().
    PayCentreOrder::replace(std::move(order));

    HelperButtonVisibility::setHidden(true);

    // The storyboard logs what it cannot load; the centre then does not appear.
    const auto storyboard = platform::Storyboard::load(kStoryboardName, URLEncode::getBundlePath());
    const auto centre =
        storyboard
            ? std::dynamic_pointer_cast<PVNewPayVC>(storyboard->instantiateViewController(kSceneIdentifier))
            : nullptr;
    if (!centre)
        return;
    auto nav = std::make_shared<PVBaseNav>(centre);
    nav->setModalPresentationStyle(platform::PresentationStyle::FullScreen);
    const auto window = platform::Application::shared()->keyWindow();
    const auto root = window ? platform::ViewController::rootViewController(*window) : nullptr;
    if (root)
        root->presentViewController(nav, true);
}

void PVNewPayVC::viewDidLoad() {
    PVBaseVC::viewDidLoad();
    const auto scroll = scrollView();
    const auto button = payBtn();
    // The content ends 142 points below the button's bottom edge: a button at y 500 with height 44
    // gives 500 + 44 + 142 = 686. Width 0 leaves nothing to scroll sideways.
    if (scroll && button)
        scroll->setContentSize({0, button->frame().minY() + button->frame().height() + kContentBottomMargin});
    SetBarTitleViewWithTitle(kTitle, platform::Image::named(URLEncode::getImagePath(kTitleImageName)));
    // Set before initUI reads it, so that prices appear without reduction until the reply arrives.
    discount_ = 1.0F;
    initUI();
    loadData();
}

void PVNewPayVC::viewWillAppear(bool animated) {
    PVBaseVC::viewWillAppear(animated);
    if (hud_)
        if (auto host = hud_->superview())
            host->bringSubviewToFront(hud_);
}

// Runs at load and again once the reply has set discount_. It writes yuan texts whatever row is
// selected, so a later selection is what turns them into coins.
void PVNewPayVC::initUI() {
    const auto order = PayCentreOrder::current();
    const float money = order->moneyValue();
    if (auto label = productNameL())
        label->setText(order->productName.value_or(""));
    if (auto label = moneyL())
        label->setText(PayPrices::listYuanText(order->aliPayMoney));
    if (auto label = realMoneyL())
        label->setText(PayPrices::yuanText(money, discount_));
    if (auto label = discountL())
        label->setText(PayPrices::discountText(discount_));
}

void PVNewPayVC::loadData() {
    const auto window = platform::Application::shared()->keyWindow();
    hud_ = platform::ProgressOverlay::show(window, true);
    if (hud_)
        hud_->setBackgroundColor(platform::Color::white(0, 0.1));
    std::weak_ptr<PVNewPayVC> weak = self();
    PayWaysRequest::send(
        [weak](const std::optional<PayWaysReply>& reply) {
            if (auto centre = weak.lock())
                centre->payWaysArrived(reply);
        },
        [weak](const platform::Error& /*error*/) {
            if (auto centre = weak.lock())
                centre->payWaysFailed();
        });
}

// An accepted reply with data is the one case that changes rows, balances and discount. An absent
// reply, or an accepted one without data, falls back to style 7; a refused one shows its message
// and selects nothing, so with payStyle_ still 0 the pay button has no effect. Each path ends by
// hiding the overlay.
void PVNewPayVC::payWaysArrived(const std::optional<PayWaysReply>& reply) {
    platform::log::write("支付方式 = " +
                         MaskedDescription::describe(reply ? std::optional(reply->value()) : std::nullopt,
                                                     {"code", "msg", "z", "ttb", "djq", "discount"}));
    if (!reply) {
        setPayStyle(kAlipayStyle);
        hideHud();
        return;
    }
    if (!reply->isAccepted()) {
        DMNMessage::showMessage(reply->msg());
        hideHud();
        return;
    }
    if (!reply->data()) {
        DMNMessage::showMessage("数据格式错误");
        setPayStyle(kAlipayStyle);
        hideHud();
        return;
    }
    // Stays non-zero until the first selection has been drawn; setPayViewWithPayStyle uses this to
    // tell the preselection from a later tap.
    firstSelected_ = static_cast<std::uint64_t>(reply->firstWayCode());

    auto store = ShareVale::sharedInstance();
    if (store->ptbValue() != reply->ttb())
        store->setPtbValue(reply->ttb());
    if (auto label = remainPtbL())
        label->setText("（余额:" + reply->ttbText() + "平台币）");
    if (auto label = remainDjqL())
        label->setText("（余额:" + reply->djqText() + "元）");

    discount_ = reply->discount();

    const std::vector<std::string> offered = reply->wayCodes();
    // Rows not offered collapse to height 0. With "1" and "7" offered, styles 3 and 7 stay while
    // 4, 5, 6 and 8 go. The loop keeps to the styles in rowOf's table, so row is not null.
    for (std::uint64_t style = kPtbStyle; style <= kWxStyle; ++style) {
        const Row* row = rowOf(style);
        if (std::find(offered.begin(), offered.end(), row->wayCode) != offered.end())
            continue;
        if (auto height = rowHeight(style))
            height->setConstant(0);
    }

    // Comes before the selection, which strikes out the list price and may switch to coins; in the
    // other order the plain yuan texts would overwrite both.
    initUI();
    // Way code 1 becomes style 3, while 4 to 8 are used as they are; a code such as 0 has no row
    // and selects none.
    setPayStyle(firstSelected_ == 1 ? kPtbStyle : firstSelected_);
    hideHud();
}

void PVNewPayVC::payWaysFailed() {
    setPayStyle(kAlipayStyle);
    hideHud();
}

void PVNewPayVC::hideHud() {
    // Released as well as hidden, so viewWillAppear no longer brings it to the front and a second
    // call does nothing.
    if (hud_) {
        hud_->hide(true);
        hud_.reset();
    }
}

void PVNewPayVC::doAlipay() {
    platform::log::write("支付宝app1");
    setPayStyle(kAlipayStyle);
}

void PVNewPayVC::doWXPay() {
    platform::log::write("微信h5-2");
    setPayStyle(kWxStyle);
}

void PVNewPayVC::doPtbPay() {
    platform::log::write("平台币");
    setPayStyle(kPtbStyle);
}

void PVNewPayVC::doDjqPay() {
    platform::log::write("代金券");
    setPayStyle(kDjqStyle);
}

void PVNewPayVC::doGFAlipay() {
    platform::log::write("支付宝APP");
    setPayStyle(kGFAlipayStyle);
}

void PVNewPayVC::doGFWxPay() {
    platform::log::write("官方微信H5");
    setPayStyle(kGFWxStyle);
}

// The number is stored even when it has no row; doPay then ignores it.
void PVNewPayVC::setPayStyle(std::uint64_t payStyle) {
    payStyle_ = payStyle;
    if (rowOf(payStyle))
        setPayViewWithPayStyle(payStyle, rowButton(payStyle));
}

// Moves the selection mark and rewrites the prices. The list price is redrawn for the
// preselection, for coins, for vouchers and on leaving coins; other moves keep it, as it is
// already in yuan. With a first way of 7, that selection redraws it, a tap on 8 changes just the
// price to pay and the discount, a tap on 3 switches to coins, and going back to 8 restores yuan.
void PVNewPayVC::setPayViewWithPayStyle(std::uint64_t payStyle,
                                        const std::shared_ptr<platform::Button>& currentBtn) {
    const auto previous = selectedIconBtn_.lock();
    // Also true when nothing is selected and the row's button is not connected, since both are
    // then null.
    if (currentBtn == previous)
        return;
    if (currentBtn)
        currentBtn->setSelected(true);
    if (previous)
        previous->setSelected(false);

    const auto order = PayCentreOrder::current();
    const float money = order->moneyValue();
    const auto realMoney = realMoneyL();
    const auto discountLabel = discountL();
    std::string listText;
    if (payStyle == kPtbStyle) {
        listText = PayPrices::coinText(money, 1.0F);
        if (realMoney)
            realMoney->setText(PayPrices::coinText(money, discount_));
        if (discountLabel)
            discountLabel->setText(PayPrices::discountText(discount_));
    } else if (!(previous && previous == ptbIconBtn_.lock()) && firstSelected_ == 0 &&
               payStyle != kDjqStyle) {
        // A move between the other rows keeps the list price as it is.
        selectedIconBtn_ = currentBtn;
        if (realMoney)
            realMoney->setText(PayPrices::yuanText(money, discount_));
        if (discountLabel)
            discountLabel->setText(PayPrices::discountText(discount_));
        return;
    } else {
        listText = PayPrices::listYuanText(order->aliPayMoney);
        if (payStyle == kDjqStyle) {
            // Vouchers pay the full price.
            if (realMoney)
                realMoney->setText(PayPrices::yuanText(money, 1.0F));
            // 折 counts tenths of the price, so 10 means no reduction.
            if (discountLabel)
                discountLabel->setText("（10折）");
        } else {
            if (realMoney)
                realMoney->setText(PayPrices::yuanText(money, discount_));
            if (discountLabel)
                discountLabel->setText(PayPrices::discountText(discount_));
        }
    }
    if (auto list = moneyL()) {
        platform::AttributedText struck(listText);
        platform::TextAttributes strike;
        strike.strikethroughStyle = platform::LineStyle::Single;
        struck.addAttributes({0, struck.length()}, strike);
        list->setAttributedText(struck);
    }
    firstSelected_ = 0;
    selectedIconBtn_ = currentBtn;
}

void PVNewPayVC::popAction() {
    // Undoes the hiding done in loadToPayVCWithroleid, for the back action and for the runs that
    // close the centre.
    HelperButtonVisibility::setHidden(false);
    PVBaseVC::popAction();
}

void PVNewPayVC::setPayBtnEnabled(bool enabled) const {
    if (auto button = payBtn())
        button->setEnabled(enabled);
}

// Fetched on first use and then kept, so payPlug() stays null until a wallet-app order has
// arrived.
std::shared_ptr<PVPayPlug> PVNewPayVC::plug() {
    if (!payPlug_)
        payPlug_ = PVPayPlug::sharedInstance();
    return payPlug_;
}
