#pragma once
// The pieces of a throw-away game application the SDK and the channel adapter run in: the
// repository's SDK resource bundle and the lists they read in the main bundle, the game's key
// window, and the SDK's sign-in screen found among the windows.

#include "tests/stage/RepositoryPath.h"

#include "platform/foundation/Value.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sdk/account/PVAlterLoginVC.h"

#include <filesystem>
#include <memory>
#include <string>

namespace stage {

// The repository's SDK resource bundle, copied into the application's main bundle.
inline void copySdkBundle(const platform::testkit::TempAppEnvironment& env) {
    std::filesystem::copy(repositoryPath("bundle/ZIDEZ.bundle"),
                          std::filesystem::path(env.bundlePath()) / "ZIDEZ.bundle",
                          std::filesystem::copy_options::recursive);
}

// PV.plist as the SDK reads it: game 778, app "app-9", channel "chan-1".
inline void writeSdkPlist(platform::testkit::TempAppEnvironment& env) {
    env.writeBundlePlist("PV.plist", platform::Dictionary{{"PORVEL_GAMEID", "778"},
                                                          {"PORVEL_APPID", "app-9"},
                                                          {"PORVEL_AGENT", "chan-1"},
                                                          {"PORVEL_APPKEY", "key"}});
}

// What the channel adapter reads besides: TBJHPLIST (game 778) and an information list with the
// game's bundle identifier.
inline void writeChannelPlists(platform::testkit::TempAppEnvironment& env, const std::string& package) {
    env.writeBundlePlist("TBJHPLIST.plist", platform::Dictionary{{"game_id", "778"}});
    env.writeBundlePlist("Info.plist", platform::Dictionary{{"CFBundleIdentifier", package}});
}

// The game's full-screen window with `root` as its root screen, key and shown, and the window of
// the application's delegate.
inline std::shared_ptr<platform::Window>
showGameWindow(const std::shared_ptr<platform::ViewController>& root) {
    auto window = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
    platform::ViewController::setRootViewController(*window, root);
    window->makeKeyAndVisible();
    auto appDelegate = std::make_shared<platform::ApplicationDelegate>();
    appDelegate->setWindow(window);
    platform::Application::shared()->setDelegate(appDelegate);
    return window;
}

// The SDK's sign-in screen when it is the top of the window's root navigation.
inline std::shared_ptr<PVAlterLoginVC> signInScreenOf(const platform::Window& window) {
    auto nav = std::dynamic_pointer_cast<platform::NavigationController>(
        platform::ViewController::rootViewController(window));
    return nav ? std::dynamic_pointer_cast<PVAlterLoginVC>(nav->topViewController()) : nullptr;
}

// The sign-in screen of the shown alert-level window, else nothing.
inline std::shared_ptr<PVAlterLoginVC> shownSignInScreen(const platform::testkit::UiDriver& ui) {
    for (const auto& window : ui.windows())
        if (window->windowLevel() == platform::Window::kLevelAlert && window->isVisible())
            if (auto screen = signInScreenOf(*window))
                return screen;
    return nullptr;
}

} // namespace stage
