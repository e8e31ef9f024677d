/*
 * Loads the agreement into the page view and shows a spinner until the load ends. viewDidLoad
 * starts it through loadurl, and the page view reports back through the delegate methods, where
 * success and failure both lead to stopSpinner. The spinner is not kept in a member: its tag is
 * the link between loadurl and stopSpinner.
 */
#include "sdk/account/PVShowHTMLVC.h"

#include "platform/gfx/Image.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/ui/ActivityIndicator.h"
#include "sdk/account/SdkAccountClasses.h"
#include "sdk/core/NSString+URLEncode.h"
#include "sdk/core/SdkServerAddress.h"

void PVShowHTMLVC::viewDidLoad() {
    PVBaseVC::viewDidLoad();
    if (auto page = WebView())
        page->scrollView().setBounces(false);
    // The two parts are joined as they are, so the root has to end with a slash.
    loadurl(SdkServerAddress::current().apiRoot() + kAgreementPath);
    SetBarTitleViewWithTitle(std::string(kTitle),
                             platform::Image::named(URLEncode::getImagePath(kTitleImage)));
    hiddenNavBar(false);
}

void PVShowHTMLVC::loadurl(const std::string& url) {
    const platform::WebRequest request(url);
    auto spinner = makePageSpinner();
    spinner->setTag(kSpinnerTag);
    spinner->startAnimating();
    // The spinner is in place before the request starts, so a load that ends quickly still finds
    // it to stop.
    view()->addSubview(spinner);
    if (auto page = WebView())
        page->loadRequest(request);
}

bool PVShowHTMLVC::shouldStartLoad(platform::PageView& /*view*/, const platform::WebRequest& /*request*/,
                                   platform::NavigationType /*type*/) {
    return true;
}

void PVShowHTMLVC::didStartLoad(platform::PageView& /*view*/) {}

void PVShowHTMLVC::didFinishLoad(platform::PageView& /*view*/) {
    stopSpinner();
}

void PVShowHTMLVC::didFailLoad(platform::PageView& /*view*/, const platform::Error& /*error*/) {
    stopSpinner();
}

void PVShowHTMLVC::stopSpinner() {
    // The cast makes this do nothing when no view, or one of another kind, carries the tag.
    if (auto spinner =
            std::dynamic_pointer_cast<platform::ActivityIndicator>(view()->viewWithTag(kSpinnerTag)))
        spinner->stopAnimating();
}

void PVShowHTMLVC::registerClass() {
    platform::ClassRegistry::shared()
        .add<PVShowHTMLVC>("PVShowHTMLVC", "PVBaseVC")
        .outlet("WebView", &PVShowHTMLVC::WebView_);
}

void SdkAccountClasses::registerPVShowHTMLVC() {
    PVShowHTMLVC::registerClass();
}
