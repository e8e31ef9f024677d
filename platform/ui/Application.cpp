/*
 * Keeps the process's one application object and, apart from it, a file-level list of windows, so
 * a window can register before any application exists. Windows enter the list through
 * registerWindow and take a fresh stamp when they become visible; windows() sorts the live ones by
 * level and stamp. Life-cycle events pass through deliver, which tells the delegate first, then
 * the observers. URLs are matched by lower-case scheme against the declared set before the opener
 * sees them.
 */
#include "platform/ui/Application.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessScope.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

// Windows by identity, alive or being built; they are listed through weak_from_this, so one that
// is being destroyed or not yet owned is left out.
struct Registry {
    // Raw pointers that windows() dereferences, so a window must be unregistered before its memory
    // goes.
    std::vector<std::pair<Window*, std::uint64_t>> windows;
    // Registration and becoming visible draw from this one counter, so their stamps can be
    // compared; a process reset does not restart it.
    std::uint64_t nextStamp = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::shared_ptr<Application>& instance() {
    static std::shared_ptr<Application> app;
    return app;
}

std::string schemeOf(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

} // namespace

// Makes the application on the first call and again on the first call after a reset, so a pointer
// kept across a reset refers to the old object.
std::shared_ptr<Application> Application::shared() {
    auto& app = instance();
    if (!app) {
        app = std::make_shared<Application>();
        ProcessScope::onReset([] {
            instance().reset();
            registry().windows.clear(); // windows of the old process that tests still hold are not listed
        });
    }
    return app;
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::pair<std::shared_ptr<Window>, std::uint64_t>> live;
    for (const auto& [window, stamp] : registry().windows)
        if (auto shared = std::static_pointer_cast<Window>(window->weak_from_this().lock()))
            live.emplace_back(shared, stamp);
    // Ascending order puts the front window last: levels 0, 0 and 1 with stamps 7, 3 and 2 come
    // out as stamps 3, 7, 2.
    std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
        if (a.first->windowLevel() != b.first->windowLevel())
            return a.first->windowLevel() < b.first->windowLevel();
        return a.second < b.second;
    });
    std::vector<std::shared_ptr<Window>> out;
    out.reserve(live.size());
    for (auto& [window, stamp] : live)
        out.push_back(window);
    return out;
}

std::uint64_t Application::registerWindow(Window& window) {
    Registry& r = registry();
    const std::uint64_t stamp = r.nextStamp++;
    r.windows.emplace_back(&window, stamp);
    return stamp;
}

void Application::unregisterWindow(Window& window) {
    auto& list = registry().windows;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.first == &window; }),
               list.end());
}

// The new stamp moves the window in front of the others of its level, even if it was visible
// already; visible_ still holds it once.
std::uint64_t Application::windowBecameVisible(const std::shared_ptr<Window>& window) {
    Registry& r = registry();
    const std::uint64_t stamp = r.nextStamp++;
    for (auto& entry : r.windows)
        if (entry.first == window.get())
            entry.second = stamp;
    if (std::find(visible_.begin(), visible_.end(), window) == visible_.end())
        visible_.push_back(window);
    return stamp;
}

// Ends the application's ownership only. The window stays in the registry, so windows() goes on
// listing it while someone else owns it.
void Application::windowBecameHidden(const std::shared_ptr<Window>& window) {
    visible_.erase(std::remove(visible_.begin(), visible_.end(), window), visible_.end());
}

// Lower-cased to match what schemeOf returns. Pass the scheme without its colon, since schemeOf
// cuts the colon off.
void Application::declareOpenableScheme(const std::string& scheme) {
    std::string lower = scheme;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    schemes_.insert(lower);
}

bool Application::canOpenURL(const std::string& url) const {
    const std::string scheme = schemeOf(url);
    return !scheme.empty() && schemes_.count(scheme) > 0;
}

void Application::openURL(const std::string& url, const std::function<void(bool)>& completion) {
    bool opened = false;
    if (canOpenURL(url)) {
        opened_.push_back(url);
        // Without an opener the URL counts as opened. It is recorded before the opener answers, so
        // openedURLs() also holds URLs the opener refused.
        opened = opener_ ? opener_(url) : true;
    } else {
        // The scheme only: a URL's query may carry a signed order or a token.
        const std::string scheme = schemeOf(url);
        log::write("application: no application opens " + (scheme.empty() ? "this URL" : scheme + ": URLs"));
    }
    if (completion)
        completion(opened);
}

void Application::deliver(LifeCycleEvent event) {
    // These copies keep the application and the delegate alive if a handler resets the process or
    // sets another delegate.
    auto keep = shared();
    auto d = delegate_;
    ApplicationDelegate* delegate = d.get();
    switch (event) {
    case LifeCycleEvent::DidFinishLaunching:
        callOptional(delegate, &ApplicationDelegate::didFinishLaunching, *this,
                     ApplicationDelegate::LaunchOptions{});
        break;
    case LifeCycleEvent::WillResignActive:
        // The state changes before the delegate is told, so handlers already read the new one;
        // launching and terminating leave it as it is.
        state_ = State::Inactive;
        callOptional(delegate, &ApplicationDelegate::willResignActive, *this);
        break;
    case LifeCycleEvent::DidEnterBackground:
        state_ = State::Background;
        callOptional(delegate, &ApplicationDelegate::didEnterBackground, *this);
        break;
    case LifeCycleEvent::WillEnterForeground:
        state_ = State::Inactive;
        callOptional(delegate, &ApplicationDelegate::willEnterForeground, *this);
        break;
    case LifeCycleEvent::DidBecomeActive:
        state_ = State::Active;
        callOptional(delegate, &ApplicationDelegate::didBecomeActive, *this);
        break;
    case LifeCycleEvent::WillTerminate:
        callOptional(delegate, &ApplicationDelegate::willTerminate, *this);
        break;
    }
    // A copy, because an observer may add or remove observers while it runs. One added by an
    // observer first hears the next event; one removed during the loop still hears this one.
    const auto observers = observers_;
    for (const auto& [id, observer] : observers)
        observer(event);
    if (event == LifeCycleEvent::DidBecomeActive)
        NotificationCenter::shared().post(kDidBecomeActiveNotification, keep);
}

std::uint64_t Application::addLifeCycleObserver(std::function<void(LifeCycleEvent)> observer) {
    const std::uint64_t id = nextObserver_++;
    observers_.emplace_back(id, std::move(observer));
    return id;
}

void Application::removeLifeCycleObserver(std::uint64_t id) {
    std::erase_if(observers_, [id](const auto& e) { return e.first == id; });
}

Orientation Application::statusBarOrientation() const {
    return Screen::main().orientation();
}

} // namespace platform
