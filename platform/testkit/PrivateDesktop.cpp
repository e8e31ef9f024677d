/*
 * Builds separate data and config folders and points programs at them, so that scheme registration
 * and handler lookups stay within one test. The constructor overrides the data folder for this
 * process, while programEnvironment() passes both folders to the programs that registerProgram()
 * and handlerOf() start.
 */
#include "platform/testkit/PrivateDesktop.h"

#include "platform/foundation/Environment.h"

#include <filesystem>

namespace platform::testkit {

PrivateDesktop::PrivateDesktop() {
    data_ = folder_.path() + "/data";
    config_ = folder_.path() + "/config";
    std::filesystem::create_directories(data_ + "/applications");
    std::filesystem::create_directories(config_);
    Environment::override("XDG_DATA_HOME", data_);
}

PrivateDesktop::~PrivateDesktop() {
    // Runs before the members go, so the override is lifted while the folder it names still
    // exists.
    Environment::clearOverride("XDG_DATA_HOME");
}

// XDG_CONFIG_DIRS repeats the private config folder to keep system-wide defaults out of the
// lookup; XDG_DATA_DIRS still names /usr/share.
RunningProgram::Environment PrivateDesktop::programEnvironment() const {
    return {{"XDG_DATA_HOME", data_},
            {"XDG_CONFIG_HOME", config_},
            {"XDG_DATA_DIRS", "/usr/share"},
            {"XDG_CONFIG_DIRS", config_},
            {"BROWSER", "false"},
            {"XDG_CURRENT_DESKTOP", std::nullopt},
            {"DESKTOP_SESSION", std::nullopt},
            {"KDE_FULL_SESSION", std::nullopt},
            {"GNOME_DESKTOP_SESSION_ID", std::nullopt},
            {"GH_BUNDLE_DIR", std::nullopt},
            {"GH_DATA_DIR", std::nullopt},
            {"GH_SETTINGS", std::nullopt}};
}

bool PrivateDesktop::registerProgram(const std::string& program,
                                     const std::vector<std::string>& arguments) const {
    std::vector<std::string> command{program, "--register-schemes"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    RunningProgram run(command, programEnvironment());
    return run.waitForExit() == 0;
}

std::string PrivateDesktop::handlerOf(const std::string& scheme) const {
    RunningProgram query({"xdg-mime", "query", "default", "x-scheme-handler/" + scheme},
                         programEnvironment());
    // The status is not used: output is drained before the exit is recorded, so the answer is in
    // lines() by now.
    query.waitForExit();
    return query.lines().empty() ? std::string() : query.lines().front();
}

} // namespace platform::testkit
