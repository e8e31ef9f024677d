/*
 * Writes the current screen as a PNG into the folder named by an environment variable. The
 * variable is read afresh on each call, and unset or empty both mean off.
 */
#include "platform/testkit/render/Gallery.h"

#include "platform/render/Snapshot.h"

#include <cstdlib>

namespace platform::testkit {

namespace {

std::string folder() {
    const char* value = std::getenv(Gallery::kFolderVariable);
    return value ? value : "";
}

} // namespace

bool Gallery::enabled() {
    return !folder().empty();
}

std::string Gallery::fileName(const std::string& name) {
    std::string out;
    for (const char c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || c == '.';
        out += keep ? c : '_';
    }
    // "../a" first becomes ".._a" and then "_.._a", giving "_.._a.png"; an empty name becomes
    // "_.png".
    if (out.empty() || out.front() == '.')
        out.insert(out.begin(), '_');
    return out + ".png";
}

bool Gallery::capture(const std::string& name) {
    const std::string dir = folder();
    if (dir.empty())
        return false;
    return Snapshot::writeScreen(dir + "/" + fileName(name), kScale);
}

} // namespace platform::testkit
