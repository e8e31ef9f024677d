#pragma once
// What the file-reading fuzzers share: a silent log, and a scratch folder of this process for the
// files they hand to the readers (on /dev/shm when there is one, so that the stores' fsync costs
// nothing; else the temporary folder). The folder is removed when the fuzzer exits.

#include "platform/foundation/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzscratch {

inline void quietLog() {
    static const bool quiet = [] {
        platform::log::setSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
}

inline const std::string& folder() {
    // Never destroyed, so that the exit handler below can still read it.
    static const std::string& path = *new std::string([] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "";
        if (base.empty())
            base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
        std::string pattern = base + "/gh-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder(), ignored);
        });
        return pattern;
    }());
    return path;
}

// Writes the input as the file `name` of the scratch folder and gives its path.
inline std::string writeFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = folder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

} // namespace fuzzscratch
