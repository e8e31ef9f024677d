/*
 * Puts the sign-in panel in a window of its own above the game and fades it out again after a
 * success. The static opener makes the screen, gives it both callbacks and the game's window, then
 * shows the new window. viewDidLoad moves the panel out of sight and may sign in at once from
 * stored values, and viewDidAppear springs the panel into place. Results return as delegate calls:
 * a success reports, brings up the floating button and closes, while a failure only reports and
 * leaves the window open.
 */
#include "sdk/account/PVAlterLoginVC.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Scheduler.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/Storyboard.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewAnimation.h"
#include "sdk/account/SdkAccountClasses.h"
#include "sdk/core/NSString+URLEncode.h"
#include "sdk/core/ShareVale.h"
#include "sdk/ui/DMNMessage.h"
#include "sdk/ui/HelperButtonVisibility.h"
#include "sdk/ui/LoginOutCarrier.h"
#include "sdk/ui/PVBaseNav.h"
#include "sdk/ui/UIView+Extension.h"

namespace {

using platform::Color;

// One handler for the whole process, shared by all screens. As a local static it is built at first
// use, so it does not depend on the order in which globals are made.
std::function<void()>& loginOutHandler() {
    static std::function<void()> handler;
    return handler;
}

// Compares through registered class names, so this code needs no header of the button's class.
bool isHelperButton(const platform::View& view) {
    return platform::ClassRegistry::shared().isKindOf(std::string(view.className()),
                                                      LoginOutCarrier::kHelperButtonClassName);
}

} // namespace

PVAlterLoginVC::~PVAlterLoginVC() {
    platform::log::write(kReleaseLogLine);
}

void PVAlterLoginVC::setLoginOutHandler(std::function<void()> handler) {
    // Replaces the earlier handler; an empty function turns the call off, since the sign-out
    // action tests it first.
    loginOutHandler() = std::move(handler);
}

// ---- opening ----

void PVAlterLoginVC::loadAlterLoginVCResultSuccess(SuccessCallback success, FailedCallback failed) {
    auto application = platform::Application::shared();
    const auto gameWindow = application->keyWindow();
    HelperButtonVisibility::setHidden(true);

    auto storyboard = platform::Storyboard::load("PVUserShow", URLEncode::getBundlePath());
    auto screen = storyboard ? std::dynamic_pointer_cast<PVAlterLoginVC>(
                                   storyboard->instantiateViewController("PVAlterLoginVC"))
                             : nullptr;
    if (!screen) {
        platform::log::write("sign-in: the scene PVAlterLoginVC cannot be made");
        return;
    }
    // These go in before the screen gets its window: with stored style 1 viewDidLoad already
    // starts a sign-in, and its result needs the callbacks and the game's window.
    screen->setSuccessBlock(std::move(success));
    screen->setFailedBlock(std::move(failed));
    screen->setPriviesWindow(gameWindow);

    auto window = std::make_shared<platform::Window>(platform::Screen::main().bounds());
    window->setWindowLevel(platform::Window::kLevelAlert);
    platform::ViewController::setRootViewController(*window, std::make_shared<PVBaseNav>(screen));
    // goBackToPreviousWindow does nothing without this window, so it is stored before the window
    // is shown.
    screen->setKeyWindow(window);
    window->setHidden(false); // visible, not key: the game window stays the key window

    // Black at alpha 0, not another clear colour, so the fade to kDimAlpha changes only the alpha.
    window->setBackgroundColor(Color::rgba(0, 0, 0, 0));
    platform::ViewAnimation::animate(
        kFadeSeconds, [window] { window->setBackgroundColor(Color::rgba(0, 0, 0, kDimAlpha)); });
}

void PVAlterLoginVC::viewDidLoad() {
    PVBaseVC::viewDidLoad();
    view()->setBackgroundColor(Color::clear());
    auto panel = loginView();
    if (!panel)
        return;
    // The delegate is set before applyStoredStyle, which may post a sign-in whose result comes
    // back through it.
    panel->setDelegate(std::static_pointer_cast<PVAlterLoginVC>(shared_from_this()));
    panel->setTransform(platform::AffineTransform::translation(0, kPanelOffscreen));
    UIViewExtension::setLayerCornerRadius(*panel, kPanelCornerRadius);
    panel->setUsingStyle(PVLoginView::SignIn);
    applyStoredStyle();
}

// Expects the panel to exist; viewDidLoad has checked that before calling.
void PVAlterLoginVC::applyStoredStyle() {
    auto panel = loginView();
    auto store = ShareVale::sharedInstance();
    switch (store->loginStyle()) {
    case 1: {
        // Signs in again at once, while the panel is still above the screen.
        const auto name = store->userName();
        const auto password = store->passWord();
        // A missing name or password empties its field, but is handed to the panel as missing. All
        // four values are in place before postLogin.
        if (auto field = panel->loginName())
            field->setText(name.value_or(""));
        if (auto field = panel->loginPwd())
            field->setText(password.value_or(""));
        panel->setCurrentUserName(name);
        panel->setCurrenPwd(password);
        panel->postLogin();
        break;
    }
    case 2: {
        panel->setUsingStyle(PVLoginView::SignIn);
        // Names of the social sign-ins are not offered again.
        const std::string name = store->userName().value_or("");
        // Looks for the text anywhere in the name: "weixin_42" leaves the field empty, "anna" is
        // filled in.
        const bool social = name.find("weixin") != std::string::npos || name.find("qq") != std::string::npos;
        if (auto field = panel->loginName())
            field->setText(social ? std::string() : name);
        break;
    }
    default:
        panel->setUsingStyle(PVLoginView::SignIn);
        break;
    }
}

