/*
 * Registers what the platform looks up by name, installs the log forms and then runs the desktop
 * shell. The order matters: the shell receives only the delegate's class name, so the class must
 * be known by then.
 */
#include "app/GameHostMain.h"

#include "adapter/NSDictionary+TBJHLog.h"
#include "app/AppDelegate.h"
#include "app/ViewController.h"
#include "platform/app/AppLauncher.h"
#include "platform/app/shell/DesktopShell.h"
#include "platform/scene/ClassRegistry.h"
#include "sdk/account/SdkAccountClasses.h"
#include "sdk/payment/SdkPaymentClasses.h"
#include "sdk/usercentre/SdkUserCentreClasses.h"

#include <memory>

namespace GameHostMain {

void prepare() {
    SdkAccountClasses::registerClasses();
    SdkPaymentClasses::registerClasses();
    SdkUserCentreClasses::registerClasses();
    ViewController::registerSceneClass(platform::ClassRegistry::shared());
    // Registers a factory; no delegate is made until the factory is called.
    platform::AppLauncher::registerDelegateClass(AppDelegate::kClassName,
                                                 [] { return std::make_shared<AppDelegate>(); });
    TBJHLog::installForms();
}

int main(int argc, char** argv) {
    prepare();
    return platform::DesktopShell::main(argc, argv, AppDelegate::kClassName);
}

} // namespace GameHostMain
