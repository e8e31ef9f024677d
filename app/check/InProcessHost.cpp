/*
 * Gives the web runtime its folders, then installs the engine, ties the scheduler to GLib's main
 * loop and launches the application last.
 */
#include "app/check/InProcessHost.h"

#include "app/AppDelegate.h"
#include "platform/app/AppLauncher.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Scheduler.h"
#include "platform/web/webkit/WebKitEngine.h"
#include "platform/web/webkit/WebKitRuntime.h"

namespace InProcessHost {

bool launch() {
    // Without a data folder the runtime is given none and the start goes on; only the launch
    // itself decides the result.
    if (platform::DataFolder::ensure())
        platform::WebKitRuntime::setDataFolder(platform::DataFolder::path());
    platform::WebKitRuntime::serveFolder("main", platform::Bundle::main()->path());
    platform::WebKitEngine::install();
    platform::Scheduler::main().attachToGLibMainLoop();
    return platform::AppLauncher::launch(AppDelegate::kClassName);
}

void end() {
    platform::AppLauncher::terminate();
}

} // namespace InProcessHost
