#include "sdk/account/SdkAccountClasses.h"

#include "sdk/ui/SdkWidgetClasses.h"

namespace SdkAccountClasses {

void registerClasses() {
    SdkWidgetClasses::registerClasses();

    // Sign-in host, panel and drop-down (PVAlterLoginVC.cpp, PVLoginView.cpp, AccountTableView.cpp).
    // registerPVAlterLoginVC();
    // registerPVLoginView();
    // registerAccountTableView();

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
