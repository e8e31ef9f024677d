/*
 * Answers path questions through stat and lists folder trees through opendir and readdir.
 * deepListing() checks the top folder, then listInto() walks down recursively, reading one folder
 * at a time with namesIn() and appending to one shared output list. A top folder that fails the
 * check gives no result, while a failure further down is logged and the walk goes on.
 */
#include "platform/foundation/FileSystem.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace platform {

namespace {

// The names in one folder in byte order, or nothing when the folder cannot be read.
std::optional<std::vector<std::string>> namesIn(const std::string& folder, std::string* error) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        *error = std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::string> names;
    // readdir returns null both at the end and on failure, so errno is cleared before each call to
    // tell the two apart.
    errno = 0;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
        errno = 0;
    }
    // Saved before closedir, which may change errno.
    const int readError = errno;
    closedir(dir);
    if (readError != 0) {
        *error = std::strerror(readError);
        return std::nullopt;
    }
    std::sort(names.begin(), names.end()); // std::string compares bytes as unsigned char
    return names;
}

bool isRealFolder(const std::string& path) {
    struct stat info {};
    // lstat looks at the link itself, so a link to a folder is not entered and cannot lead the
    // walk into a loop.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void listInto(const std::string& folder, const std::string& prefix, std::vector<std::string>& out) {
    std::string error;
    auto names = namesIn(folder, &error);
    if (!names) {
        log::write("FileSystem: cannot list the folder \"" + folder + "\": " + error);
        return;
    }
    for (const auto& name : *names) {
        // With folder "/r/a" and prefix "a", the name "b.png" is recorded as "a/b.png", while the
        // path used for disk access is "/r/a/b.png".
        std::string relative = prefix;
        if (!relative.empty())
            relative += '/';
        relative += name;
        std::string full = FileSystem::join(folder, name);
        out.push_back(relative);
        if (isRealFolder(full))
            listInto(full, relative, out);
    }
}

} // namespace

bool FileSystem::exists(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link whose target is gone counts as not existing.
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

bool FileSystem::isFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileSystem::isFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::vector<std::string>> FileSystem::deepListing(const std::string& folder) {
    if (!isFolder(folder))
        return std::nullopt;
    std::string error;
    // A trial read: listInto() only logs a failure, so without this an unreadable top folder would
    // look like an empty one.
    if (!namesIn(folder, &error))
        return std::nullopt;
    std::vector<std::string> out;
    listInto(folder, "", out);
    return out;
}

std::string FileSystem::join(const std::string& folder, const std::string& relative) {
    if (folder.empty())
        return relative;
    if (relative.empty())
        return folder;
    if (folder.back() == '/')
        return folder + relative;
    return folder + "/" + relative;
}

std::string FileSystem::folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // For "/a" the cut below would leave an empty text.
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace platform
