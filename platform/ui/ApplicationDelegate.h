#pragma once
// The application's delegate: it holds the main window and hears the life-cycle events. Every
// event method is optional (see OptionalMethods.h).

#include "platform/ui/OptionalMethods.h"

#include <map>
#include <memory>
#include <string>

namespace platform {

class Application;
class Window;

class ApplicationDelegate : public OptionalMethods {
public:
    // The main window. The application answers this for "the delegate's window".
    virtual std::shared_ptr<Window> window() const { return window_; }
    virtual void setWindow(const std::shared_ptr<Window>& window) { window_ = window; }

    using LaunchOptions = std::map<std::string, std::string>;
    virtual bool didFinishLaunching(Application&, const LaunchOptions&) {
        notImplemented();
        return true;
    }
    virtual void willResignActive(Application&) { notImplemented(); }
    virtual void didEnterBackground(Application&) { notImplemented(); }
    virtual void willEnterForeground(Application&) { notImplemented(); }
    virtual void didBecomeActive(Application&) { notImplemented(); }
    virtual void willTerminate(Application&) { notImplemented(); }
    // A URL handed to the application (a returning wallet app); answers whether it was handled.
    virtual bool openURL(Application&, const std::string& /*url*/,
                         const std::map<std::string, std::string>&) {
        notImplemented();
        return false;
    }

private:
    std::shared_ptr<Window> window_;
};

} // namespace platform
