/*
 * Starts the application and passes desktop events on to its delegate. The main function sorts the
 * arguments, then registers the URL schemes, hands its URLs to an instance that is already
 * running, or becomes that instance and runs the GLib loop around launch and terminate. Settings
 * come from the main bundle's information list, where a missing or wrongly typed entry counts as
 * absent. Delegate factories and the scene loader sit in one static state and must be set before
 * launch reads them. Window changes count only after a launch has finished, and
 * ProcessScope::reset ends that period.
 */
#include "platform/app/AppLauncher.h"

#include "platform/app/InstanceChannel.h"
#include "platform/app/SchemeRegistration.h"
#include "platform/app/UrlOpenDelegate.h"
#include "platform/app/UrlSystem.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/CommandLine.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Scheduler.h"
#include "platform/scene/Storyboard.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/webkit/WebKitEngine.h"
#include "platform/web/webkit/WebKitRuntime.h"

#include <glib-unix.h>
#include <glib.h>

#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace platform {

namespace {
// Nothing in this code clears these registrations, so they outlast ProcessScope::reset and a
// second launch finds them again. The function-local static in state() is built on first use, so a
// registration made from another static initializer works too.
struct LauncherState {
    std::map<std::string, AppLauncher::DelegateFactory> delegates;
    AppLauncher::SceneLoader sceneLoader;
};
LauncherState& state() {
    static LauncherState s;
    return s;
}

// Gives nothing in three cases alike: no information list, no such key, or a value that is not
// text.
std::optional<std::string> infoText(const char* key) {
    auto info = Bundle::main()->info();
    if (!info)
        return std::nullopt;
    auto found = info->find(key);
    if (found == info->end() || !found->second.isText())
        return std::nullopt;
    return found->second.asText();
}

// The handler question is asked here, during launch, once for each listed scheme. A handler
// installed on the desktop afterwards is not noticed until another launch.
void declareInstalledSchemes(Application& app) {
    auto info = Bundle::main()->info();
    if (!info)
        return;
    auto found = info->find(AppLauncher::queriedSchemesKey);
    if (found == info->end() || !found->second.isArray())
        return;
    for (const auto& scheme : found->second.asArray()) {
        if (scheme.isText() && UrlSystem::shared()->hasHandler(scheme.asText()))
            app.declareOpenableScheme(scheme.asText());
    }
}

// The application object posts the did-become-active notification itself.
void becomeActive(Application& app) {
    app.deliver(Application::LifeCycleEvent::DidBecomeActive);
}

// The main storyboard's initial controller becomes the window's root.
bool loadMainStoryboard(Window& window, const std::string& name) {
    // False covers both a file that does not load and a storyboard without an initial controller;
    // in either case the window's root is left untouched.
    auto storyboard = Storyboard::load(name, Bundle::main()->path());
    if (!storyboard)
        return false;
    auto controller = storyboard->instantiateInitialViewController();
    if (!controller)
        return false;
    ViewController::setRootViewController(window, controller);
    return true;
}

std::string programPath(const char* argv0) {
    char buffer[PATH_MAX];
    // The link gives the program's absolute path even when argv[0] is a bare name found on PATH,
    // which matters for a command the desktop will run later. readlink adds no terminating zero,
    // so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length > 0)
        return std::string(buffer, static_cast<std::size_t>(length));
    return argv0 ? argv0 : "";
}

// Becomes true at the end of a successful launch. While it is false, followWindow drops what the
// window reports.
bool launched = false;

} // namespace

// A second registration under the same name replaces the first. An empty factory can be stored,
// but launch treats it like an unknown name.
void AppLauncher::registerDelegateClass(const std::string& name, DelegateFactory factory) {
    state().delegates[name] = std::move(factory);
}

void AppLauncher::setMainSceneLoader(SceneLoader loader) {
    state().sceneLoader = std::move(loader);
}

// Only a missing delegate class makes this fail, and that is checked before the application object
// is touched. A main scene that does not load is logged, and the launch goes on with a window that
// has no root.
bool AppLauncher::launch(const std::string& delegateClassName) {
    auto factory = state().delegates.find(delegateClassName);
    if (factory == state().delegates.end() || !factory->second) {
        log::write("application: no delegate class named " + delegateClassName);
        return false;
    }
    auto app = Application::shared();
    auto delegate = factory->second();
    app->setDelegate(delegate);
    // UrlSystem::shared() is looked up at each call instead of being captured once at launch.
    app->setOpener([](const std::string& url) { return UrlSystem::shared()->open(url); });
    declareInstalledSchemes(*app);

    auto window = std::make_shared<Window>(Screen::main().bounds());
    // The window is hidden: the root's view is not loaded yet.
    if (auto sceneName = infoText(mainSceneKey)) {
        bool loaded = false;
        // A custom loader takes the storyboard's place entirely: when it returns null, the
        // storyboard is not tried as a second choice.
        if (state().sceneLoader) {
            auto root = state().sceneLoader(*sceneName);
            if (root)
                window->setRoot(root);
            loaded = root != nullptr;
        } else {
            loaded = loadMainStoryboard(*window, *sceneName);
        }
        if (!loaded)
            log::write("application: the main scene " + *sceneName + " could not be loaded");
    }
    // A factory may return null, so the pointer is tested. The window is set before the launch
    // event so that the delegate's handler for that event already finds it.
    if (delegate)
        delegate->setWindow(window);

    app->deliver(Application::LifeCycleEvent::DidFinishLaunching);
    window->makeKeyAndVisible();
    becomeActive(*app);
    // Set only after the launch events have gone out, so a window change reported while they are
    // being delivered cannot mix further life-cycle events into the sequence.
    launched = true;
    ProcessScope::onReset([] { launched = false; });
    return true;
}

