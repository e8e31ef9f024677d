/*
 * Puts the same name and balances into pairs of labels, and shows one of two layouts according to
 * the screen's shape; both the load and a size change end in setScreenFlag for that. Touched items
 * arrive in doSomething, which branches by tag to a page, the box app or sign-out. Each of these
 * dismisses the menu, but they differ in what happens to the floating button, which is hidden
 * while the menu is open. The balances arrive later, through a callback that does nothing once the
 * menu is gone.
 */
#include "sdk/usercentre/PVHelperVC.h"

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/Storyboard.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "sdk/core/NSString+URLEncode.h"
#include "sdk/core/SdkServerAddress.h"
#include "sdk/core/ShareVale.h"
#include "sdk/ui/HelperButtonVisibility.h"
#include "sdk/payment/PayWaysRequest.h"
#include "sdk/ui/PVBaseNav.h"
#include "sdk/usercentre/PVUserHtmlVC.h"
#include "sdk/usercentre/SdkUserCentreClasses.h"

namespace {

// Below this system version the window's insets are not asked for.
constexpr double kSafeAreaVersion = 11;

// Outlets are weak and lock to null when nothing is connected or the object is gone; skipping
// those lets the rest of the menu load.
void setConstant(const std::shared_ptr<platform::LayoutConstraint>& constraint, double value) {
    if (constraint)
        constraint->setConstant(value);
}

void setText(const std::shared_ptr<platform::Label>& label, const std::string& text) {
    if (label)
        label->setText(text);
}

} // namespace

std::shared_ptr<PVHelperVC> PVHelperVC::self() {
    return std::static_pointer_cast<PVHelperVC>(shared_from_this());
}

// ---- loading ----

void PVHelperVC::viewDidLoad() {
    PVBaseVC::viewDidLoad();
    view()->setBackgroundColor(platform::Color::clear());
    doCheckRemainMoney();

    // Without a user name both labels are emptied rather than left with the scene's text.
    const std::string name = ShareVale::sharedInstance()->userName().value_or("");
    setText(nameL(), name);
    setText(name2L(), name);

    // Chosen once per load, so a rotation keeps the same set. A window with a bottom inset gets a
    // portrait sheet of 224, one without gets 200.
    const LayoutConstants& constants = hasBottomSafeArea() ? kWithSafeArea : kWithoutSafeArea;
    setConstant(verticalViewH(), constants.verticalViewH);
    setConstant(horizontalViewW(), constants.horizontalViewW);
    setConstant(iconLeft(), constants.iconLeft);
    setConstant(btnLeft(), constants.btnLeft);
    setConstant(ptbCenterX(), constants.ptbCenterX);
    setConstant(djqCenterX(), constants.djqCenterX);

    recordScreenStatus();
}

// The version test comes first, so older systems return before the window is touched. No key
// window counts as no inset.
bool PVHelperVC::hasBottomSafeArea() {
    if (platform::leadingReal(platform::DeviceInfo::osVersion()) < kSafeAreaVersion)
        return false;
    const auto window = platform::Application::shared()->keyWindow();
    return window && window->safeAreaInsets().bottom > 0;
}

void PVHelperVC::doCheckRemainMoney() {
    // The request can outlast the menu; a strong pointer would keep a closed menu alive until the
    // reply.
    std::weak_ptr<PVHelperVC> weak = self();
    PayWaysRequest::send(
        [weak](const std::optional<PayWaysReply>& reply) {
            const auto menu = weak.lock();
            if (menu && reply)
                menu->showBalances(*reply);
        },
        [](const platform::Error& /*error*/) {});
}

void PVHelperVC::showBalances(const PayWaysReply& reply) {
    // The reply's status is not looked at: whatever it carries is shown.
    const std::string ttb = reply.ttbText();
    const std::string djq = reply.djqText();
    setText(ptbL(), ttb);
    setText(ptb2L(), ttb);
    setText(djqL(), djq);
    setText(djq2L(), djq);
}

// ---- layouts ----

void PVHelperVC::recordScreenStatus() {
    // The comparison is strict, so a square screen gives 0, the landscape layout.
    const platform::Rect screen = platform::Screen::main().bounds();
    setScreenFlag(screen.height() > screen.width() ? 1 : 0);
}

void PVHelperVC::setScreenFlag(int flag) {
    screenFlag_ = flag;
    const bool portrait = flag == 1;
    // Both layouts are set on each call, so one hides as the other appears, whatever the scene's
    // initial state.
    if (auto layout = verticalView())
        layout->setHidden(!portrait);
    if (auto layout = horizontalView())
        layout->setHidden(portrait);
}

void PVHelperVC::viewWillTransitionToSize(platform::Size size) {
    // Works from the size being moved to, since the screen's bounds may still have the old shape:
    // 844 by 390 gives 0. A square size gives 1.
    setScreenFlag(size.width > size.height ? 0 : 1);
}

// ---- touches and items ----

void PVHelperVC::touchesBegan(const platform::TouchSet& /*touches*/, const platform::Event* /*event*/) {
    hiddenHelperVC();
}