void PVAlterLoginVC::viewWillAppear(bool animated) {
    PVBaseVC::viewWillAppear(animated);
    hiddenNavBar(true);
}

void PVAlterLoginVC::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    auto panel = loginView();
    if (!panel)
        return;
    // Undoes the offset set in viewDidLoad. On a later appearance the panel is already in place,
    // so nothing moves.
    platform::ViewAnimation::animateWithSpring(0.5, 0, 0.6, 0.8, platform::AnimationOptionNone, [panel] {
        panel->setTransform(platform::AffineTransform::identity());
    });
}

// ---- the panel's results ----

void PVAlterLoginVC::pvLoginViewLoginSuccessLogintime(const Text& logintime, const Text& userName,
                                                      const Text& sign) {
    DMNMessage::showMessage(std::string("登录成功"));
    // The caller hears of the success first, while the sign-in window is still up.
    if (SuccessBlock_)
        SuccessBlock_(logintime, userName, sign);
    showHelperButton();
    goBackToPreviousWindow();
}

void PVAlterLoginVC::showHelperButton() {
    if (!priviesWindow_)
        return;
    int shown = 0;
    // Looks at the window's direct subviews only. A button found there is shown again with the
    // sign-out action it already has, and no second one is made.
    for (const auto& view : priviesWindow_->subviews())
        if (isHelperButton(*view)) {
            view->setHidden(false);
            ++shown;
        }
    if (shown > 0)
        return;

    auto made = platform::ClassRegistry::shared().create(LoginOutCarrier::kHelperButtonClassName,
                                                         platform::CreationMode::FromCode);
    // The object has to be both a view, to be added to the window, and a carrier, to take the
    // action. The raw carrier pointer stays valid because "made" owns the same object.
    auto button = std::dynamic_pointer_cast<platform::View>(made);
    auto* carrier = dynamic_cast<LoginOutCarrier*>(made.get());
    if (!button || !carrier) {
        platform::log::write("sign-in: the floating button cannot be made");
        return;
    }
    // The action keeps this screen (and its failure callback) for as long as the button lives.
    auto screen = std::static_pointer_cast<PVAlterLoginVC>(shared_from_this());
    // On a sign-out the failure callback runs first, with the code "-9", then the process-wide
    // handler. That handler is looked up at the press, so one set after the button was made still
    // counts.
    carrier->setLoginOutBlock([screen] {
        if (screen->FailedBlock_)
            screen->FailedBlock_(std::string("注销"), std::string("-9"));
        if (const auto& handler = loginOutHandler())
            handler();
        screen->goBackToPreviousWindow();
    });
    priviesWindow_->addSubview(button);
}

void PVAlterLoginVC::pvLoginViewLoginFaildeMessage(const Text& message, const Text& Code) {
    if (FailedBlock_)
        FailedBlock_(message, Code);
}

// ---- closing and touches ----

void PVAlterLoginVC::goBackToPreviousWindow() {
    // The local copy keeps the window alive through the fade, even if keyWindow_ is changed
    // meanwhile.
    auto window = keyWindow_;
    if (!window)
        return;
    auto screen = std::static_pointer_cast<PVAlterLoginVC>(shared_from_this());
    platform::ViewAnimation::animate(
        kFadeSeconds, [window] { window->setBackgroundColor(Color::clear()); },
        [screen, window](bool) {
            window->setHidden(true);
            // Clears the member only if it still names the window that faded. Once it is empty,
            // further calls return early, as when the floating button is pressed long after the
            // sign-in.
            if (screen->keyWindow_ == window)
                screen->keyWindow_.reset();
        });
}

void PVAlterLoginVC::touchesBegan(const platform::TouchSet& /*touches*/, const platform::Event* /*event*/) {
    view()->endEditing(true);
    // Drops the delayed calls that were scheduled for the panel, so a touch outside it stops those
    // still waiting.
    if (auto panel = loginView())
        platform::Scheduler::main().cancelPerforms(panel.get());
}

// Until the loginView outlet is filled, viewDidLoad and viewDidAppear skip their panel steps.
void PVAlterLoginVC::registerClass() {
    platform::ClassRegistry::shared()
        .add<PVAlterLoginVC>("PVAlterLoginVC", "PVBaseVC")
        .outlet("loginView", &PVAlterLoginVC::loginView_);
}

namespace SdkAccountClasses {

void registerPVAlterLoginVC() {
    PVAlterLoginVC::registerClass();
}

} // namespace SdkAccountClasses
