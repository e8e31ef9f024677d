/*
 * Puts a fixed title and image in the bar and starts loading the forgotten-password page when the
 * view has loaded; each appearance brings the navigation bar back.
 */
#include "sdk/account/PVForgetPasswordVC.h"

#include "platform/gfx/Image.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/ui/NavigationController.h"
#include "sdk/account/SdkAccountClasses.h"
#include "sdk/core/NSString+URLEncode.h"
#include "sdk/core/SdkServerAddress.h"

void PVForgetPasswordVC::viewDidLoad() {
    PVBaseVC::viewDidLoad();
    SetBarTitleViewWithTitle(std::string(kTitle),
                             platform::Image::named(URLEncode::getImagePath(kTitleImage)));
    // The outlet is weak and may be empty; then the title still shows and no page is requested.
    if (auto page = web())
        page->loadRequest(platform::WebRequest(SdkServerAddress::current().webRoot() + kForgetPasswordPath));
}

void PVForgetPasswordVC::viewWillAppear(bool animated) {
    PVBaseVC::viewWillAppear(animated);
    hiddenNavBar(false);
}

void PVForgetPasswordVC::popAction() {
    if (auto navigation = navigationController())
        navigation->popViewController(false);
}

void PVForgetPasswordVC::registerClass() {
    platform::ClassRegistry::shared()
        .add<PVForgetPasswordVC>("PVForgetPasswordVC", "PVBaseVC")
        .outlet("web", &PVForgetPasswordVC::web_);
}

void SdkAccountClasses::registerPVForgetPasswordVC() {
    PVForgetPasswordVC::registerClass();
}
