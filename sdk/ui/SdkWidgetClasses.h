#pragma once
// Makes the SDK widgets that scene files name known to the class registry: "DMNImageTitleBtn"
// (a button whose awake step puts the title under the image) and "PVProgressDP" (a view whose
// ring is built at its awake step, once the file has given its frame). The program calls this
// once at start-up, before any SDK scene loads; calling it again registers the same again.

namespace SdkWidgetClasses {

void registerClasses();

} // namespace SdkWidgetClasses
