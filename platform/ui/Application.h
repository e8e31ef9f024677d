#pragma once
// The application object: its delegate, the windows (every live window, back to front by level,
// then by the order in which they became visible), the key window, opening URLs and the
// life-cycle events. One per process (reset with ProcessScope).

#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Responder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

class Window;

class Application : public Responder {
public:
    // Posted on the notification centre, the application as sender, after the delegate and the
    // observers have heard the did-become-active event.
    static constexpr const char* kDidBecomeActiveNotification = "ApplicationDidBecomeActive";

    static std::shared_ptr<Application> shared();
    std::string_view className() const override { return "Application"; }

    // The application owns its delegate.
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(const std::shared_ptr<ApplicationDelegate>& delegate) { delegate_ = delegate; }

    std::vector<std::shared_ptr<Window>> windows() const;
    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    void setKeyWindow(const std::shared_ptr<Window>& window) { keyWindow_ = window; }

    // ---- URLs ----
    // Schemes that canOpenURL answers yes for ("http" and "https" always).
    void declareOpenableScheme(const std::string& scheme);
    bool canOpenURL(const std::string& url) const;
    // Records the URL in openedURLs() when it can be opened and hands it to the opener (the
    // product's; none in tests); the completion gets whether it was opened.
    void openURL(const std::string& url, const std::function<void(bool)>& completion = {});
    const std::vector<std::string>& openedURLs() const { return opened_; }
    void setOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

    // ---- life cycle ----
    enum class State { Inactive, Active, Background };
    enum class LifeCycleEvent {
        DidFinishLaunching,
        WillResignActive,
        DidEnterBackground,
        WillEnterForeground,
        DidBecomeActive,
        WillTerminate
    };
    // Tells the delegate (when it implements the method) and the observers.
    void deliver(LifeCycleEvent event);
    State state() const { return state_; }
    // Observers are not owned; remove them with the id.
    std::uint64_t addLifeCycleObserver(std::function<void(LifeCycleEvent)> observer);
    void removeLifeCycleObserver(std::uint64_t id);

    Orientation statusBarOrientation() const;

    // ---- for windows ----
    static std::uint64_t registerWindow(Window& window);
    static void unregisterWindow(Window& window);
    std::uint64_t windowBecameVisible(const std::shared_ptr<Window>& window);
    void windowBecameHidden(const std::shared_ptr<Window>& window);

private:
    std::shared_ptr<ApplicationDelegate> delegate_;
    std::weak_ptr<Window> keyWindow_;
    std::vector<std::shared_ptr<Window>> visible_; // keeps visible windows alive
    std::set<std::string> schemes_{"http", "https"};
    std::vector<std::string> opened_;
    std::function<bool(const std::string&)> opener_;
    State state_ = State::Inactive;
    std::vector<std::pair<std::uint64_t, std::function<void(LifeCycleEvent)>>> observers_;
    std::uint64_t nextObserver_ = 1;
};

} // namespace platform