void PVHelperVC::doSomething(platform::Button* sender) {
    if (sender == nullptr)
        return;
    // Held until this method returns, because the handlers go on using members after the
    // dismissal; signOut, for one, reads loginOutBlock_ then.
    const auto keep = self(); // closing cuts the presenter's hold on the menu
    // Page numbers do not run with the tags, because the box app sits between pages 1 and 2: tag
    // 13 opens page 2 and tag 14 page 3.
    switch (sender->tag()) {
    case 10:
    case 100:
        goToHtmlVCWithHtmlStyle(0);
        break;
    case 11:
    case 101:
        goToHtmlVCWithHtmlStyle(1);
        break;
    case 12:
    case 102:
        openBoxApp();
        break;
    case 13:
    case 103:
        goToHtmlVCWithHtmlStyle(2);
        break;
    case 14:
    case 104:
        goToHtmlVCWithHtmlStyle(3);
        break;
    case 15:
        goToHtmlVCWithHtmlStyle(4);
        break;
    case 16:
    case 106:
        signOut();
        break;
    default:
        break;
    }
}

void PVHelperVC::openBoxApp() {
    const auto application = platform::Application::shared();
    const bool installed = application->canOpenURL(kBoxAppUrl);
    // Closes the menu and brings the button back on either path, even when the download address
    // then turns out to be unusable.
    hiddenHelperVC();
    if (installed) {
        application->openURL(kBoxAppUrl);
        return;
    }
    // A missing channel id is sent as the text "(null)", giving "?ag=(null)".
    const std::string page = SdkServerAddress::current().boxDownloadPage() +
                             "?ag=" + ShareVale::sharedInstance()->chanelid().value_or("(null)");
    if (!platform::Url::parse(page)) {
        platform::log::write("user centre: the box download page address is not a URL");
        return;
    }
    application->openURL(page);
}

// Dismissal is started before the action runs. The action is the callback DMNHelperBtn installed,
// which passes on to the button's own sign-out action. It is called through a copy, so replacing
// loginOutBlock_ meanwhile does not destroy the function being run.
void PVHelperVC::signOut() {
    // The floating button stays hidden: the sign-out hides it again and the next sign-in shows it.
    dismissViewController(true);
    if (loginOutBlock_) {
        const auto action = loginOutBlock_;
        action();
    }
}

// The page is presented from the game window's root, not from the menu, which is already being
// dismissed. The button stays hidden while the page is open, and the page's close shows it again.
void PVHelperVC::goToHtmlVCWithHtmlStyle(int htmlStyle) {
    HelperButtonVisibility::setHidden(true);
    // The game window, found before the menu's view leaves it.
    const auto gameWindow = view()->window();
    dismissViewController(true);

    const auto storyboard = platform::Storyboard::load(kStoryboardName, URLEncode::getBundlePath());
    const auto page =
        storyboard
            ? std::dynamic_pointer_cast<PVUserHtmlVC>(storyboard->instantiateViewController(kPageScene))
            : nullptr;
    const auto root = gameWindow ? platform::ViewController::rootViewController(*gameWindow) : nullptr;
    if (!page || !root) {
        platform::log::write("user centre: the page cannot be opened");
        // With no page on screen nothing else would bring the button back.
        HelperButtonVisibility::setHidden(false);
        return;
    }
    // Has to be set before the page's view loads, because its viewDidLoad picks the address from
    // it.
    page->setHtmlStyle(htmlStyle);
    // The page needs a navigation controller: its close button sits in the navigation item, and it
    // dismisses itself through the controller.
    auto navigation = std::make_shared<PVBaseNav>(page);
    navigation->setModalPresentationStyle(platform::PresentationStyle::FullScreen);
    root->presentViewController(navigation, true);
}

// Shared by a touch outside the items and by the box app item.
void PVHelperVC::hiddenHelperVC() {
    HelperButtonVisibility::setHidden(false);
    dismissViewController(true);
}

// These strings tie the scene's connections to the members, so a rename has to be made in the
// storyboard as well.
void PVHelperVC::registerClass() {
    platform::ClassRegistry::shared()
        .add<PVHelperVC>("PVHelperVC", "PVBaseVC")
        .outlet("verticalView", &PVHelperVC::verticalView_)
        .outlet("horizontalView", &PVHelperVC::horizontalView_)
        .outlet("nameL", &PVHelperVC::nameL_)
        .outlet("name2L", &PVHelperVC::name2L_)
        .outlet("ptbL", &PVHelperVC::ptbL_)
        .outlet("ptb2L", &PVHelperVC::ptb2L_)
        .outlet("djqL", &PVHelperVC::djqL_)
        .outlet("djq2L", &PVHelperVC::djq2L_)
        .outlet("verticalViewH", &PVHelperVC::verticalViewH_)
        .outlet("iconLeft", &PVHelperVC::iconLeft_)
        .outlet("ptbCenterX", &PVHelperVC::ptbCenterX_)
        .outlet("djqCenterX", &PVHelperVC::djqCenterX_)
        .outlet("btnLeft", &PVHelperVC::btnLeft_)
        .outlet("horizontalViewW", &PVHelperVC::horizontalViewW_)
        .action("doSomething:", &PVHelperVC::doSomething);
}

void SdkUserCentreClasses::registerPVHelperVC() {
    PVHelperVC::registerClass();
}
