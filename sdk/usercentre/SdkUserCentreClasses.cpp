#include "sdk/usercentre/SdkUserCentreClasses.h"

#include "sdk/ui/SdkWidgetClasses.h"

namespace SdkUserCentreClasses {

void registerClasses() {
    // The scenes' base screen and the image-above-title item buttons.
    SdkWidgetClasses::registerClasses();

    registerDMNHelperBtn(); // DMNHelperBtn.cpp
    registerPVHelperVC();   // PVHelperVC.cpp
    registerPVUserHtmlVC(); // PVUserHtmlVC.cpp
}

} // namespace SdkUserCentreClasses
