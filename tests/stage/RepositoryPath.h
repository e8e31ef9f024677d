#pragma once
// A file or folder of this repository, found from a test program.

#include <filesystem>

namespace stage {

// `relative` is a path from the repository's root, e.g. "bundle/ZIDEZ.bundle". With the build
// folder inside the source tree __FILE__ is relative to the build folder (the tests' working
// folder), so the path is looked for from the working folder up, then from the program's folder.
inline std::filesystem::path repositoryPath(const std::filesystem::path& relative) {
    const auto fromHere = std::filesystem::path(__FILE__).parent_path() / "../.." / relative;
    if (fromHere.is_absolute())
        return fromHere;
    for (auto dir = std::filesystem::current_path();; dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / fromHere))
            return dir / fromHere;
        if (dir == dir.parent_path())
            break;
    }
    const auto program = std::filesystem::read_symlink("/proc/self/exe");
    return program.parent_path().parent_path() / fromHere;
}

} // namespace stage
