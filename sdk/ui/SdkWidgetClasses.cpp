/*
 * Tells the class registry how to create each widget named in a scene file and which step to run
 * once it awakes.
 */
#include "sdk/ui/SdkWidgetClasses.h"

#include "platform/scene/ClassRegistry.h"
#include "sdk/ui/DMNImageTitleBtn.h"
#include "sdk/ui/PVBaseVC.h"
#include "sdk/ui/PVProgressDP.h"

namespace SdkWidgetClasses {

void registerClasses() {
    auto& registry = platform::ClassRegistry::shared();
    registry.add<DMNImageTitleBtn>("DMNImageTitleBtn", "Button").awake(&DMNImageTitleBtn::awakeFromNib);
    registry.add<PVProgressDP>("PVProgressDP", "View")
        .factory([](platform::CreationMode mode) -> std::shared_ptr<platform::Object> {
            // An archived view must start without a ring: setup builds it in the awake step, and
            // each run of setup adds another replicator layer.
            if (mode == platform::CreationMode::FromArchive)
                return std::make_shared<PVProgressDP>(PVProgressDP::FromArchive{});
            return std::make_shared<PVProgressDP>(platform::Rect());
        })
        .awake(&PVProgressDP::setup);
    // So that the screens' scenes may name "PVBaseVC" as their registered base.
    registry.add<PVBaseVC>("PVBaseVC", "PlatformViewController");
}

} // namespace SdkWidgetClasses
