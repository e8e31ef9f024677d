#pragma once
// A bundle is a folder of resources with an information list ("Info.plist") at its top.
// The main bundle is named by the flag "--bundle DIR" or the environment variable GH_BUNDLE_DIR,
// else it is the folder "bundle" beside the executable. The main bundle and its information list
// are cached until ProcessScope::reset().

#include "platform/foundation/Value.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class Bundle {
public:
    static std::shared_ptr<Bundle> main();
    // The bundle at a folder; nothing when the path is not a folder.
    static std::shared_ptr<Bundle> atPath(const std::string& path);

    explicit Bundle(std::string path);

    const std::string& path() const { return path_; }

    // The path of the resource "name.type" (or "name" as given when type is empty) in the
    // bundle's top folder, or inside the given sub-folder; nothing when it does not exist.
    std::optional<std::string> pathForResource(const std::string& name, const std::string& type,
                                               const std::string& subfolder = {}) const;
    // The path of a resource whether or not it exists (for building folder paths).
    std::string resolve(const std::string& relative) const;

    // The information list's dictionary, read once; nothing when missing or unreadable.
    std::optional<platform::Dictionary> info() const;
    // "CFBundleIdentifier" of the information list.
    std::optional<std::string> identifier() const;

private:
    std::string path_;
    mutable std::mutex mutex_;
    mutable bool infoLoaded_ = false;
    mutable std::optional<platform::Dictionary> info_;
};

} // namespace platform
