#pragma once
// Reading one scene file: "<name>.storyboard.json" or "<name>.nib.json" in a bundle folder, at
// most kMaxBytes, JSON with an object at the top.

#include "platform/foundation/Value.h"

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

class SceneFile {
public:
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
    static constexpr const char* kStoryboardSuffix = ".storyboard.json";
    static constexpr const char* kNibSuffix = ".nib.json";

    // Nothing, with `error` set, when the file is missing, too large or not a JSON object. Names
    // with a path separator or ".." are refused.
    static std::optional<Value> read(const std::string& bundlePath, const std::string& name,
                                     const char* suffix, std::string& error);
};

} // namespace platform
