#pragma once
// Questions about files and folders. Paths are raw byte texts: spaces, line feeds and bytes that
// are not UTF-8 are kept as they are.

#include <optional>
#include <string>
#include <vector>

namespace platform {

class FileSystem {
public:
    // Something (file, folder, or a link to one) exists at the path.
    static bool exists(const std::string& path);
    static bool isFolder(const std::string& path);
    static bool isFile(const std::string& path);

    // Every entry under the folder, nested ones as paths relative to it ("a", "a/b.png", "c"):
    // pre-order, entries of one folder in byte order of their names, folders listed before their
    // contents. Links are listed but not followed. A sub-folder that cannot be read is listed
    // without its contents (and logged). Nothing when the path is not a readable folder.
    static std::optional<std::vector<std::string>> deepListing(const std::string& folder);

    // Joins a folder and a relative path with one "/".
    static std::string join(const std::string& folder, const std::string& relative);
    // The folder part of a path: "." for a bare name, "/" for a file at the root.
    static std::string folderOf(const std::string& path);
};

} // namespace platform
