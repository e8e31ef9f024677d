/*
 * Turns a scene name into a JSON object by checking in turn the name, the file, its size and its
 * top value; the first check that fails sets error and ends the read.
 */
#include "platform/scene/SceneFile.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"

#include <fstream>
#include <sstream>

namespace platform {

std::optional<Value> SceneFile::read(const std::string& bundlePath, const std::string& name,
                                     const char* suffix, std::string& error) {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos) {
        error = "the scene file name \"" + name + "\" is not a plain name";
        return std::nullopt;
    }
    const std::string path = FileSystem::join(bundlePath, name + suffix);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "no scene file " + path;
        return std::nullopt;
    }
    std::string text;
    // One byte above the limit is asked for, so an oversized file shows without being read whole:
    // 4194304 bytes pass, while a longer file fills the extra byte and is refused.
    text.resize(kMaxBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A shorter file ends the read early, and gcount tells how much arrived.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes) {
        error = "the scene file " + path + " is larger than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    Error jsonError;
    auto value = json::read(text, &jsonError);
    if (!value || !value->isObject()) {
        error = "the scene file " + path + " is not a JSON object" +
                (value ? std::string() : ": " + jsonError.description());
        return std::nullopt;
    }
    return value;
}

} // namespace platform
