#pragma once
// The application entry and the events the desktop hands the application.
//
// Launch, in this order: the delegate is made from its class name; the main scene named by the
// main bundle's information list ("UIMainStoryboardFile") is loaded as the main window's root
// through the scene loader hook; the delegate's window is set; the launch event goes out; the
// main window is made key and visible (the root's view loads now, after the launch event); then
// the application becomes active (event and applicationDidBecomeActiveNotification).
//
// Outgoing URLs: the application's opener is the shared UrlSystem (xdg-open); each scheme listed
// under "LSApplicationQueriesSchemes" in the information list is declared openable when the
// desktop has a handler for it (xdg-mime). The application records every URL it opens.
//
// Main thread only.

#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/WindowRoot.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view applicationDidBecomeActiveNotification =
    Application::kDidBecomeActiveNotification;

class AppLauncher {
public:
    static constexpr const char* mainSceneKey = "UIMainStoryboardFile";
    static constexpr const char* queriedSchemesKey = "LSApplicationQueriesSchemes";

    using DelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;
    // Loads a scene file by name and gives its initial screen; nothing when it cannot.
    using SceneLoader = std::function<std::shared_ptr<WindowRoot>(const std::string& sceneName)>;

    static void registerDelegateClass(const std::string& name, DelegateFactory factory);
    // The hook for the scene-file loader. None set, or no scene named: the window has no root.
    static void setMainSceneLoader(SceneLoader loader);

    // Launches without running a main loop; false (logged) for an unknown delegate class.
    static bool launch(const std::string& delegateClassName);

    // ---- life cycle ----
    // Resign active, then enter background; nothing when already in the background.
    static void enterBackground();
    // Enter foreground, then become active (event and notification); nothing unless in the
    // background, so the notification goes out once per return.
    static void returnToForeground();
    static void terminate();

    // ---- incoming URLs: the three forms; each answers the delegate's answer (false: none) ----
    static bool handleOpenURL(const std::string& url);
    static bool openURL(const std::string& url, const std::string& sourceApplication,
                        const std::string& annotation);
    static bool openURL(const std::string& url, const std::map<std::string, std::string>& options);

    // The product: starts the web engine and the scheduler on GLib's main loop, launches, hands
    // "--open-url URL" arguments over in the options form, and runs until SIGINT or SIGTERM.
    static int main(int argc, char** argv, const std::string& delegateClassName);
};

} // namespace platform
