#pragma once
// Makes the payment screens that scene files name known to the class registry: "PVNewPayVC"
// (base "PVBaseVC"), with its outlets and actions, after the SDK widgets
// (SdkWidgetClasses::registerClasses). The program calls this once at start-up, before the
// payment centre's storyboard loads; calling it again registers the same again.

namespace SdkPaymentClasses {

void registerClasses();

} // namespace SdkPaymentClasses
