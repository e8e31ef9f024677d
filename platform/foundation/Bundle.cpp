/*
 * Finds resource files under a folder and reads the folder's information list on demand. main()
 * builds one shared Bundle from the command line, the environment or the executable's place, and
 * keeps it until the reset hook drops it; callers that still hold the pointer keep the old object
 * alive. identifier() builds on info(), which fills its cache under the object's own mutex,
 * separate from the one that guards the main bundle.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/CommandLine.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/PropertyList.h"

#include <climits>
#include <unistd.h>

namespace platform {

namespace {

struct MainState {
    std::mutex mutex;
    std::shared_ptr<Bundle> main;
};

MainState& mainState() {
    // Allocated once and not deleted, so that it still exists while other static objects are
    // destroyed at exit.
    static auto* s = new MainState;
    return *s;
}

std::string executableFolder() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return ".";
    // readlink does not end the text with a zero, so the length it returned sets the end of the
    // path.
    std::string path(buffer, static_cast<std::size_t>(length));
    auto slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

std::string mainBundlePath() {
    if (auto flag = CommandLine::flag("bundle"))
        return *flag;
    if (auto variable = Environment::get("GH_BUNDLE_DIR"))
        return *variable;
    return FileSystem::join(executableFolder(), "bundle");
}

} // namespace

std::shared_ptr<Bundle> Bundle::main() {
    std::lock_guard lock(mainState().mutex);
    if (!mainState().main) {
        mainState().main = std::make_shared<Bundle>(mainBundlePath());
        if (!FileSystem::isFolder(mainState().main->path()))
            log::write("Bundle: the main bundle folder \"" + mainState().main->path() + "\" does not exist");
        // Registered only when a bundle is made, so the next main() after a reset makes a new one
        // and registers again. The hook takes the same non-recursive mutex, so it must not run
        // while main() holds it.
        ProcessScope::onReset([] {
            std::lock_guard lock(mainState().mutex);
            mainState().main.reset();
        });
    }
    return mainState().main;
}

std::shared_ptr<Bundle> Bundle::atPath(const std::string& path) {
    if (!FileSystem::isFolder(path))
        return nullptr;
    return std::make_shared<Bundle>(path);
}

Bundle::Bundle(std::string path) : path_(std::move(path)) {}

std::string Bundle::resolve(const std::string& relative) const {
    return FileSystem::join(path_, relative);
}

std::optional<std::string> Bundle::pathForResource(const std::string& name, const std::string& type,
                                                   const std::string& subfolder) const {
    if (name.empty())
        return std::nullopt;
    std::string file = name;
    // The type may come with or without its dot: "png" and ".png" both turn "icon" into
    // "icon.png".
    if (!type.empty())
        file += (type.front() == '.' ? "" : ".") + type;
    std::string path = FileSystem::join(subfolder.empty() ? path_ : resolve(subfolder), file);
    if (!FileSystem::exists(path))
        return std::nullopt;
    return path;
}

std::optional<platform::Dictionary> Bundle::info() const {
    std::lock_guard lock(mutex_);
    if (!infoLoaded_) {
        // Set before the read, so a missing or broken list is tried, and logged, once per object
        // and not at every call.
        infoLoaded_ = true;
        std::string error;
        const std::string infoPath = resolve("Info.plist");
        auto value = PropertyList::readFile(infoPath, &error);
        // A missing file stays silent; only one that exists but gives no dictionary is logged.
        if (value && value->isObject())
            info_ = value->asObject();
        else if (FileSystem::exists(infoPath))
            log::write("Bundle: the information list \"" + infoPath +
                       "\" is unreadable: " + (value ? std::string("not a dictionary") : error));
    }
    return info_;
}

std::optional<std::string> Bundle::identifier() const {
    auto dictionary = info();
    if (!dictionary)
        return std::nullopt;
    auto it = dictionary->find("CFBundleIdentifier");
    if (it == dictionary->end() || !it->second.isText() || it->second.asText().empty())
        return std::nullopt;
    return it->second.asText();
}

} // namespace platform
