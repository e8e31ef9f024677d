/*
 * Shows one server page, chosen by a style number, in a web view inside a navigation controller.
 * Loading turns the style into a path, the path into a full address and the address into a
 * request; the spinner starts with the request and stops when the page finishes or fails. The
 * close button, and going back with no history left on the only screen, both end in close(), which
 * dismisses the controller and shows the floating button that PVHelperVC hid.
 */
#include "sdk/usercentre/PVUserHtmlVC.h"

#include "platform/gfx/Image.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "sdk/core/NSString+URLEncode.h"
#include "sdk/core/SdkServerAddress.h"
#include "sdk/ui/HelperButtonVisibility.h"
#include "sdk/usercentre/SdkUserCentreClasses.h"

// An unknown style has no path, so addressForStyle is empty too and viewDidLoad requests nothing.
std::optional<std::string> PVUserHtmlVC::pathForStyle(int htmlStyle) {
    switch (htmlStyle) {
    case 0:
        return "/Appview/User/sdkuser";
    case 1:
        return "/Appview/Gift/sdkgift";
    case 2:
        return "/Appview/user/gg";
    case 3:
        return "/Appview/Kefu/kefu";
    case 4:
        return "/Appview/user/gl";
    default:
        return std::nullopt;
    }
}

std::optional<std::string> PVUserHtmlVC::addressForStyle(int htmlStyle) {
    const auto path = pathForStyle(htmlStyle);
    if (!path)
        return std::nullopt;
    // The three parts are joined with nothing between them, so any separator has to come from the
    // parts. Style 1 gives the web root, then "/Appview/Gift/sdkgift", then the argument.
    return SdkServerAddress::current().webRoot() + *path + URLEncode::getWebViewURLArgument();
}

// Created on first use and then kept, so the spinner added to the view is the one that loading
// starts and stops.
const std::shared_ptr<platform::ActivityIndicator>& PVUserHtmlVC::avi() {
    if (!avi_) {
        avi_ = makePageSpinner();
    }
    return avi_;
}

void PVUserHtmlVC::viewDidLoad() {
    PVBaseVC::viewDidLoad();
    view()->setBackgroundColor(platform::Color::white());
    setRightBarBtn();
    if (auto page = webView())
        page->scrollView().setBounces(false);
    // Added before the request goes out, so it is in place when loadUrlWithStr starts it.
    view()->addSubview(avi());
    if (const auto address = addressForStyle(htmlStyle_))
        loadUrlWithStr(*address);
}

void PVUserHtmlVC::setRightBarBtn() {
    auto close = std::make_shared<platform::Button>(platform::Rect(0, 0, kCloseSize, kCloseSize));
    close->setBackgroundImage(platform::Image::named(URLEncode::getImagePath(kCloseImageName)),
                              platform::ControlStateNormal);
    auto screen = std::static_pointer_cast<PVUserHtmlVC>(shared_from_this());
    close->addTarget(platform::makeAction(screen, "cancelBtnClick", &PVUserHtmlVC::cancelBtnClick),
                     platform::ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(std::make_shared<platform::BarButtonItem>(close));
}

void PVUserHtmlVC::loadUrlWithStr(const std::string& address) {
    const platform::WebRequest request(address); // the platform's cache policy and time-out
    avi()->startAnimating();
    if (auto page = webView())
        page->loadRequest(request);
}

// ---- the page view ----

bool PVUserHtmlVC::shouldStartLoad(platform::PageView& /*view*/, const platform::WebRequest& request,
                                   platform::NavigationType /*type*/) {
    const std::string& url = request.url;
    // The marks match anywhere in the address, and the page view carries on with the same load as
    // well.
    if (url.find(kQQMark) != std::string::npos || url.find(kQQApiMark) != std::string::npos)
        platform::Application::shared()->openURL(url); // the QQ app takes it
    return true;
}

void PVUserHtmlVC::didStartLoad(platform::PageView& /*view*/) {}

void PVUserHtmlVC::didFinishLoad(platform::PageView& view) {
    // The title comes from a script run in the page, so it is read once the page has finished
    // loading.
    setTitle(view.evaluateScript(kTitleScript));
    avi()->stopAnimating();
}

void PVUserHtmlVC::didFailLoad(platform::PageView& /*view*/, const platform::Error& /*error*/) {
    avi()->stopAnimating();
}

// ---- closing ----

void PVUserHtmlVC::cancelBtnClick() {
    close();
}

void PVUserHtmlVC::popAction() {
    // Back steps through the page's own history first; only when that is used up does the
    // navigation stack decide.
    const auto page = webView();
    if (page && page->canGoBack()) {
        page->goBack();
        return;
    }
    const auto navigation = navigationController();
    if (navigation && navigation->viewControllers().size() == 1) {
        close();
        return;
    }
    hiddenLeftBtn();
    if (navigation)
        if (auto titleView = navigation->navigationBar()->viewWithTag(kBarTitleViewTag))
            titleView->removeFromSuperview();
}

void PVUserHtmlVC::close() {
    hiddenLeftBtn();
    const auto navigation = navigationController();
    if (navigation) {
        // The title view is found by tag in the bar, which belongs to the navigation controller
        // rather than to this screen.
        if (auto titleView = navigation->navigationBar()->viewWithTag(kBarTitleViewTag))
            titleView->removeFromSuperview();
        navigation->dismissViewController(true);
    }
    // Outside the navigation check, so the floating button returns even when there is no
    // controller to dismiss.
    HelperButtonVisibility::setHidden(false);
}

void PVUserHtmlVC::registerClass() {
    platform::ClassRegistry::shared()
        .add<PVUserHtmlVC>("PVUserHtmlVC", "PVBaseVC")
        .outlet("webView", &PVUserHtmlVC::webView_);
}

void SdkUserCentreClasses::registerPVUserHtmlVC() {
    PVUserHtmlVC::registerClass();
}
