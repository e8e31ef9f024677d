/*
 * Chooses the folder for the application's files once, caches it in state(), and creates it only
 * when ensure() is called. path() runs choosePath() with its mutex held, and that may reach
 * Bundle::main() and the command line, which take their own locks; code running under those locks
 * must therefore not call path().
 */
#include "platform/foundation/DataFolder.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/CommandLine.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessScope.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct State {
    std::mutex mutex;
    std::optional<std::string> path;
};

State& state() {
    static auto* s = new State;
    return *s;
}

std::string programName() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return "gamehost";
    std::string path(buffer, static_cast<std::size_t>(length));
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is kept.
    return path.substr(path.rfind('/') + 1);
}

std::string appName() {
    auto identifier = Bundle::main()->identifier();
    // The identifier becomes one folder name: it must not climb out of the data root.
    if (identifier && identifier->find('/') == std::string::npos && *identifier != "." && *identifier != "..")
        return *identifier;
    return programName();
}

std::string choosePath() {
    if (auto flag = CommandLine::flag("data-dir"))
        return *flag;
    if (auto variable = Environment::get("GH_DATA_DIR"))
        return *variable;
    // A relative XDG_DATA_HOME is passed over, as it would make the folder depend on the working
    // directory.
    if (auto xdg = Environment::get("XDG_DATA_HOME"); xdg && xdg->front() == '/')
        return FileSystem::join(*xdg, appName());
    std::string home = Environment::get("HOME").value_or("/tmp");
    return FileSystem::join(FileSystem::join(home, ".local/share"), appName());
}

// Works from the top down by recursion: for "/a/b/c" it first makes sure of "/a", then "/a/b",
// both with mode 0755, and gives lastMode to "/a/b/c" alone. The test slash > 0 ends the recursion
// below the root.
bool makeFolders(const std::string& path, mode_t lastMode) {
    if (FileSystem::isFolder(path))
        return true;
    auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash), 0755))
        return false;
    // EEXIST counts as success when a folder is there, since another process may have made it
    // after the check above.
    return mkdir(path.c_str(), lastMode) == 0 || (errno == EEXIST && FileSystem::isFolder(path));
}

} // namespace

std::string DataFolder::path() {
    std::lock_guard lock(state().mutex);
    if (!state().path) {
        state().path = choosePath();
        // Registered with each new choice, so the flags and variables are looked at again after a
        // reset.
        ProcessScope::onReset([] {
            std::lock_guard lock(state().mutex);
            state().path.reset();
        });
    }
    return *state().path;
}

std::string DataFolder::file(const std::string& name) {
    return FileSystem::join(path(), name);
}

bool DataFolder::ensure() {
    return ensure(path());
}

bool DataFolder::ensure(const std::string& folder) {
    if (FileSystem::isFolder(folder))
        return true;
    if (!makeFolders(folder, 0700)) {
        log::write("DataFolder: cannot create \"" + folder + "\": " + std::strerror(errno));
        return false;
    }
    chmod(folder.c_str(), 0700); // mkdir's mode is narrowed by the umask, never widened
    return true;
}

} // namespace platform
