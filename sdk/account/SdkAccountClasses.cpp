#include "sdk/account/SdkAccountClasses.h"

#include "sdk/ui/SdkWidgetClasses.h"

namespace SdkAccountClasses {

void registerClasses() {
    SdkWidgetClasses::registerClasses();

    // Sign-in host and panel (PVAlterLoginVC.cpp, PVLoginView.cpp).
    registerPVAlterLoginVC();
    registerPVLoginView();

    // Real-name panel (DMNRealNameView.cpp).
    registerDMNRealNameView();

    // Sub-account chooser and its row (DMNSubNameVC.cpp, DMNSubNameCell.cpp).
    registerDMNSubNameVC();
    registerDMNSubNameCell();

    // Notice page (PVNoticeVC.cpp).
    registerPVNoticeVC();

    // Agreement and forgotten-password pages (PVShowHTMLVC.cpp, PVForgetPasswordVC.cpp).
    registerPVShowHTMLVC();
    registerPVForgetPasswordVC();
}

} // namespace SdkAccountClasses
