#include "platform/app/AppLauncher.h"

#include "platform/app/UrlOpenDelegate.h"
#include "platform/app/UrlSystem.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/web/webkit/WebKitEngine.h"
#include "platform/web/webkit/WebKitRuntime.h"

#include <glib-unix.h>
#include <glib.h>

#include <csignal>
#include <cstring>

namespace platform {

namespace {
struct LauncherState {
    std::map<std::string, AppLauncher::DelegateFactory> delegates;
    AppLauncher::SceneLoader sceneLoader;
};
LauncherState& state() {
    static LauncherState s;
    return s;
}

std::optional<std::string> infoText(const char* key) {
    auto info = Bundle::main()->info();
    if (!info)
        return std::nullopt;
    auto found = info->find(key);
    if (found == info->end() || !found->second.isText())
        return std::nullopt;
    return found->second.asText();
}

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

} // namespace

void AppLauncher::registerDelegateClass(const std::string& name, DelegateFactory factory) {
    state().delegates[name] = std::move(factory);
}

void AppLauncher::setMainSceneLoader(SceneLoader loader) {
    state().sceneLoader = std::move(loader);
}

bool AppLauncher::launch(const std::string& delegateClassName) {
    auto factory = state().delegates.find(delegateClassName);
    if (factory == state().delegates.end() || !factory->second) {
        log::write("application: no delegate class named " + delegateClassName);
        return false;
    }
    auto app = Application::shared();
    auto delegate = factory->second();
    app->setDelegate(delegate);
    app->setOpener([](const std::string& url) { return UrlSystem::shared()->open(url); });
    declareInstalledSchemes(*app);

    auto window = std::make_shared<Window>(Screen::main().bounds());
    auto sceneName = infoText(mainSceneKey);
    if (sceneName && state().sceneLoader) {
        if (auto root = state().sceneLoader(*sceneName))
            window->setRoot(root); // the window is hidden: the root's view is not loaded yet
        else
            log::write("application: the main scene " + *sceneName + " could not be loaded");
    }
    if (delegate)
        delegate->setWindow(window);

    app->deliver(Application::LifeCycleEvent::DidFinishLaunching);
    window->makeKeyAndVisible();
    becomeActive(*app);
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

void AppLauncher::terminate() {
    Application::shared()->deliver(Application::LifeCycleEvent::WillTerminate);
}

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

int AppLauncher::main(int argc, char** argv, const std::string& delegateClassName) {
    if (DataFolder::ensure())
        WebKitRuntime::setDataFolder(DataFolder::path());
    WebKitRuntime::serveFolder("main", Bundle::main()->path());
    WebKitEngine::install();
    Scheduler::main().attachToGLibMainLoop();
    if (!launch(delegateClassName))
        return 1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--open-url") == 0) {
            openURL(argv[++i], std::map<std::string, std::string>{});
        }
    }
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    auto quit = [](gpointer l) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_REMOVE;
    };
    g_unix_signal_add(SIGINT, quit, loop);
    g_unix_signal_add(SIGTERM, quit, loop);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    terminate();
    return 0;
}

} // namespace platform
