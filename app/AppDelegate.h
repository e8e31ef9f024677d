#pragma once
// The application's delegate (class name "AppDelegate"): it keeps the main window, through which
// the SDK finds the game screen (the window's root), holds the launch for kLaunchHold on the main
// thread and then hands it to the channel adapter, and hands the adapter every incoming URL (in
// all three forms, answering the adapter's answer) and the background, foreground and terminate
// events. Becoming and resigning active are not passed on. Main thread only.

#include "platform/app/UrlOpenDelegate.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Responder.h"

#include <map>
#include <string>

class AppDelegate : public platform::Responder,
                    public platform::ApplicationDelegate,
                    public platform::UrlOpenDelegate {
public:
    static constexpr const char* kClassName = "AppDelegate";
    // The main thread is blocked this long at launch, before the adapter hears of it.
    static constexpr double kLaunchHold = 2.0;

    std::string_view className() const override { return kClassName; }

    bool didFinishLaunching(platform::Application& application, const LaunchOptions& options) override;
    bool openURL(platform::Application& application, const std::string& url,
                 const std::map<std::string, std::string>& options) override;
    bool openURLFromSource(platform::Application& application, const std::string& url,
                           const std::string& sourceApplication, const std::string& annotation) override;
    bool handleOpenURL(platform::Application& application, const std::string& url) override;
    void didEnterBackground(platform::Application& application) override;
    void willEnterForeground(platform::Application& application) override;
    void willTerminate(platform::Application& application) override;
    // Not passed on.
    void willResignActive(platform::Application&) override {}
    void didBecomeActive(platform::Application&) override {}
};
