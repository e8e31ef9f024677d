/*
 * Registers the widget classes, then adds the payment screen's scene class to the shared class
 * registry.
 */
#include "sdk/payment/SdkPaymentClasses.h"

#include "platform/scene/ClassRegistry.h"
#include "sdk/payment/PVNewPayVC.h"
#include "sdk/ui/SdkWidgetClasses.h"

namespace SdkPaymentClasses {

void registerClasses() {
    SdkWidgetClasses::registerClasses();
    PVNewPayVC::registerSceneClass(platform::ClassRegistry::shared());
}

} // namespace SdkPaymentClasses
