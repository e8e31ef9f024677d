#pragma once
// Whole-file reads and crash-safe whole-file writes. A write goes to a temporary file in the same
// folder, is flushed to disk, renamed over the target and the folder is flushed, so a reader sees
// either the old file or the new one, never a mix.

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class AtomicFile {
public:
    enum class ReadStatus { Ok, Missing, Unreadable };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::vector<std::uint8_t> bytes;
        std::string error; // for Unreadable: what went wrong
    };

    // Files larger than this are refused as unreadable (a store is never that big).
    static constexpr std::size_t maxReadSize = 64 * 1024 * 1024;

    static ReadResult read(const std::string& path);
    // Writes the bytes with the given mode. On failure returns false, sets *error when given,
    // and leaves the old file as it was.
    static bool write(const std::string& path, const std::vector<std::uint8_t>& bytes, mode_t mode,
                      std::string* error = nullptr);

    // Removes the temporary files that interrupted writes of this target left in its folder
    // (".NAME.tmp-XXXXXX"; only regular files and links, never the target). Returns how many went.
    // A write of the same target in progress at that moment (another process) then fails cleanly.
    static std::size_t removeStaleTemporaries(const std::string& path);

    // For tests: make the next writes stop just before the rename, as a crash there would, leaving
    // the temporary file behind and the target untouched. Reset by ProcessScope::reset().
    static void simulateCrashBeforeRename(bool on);
};

} // namespace platform
