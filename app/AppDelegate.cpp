/*
 * Passes launch, incoming URLs and life-cycle events on to the one shared channel adapter. The URL
 * methods return the adapter's answer unchanged, while launch reports success whatever the adapter
 * does. The methods here keep nothing between events.
 */
#include "app/AppDelegate.h"

#include "adapter/DUVCoreEntity.h"
#include "platform/foundation/Scheduler.h"

bool AppDelegate::didFinishLaunching(platform::Application& application, const LaunchOptions& options) {
    // The hold comes before the adapter call, so work the adapter starts at launch begins only
    // after it. Swapping the two lines would let that work overlap the hold.
    platform::Scheduler::main().sleep(kLaunchHold);
    DUVCoreEntity::sharedInstance()->didFinishLaunching(application, options);
    return true;
}

bool AppDelegate::openURL(platform::Application& application, const std::string& url,
                          const std::map<std::string, std::string>& options) {
    // The answer tells the platform whether the URL was handled, so it must be the adapter's own.
    return DUVCoreEntity::sharedInstance()->openURL(application, url, options);
}

bool AppDelegate::openURLFromSource(platform::Application& application, const std::string& url,
                                    const std::string& sourceApplication, const std::string& annotation) {
    return DUVCoreEntity::sharedInstance()->openURLFromSource(application, url, sourceApplication,
                                                              annotation);
}

bool AppDelegate::handleOpenURL(platform::Application& application, const std::string& url) {
    return DUVCoreEntity::sharedInstance()->handleOpenURL(application, url);
}

void AppDelegate::didEnterBackground(platform::Application& application) {
    DUVCoreEntity::sharedInstance()->didEnterBackground(application);
}

void AppDelegate::willEnterForeground(platform::Application& application) {
    DUVCoreEntity::sharedInstance()->willEnterForeground(application);
}

void AppDelegate::willTerminate(platform::Application& application) {
    DUVCoreEntity::sharedInstance()->willTerminate(application);
}
