#pragma once
// The application entry and the events the desktop hands the application.
//
// Launch, in this order: the delegate is made from its class name; the main scene named by the
// main bundle's information list ("UIMainStoryboardFile") is loaded as the main window's root
// (the storyboard "<name>.storyboard.json" at the bundle's top, its initial controller; a test may
// set another loader); the delegate's window is set; the launch event goes out; the main window is
// made key and visible (the root's view loads now, after the launch event); then the application
// becomes active (event and applicationDidBecomeActiveNotification).
//
// Incoming URLs (a launch URL, or one a later start hands over) reach the delegate once, in the
// first form it implements: the options form, else the source-application form, else the
// handle form.
//
// Life cycle from the desktop window: followWindow maps the window's focus and iconified state
// onto the mobile states in the mobile order (resign active before entering the background,
// entering the foreground before becoming active).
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
#include <vector>

namespace platform {

inline constexpr std::string_view applicationDidBecomeActiveNotification =
    Application::kDidBecomeActiveNotification;

class AppLauncher {
public:
    static constexpr const char* mainSceneKey = "UIMainStoryboardFile";
    static constexpr const char* queriedSchemesKey = "LSApplicationQueriesSchemes";
    static constexpr const char* urlTypesKey = "CFBundleURLTypes";
    static constexpr const char* urlSchemesKey = "CFBundleURLSchemes";

    using DelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;
    // Loads a scene file by name and gives its initial screen; nothing when it cannot.
    using SceneLoader = std::function<std::shared_ptr<WindowRoot>(const std::string& sceneName)>;

    static void registerDelegateClass(const std::string& name, DelegateFactory factory);
    // Replaces the storyboard loader (an empty loader restores it). No scene named, or a scene that
    // cannot be loaded (logged): the window has no root.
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
    // The desktop window's state: focused (it has the keyboard) and iconified. Moves the
    // application to inactive, active or background, sending the events in between in the mobile
    // order. Nothing before the launch.
    static void followWindow(bool focused, bool iconified);

    // ---- incoming URLs: the three forms; each answers the delegate's answer (false: none) ----
    static bool handleOpenURL(const std::string& url);
    static bool openURL(const std::string& url, const std::string& sourceApplication,
                        const std::string& annotation);
    static bool openURL(const std::string& url, const std::map<std::string, std::string>& options);
    // A URL handed to the running application: the first form the delegate implements.
    static bool deliverURL(const std::string& url);

    // The schemes of the information list's URL types ("CFBundleURLTypes" / "CFBundleURLSchemes").
    static std::vector<std::string> urlSchemes();
    // Registers this program with the desktop for those schemes: "<program> <arguments> --open-url
    // %u" (SchemeRegistration). False, logged, when it cannot.
    static bool registerSchemes(const std::string& program, const std::vector<std::string>& arguments);

    // The product. "--register-schemes" registers the program with the other arguments (the folders
    // of --bundle, --data-dir and --settings made absolute) and ends.
    // Otherwise one instance runs per data folder (InstanceChannel): a later start hands its
    // "--open-url URL" arguments to the running one and ends (status 0 when each was accepted, 1
    // otherwise). The first starts the web engine and the scheduler on GLib's main loop, launches,
    // delivers its own "--open-url" URLs and those of later starts (deliverURL), and runs until
    // SIGINT or SIGTERM.
    static int main(int argc, char** argv, const std::string& delegateClassName);
};

} // namespace platform