void AppLauncher::enterBackground() {
    auto app = Application::shared();
    if (app->state() == Application::State::Background)
        return;
    app->deliver(Application::LifeCycleEvent::WillResignActive);
    app->deliver(Application::LifeCycleEvent::DidEnterBackground);
}

void AppLauncher::returnToForeground() {
    auto app = Application::shared();
    if (app->state() != Application::State::Background)
        return;
    app->deliver(Application::LifeCycleEvent::WillEnterForeground);
    becomeActive(*app);
}

// Iconified wins over focused. The state is read again before each step, because the events before
// it may have changed it. From Active, (true, true) sends WillResignActive and then
// DidEnterBackground; from Background, (true, false) sends WillEnterForeground and then
// DidBecomeActive, while (false, false) stops after WillEnterForeground. Repeating the same report
// sends nothing once the state matches.
void AppLauncher::followWindow(bool focused, bool iconified) {
    if (!launched)
        return;
    auto app = Application::shared();
    using State = Application::State;
    using Event = Application::LifeCycleEvent;
    const State wanted = iconified ? State::Background : focused ? State::Active : State::Inactive;
    if (app->state() == State::Active && wanted != State::Active)
        app->deliver(Event::WillResignActive);
    if (wanted == State::Background && app->state() != State::Background)
        app->deliver(Event::DidEnterBackground);
    if (wanted != State::Background && app->state() == State::Background)
        app->deliver(Event::WillEnterForeground);
    if (wanted == State::Active && app->state() != State::Active)
        becomeActive(*app);
}

void AppLauncher::terminate() {
    Application::shared()->deliver(Application::LifeCycleEvent::WillTerminate);
}

// This form belongs to UrlOpenDelegate, not to ApplicationDelegate, so a cast finds out whether
// the delegate has that interface at all.
bool AppLauncher::handleOpenURL(const std::string& url) {
    auto app = Application::shared();
    auto delegate = std::dynamic_pointer_cast<UrlOpenDelegate>(app->delegate());
    return callOptional(delegate.get(), &UrlOpenDelegate::handleOpenURL, *app, url).value_or(false);
}

bool AppLauncher::openURL(const std::string& url, const std::string& sourceApplication,
                          const std::string& annotation) {
    auto app = Application::shared();
    auto delegate = std::dynamic_pointer_cast<UrlOpenDelegate>(app->delegate());
    return callOptional(delegate.get(), &UrlOpenDelegate::openURLFromSource, *app, url, sourceApplication,
                        annotation)
        .value_or(false);
}

bool AppLauncher::openURL(const std::string& url, const std::map<std::string, std::string>& options) {
    auto app = Application::shared();
    auto delegate = app->delegate();
    return callOptional(delegate.get(), &ApplicationDelegate::openURL, *app, url, options).value_or(false);
}

// An answer of false still counts as an answer: a delegate that implements the options form and
// declines the URL is not asked again through the older forms. The later forms are tried only
// while callOptional gives no value, and the forms that need them get an empty options map, source
// and annotation.
bool AppLauncher::deliverURL(const std::string& url) {
    auto app = Application::shared();
    auto delegate = app->delegate();
    if (auto answer = callOptional(delegate.get(), &ApplicationDelegate::openURL, *app, url,
                                   std::map<std::string, std::string>{}))
        return *answer;
    auto older = std::dynamic_pointer_cast<UrlOpenDelegate>(delegate);
    if (auto answer = callOptional(older.get(), &UrlOpenDelegate::openURLFromSource, *app, url, std::string(),
                                   std::string()))
        return *answer;
    if (auto answer = callOptional(older.get(), &UrlOpenDelegate::handleOpenURL, *app, url))
        return *answer;
    log::write("application: the delegate takes no URLs");
    return false;
}

