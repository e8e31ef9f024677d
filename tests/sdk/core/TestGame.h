#pragma once
// The game that the SDK's screen and request tests run in: its settings (the SDK server at
// "http://sdk.test/"), its PV.plist (game 778, app "app-9", channel "chan-1", key "key") and the
// repository's SDK resource bundle, written into a throw-away application's main bundle.

#include "platform/foundation/Value.h"
#include "platform/testkit/TempAppEnvironment.h"

#include <filesystem>

namespace testgame {

inline const char* const kServerBaseUrl = "http://sdk.test/";

// The repository's SDK resource bundle. A build folder inside the source tree makes __FILE__
// relative to the build folder, which is above the test's working folder.
inline std::filesystem::path repositoryBundle() {
    const std::filesystem::path relative =
        std::filesystem::path(__FILE__).parent_path() / "../../../bundle/ZIDEZ.bundle";
    if (relative.is_absolute())
        return relative;
    for (auto dir = std::filesystem::current_path();; dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / relative))
            return dir / relative;
        if (dir == dir.parent_path())
            return relative;
    }
}

// Copies the repository's SDK resource bundle into the application's main bundle.
inline void copySdkBundle(const platform::testkit::TempAppEnvironment& env) {
    std::filesystem::copy(repositoryBundle(), std::filesystem::path(env.bundlePath()) / "ZIDEZ.bundle",
                          std::filesystem::copy_options::recursive);
}

// Writes the game's settings (with `moreSettings` besides the server's address) and its PV.plist.
inline void writeGameFiles(platform::testkit::TempAppEnvironment& env,
                           const platform::Dictionary& moreSettings = {}) {
    platform::Dictionary settings = moreSettings;
    settings["SdkServerBaseURL"] = kServerBaseUrl;
    env.writeSettings(settings);
    env.writeBundlePlist("PV.plist", platform::Dictionary{{"PORVEL_GAMEID", "778"},
                                                          {"PORVEL_APPID", "app-9"},
                                                          {"PORVEL_AGENT", "chan-1"},
                                                          {"PORVEL_APPKEY", "key"}});
}

} // namespace testgame