// Flattens the list of types into one list, keeping order and duplicates. Types listing "a", "b"
// and then "c" give a, b, c. An entry of the wrong kind is skipped without losing its neighbours.
std::vector<std::string> AppLauncher::urlSchemes() {
    std::vector<std::string> schemes;
    auto info = Bundle::main()->info();
    if (!info)
        return schemes;
    auto types = info->find(urlTypesKey);
    if (types == info->end() || !types->second.isArray())
        return schemes;
    for (const auto& type : types->second.asArray()) {
        if (!type.isObject())
            continue;
        auto list = type.asObject().find(urlSchemesKey);
        if (list == type.asObject().end() || !list->second.isArray())
            continue;
        for (const auto& scheme : list->second.asArray())
            if (scheme.isText())
                schemes.push_back(scheme.asText());
    }
    return schemes;
}

// "--open-url" has to stay last, because main takes the argument after it as the URL. With the
// program /opt/host and the arguments --data-dir /data, the command is /opt/host --data-dir /data
// --open-url. The identifier also serves as the display name when the bundle has none.
bool AppLauncher::registerSchemes(const std::string& program, const std::vector<std::string>& arguments) {
    SchemeHandler handler;
    auto identifier = Bundle::main()->identifier();
    handler.desktopId = identifier.value_or("gamehost");
    handler.name = infoText("CFBundleName").value_or(handler.desktopId);
    handler.command.push_back(program);
    handler.command.insert(handler.command.end(), arguments.begin(), arguments.end());
    handler.command.emplace_back("--open-url");
    handler.schemes = urlSchemes();
    std::string error;
    if (!SchemeRegistration::install(handler, &error)) {
        log::write("application: the URL schemes could not be registered: " + error);
        return false;
    }
    log::write("application: registered " + SchemeRegistration::entryPath(handler.desktopId));
    return true;
}

int AppLauncher::main(int argc, char** argv, const std::string& delegateClassName) {
    CommandLine::set(argc, argv);
    std::vector<std::string> urls;
    std::vector<std::string> kept; // the arguments a registered handler starts with
    bool registering = false;
    // The loop only gathers URLs and the arguments worth keeping for a registration; the folder
    // options are not applied here.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--open-url" && i + 1 < argc)
            urls.emplace_back(argv[++i]);
        else if (argument.rfind("--open-url=", 0) == 0)
            urls.push_back(argument.substr(std::strlen("--open-url=")));
        else if (argument == "--register-schemes")
            registering = true;
        else if ((argument == "--bundle" || argument == "--data-dir" || argument == "--settings") &&
                 i + 1 < argc)
            kept.insert(kept.end(), {argument, std::filesystem::absolute(argv[++i]).string()});
        else
            kept.push_back(argument);
    }
    // Comes before the instance claim, so registering works while another instance is running and
    // does not disturb it.
    if (registering)
        return registerSchemes(programPath(argc > 0 ? argv[0] : nullptr), kept) ? 0 : 1;

    InstanceChannel channel(DataFolder::path());
    switch (channel.claim()) {
    case InstanceChannel::Role::Second: {
        if (urls.empty()) {
            log::write("application: already running on " + DataFolder::path() + "; nothing to hand over");
            return 0;
        }
        int status = 0;
        // A URL that fails does not stop the ones after it; one failure is enough to make the exit
        // status 1.
        for (const auto& url : urls) {
            std::string error;
            if (!InstanceChannel::handOver(DataFolder::path(), url, &error)) {
                log::write("application: " + error);
                status = 1;
            }
        }
        return status;
    }
    case InstanceChannel::Role::Unavailable:
        log::write("application: running without an instance socket; later starts cannot hand over URLs");
        break;
    case InstanceChannel::Role::First:
        break;
    }

    // The web runtime and the scheduler are set up before launch, which can already load the
    // root's view. If the data folder cannot be made, the runtime simply is not given one and the
    // start continues.
    if (DataFolder::ensure())
        WebKitRuntime::setDataFolder(DataFolder::path());
    WebKitRuntime::serveFolder("main", Bundle::main()->path());
    WebKitEngine::install();
    Scheduler::main().attachToGLibMainLoop();
    if (!launch(delegateClassName))
        return 1;
    // This start's own URLs go first. Later starts that connect in the meantime wait in the
    // listening socket's queue until the channel is attached below.
    for (const auto& url : urls)
        deliverURL(url);
    channel.setReceiver([](const std::string& url) { deliverURL(url); });
    channel.attachToMainLoop();
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // GLib calls this from the main loop and not inside the signal handler, so it may use ordinary
    // functions such as g_main_loop_quit.
    auto quit = [](gpointer l) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_REMOVE;
    };
    g_unix_signal_add(SIGINT, quit, loop);
    g_unix_signal_add(SIGTERM, quit, loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    // The delegate must hear of the end before the reset below drops the singletons.
    terminate();
    // The singletons go now, in the order a new process drops them, not in whatever order the
    // static destructors would run (the application's windows outlived the window list there).
    ProcessScope::reset();
    return 0;
}

} // namespace platform
