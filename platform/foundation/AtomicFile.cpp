/*
 * Reads whole files under a size limit and replaces files by way of a temporary neighbour. The
 * write path fixes the order of steps: create, set the mode, fill, flush, close, rename, flush the
 * folder. The temporary name is built by one helper that the stale file cleanup also uses, so both
 * must keep the same prefix and suffix length. A process-wide switch can stop writes just before
 * the rename.
 */
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileSystem.h"

#include "platform/foundation/ProcessScope.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<bool> crashBeforeRename{false};
// Remembers that the reset hook is registered, so repeated switching on adds it only once.
std::atomic<bool> crashHooked{false};

std::string nameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A single write may accept fewer bytes than asked, so this loops until all are taken and retries
// when a signal interrupts. An empty buffer succeeds at once.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The name pattern of write()'s temporary files is the prefix followed by six characters.
std::string temporaryPrefix(const std::string& path) {
    std::string prefix = ".";
    prefix += nameOf(path);
    prefix += ".tmp-";
    return prefix;
}
constexpr std::size_t temporarySuffixLength = 6;

// Reads errno, so it must run before any cleanup call that could overwrite it; the callers close
// and unlink afterwards.
bool fail(std::string* error, const std::string& what) {
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

} // namespace

AtomicFile::ReadResult AtomicFile::read(const std::string& path) {
    ReadResult result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a path that does not exist counts as missing. Other failures, such as denied
        // permission, are unreadable, so a caller can tell an absent file from one it cannot open.
        result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
        result.error = std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::size_t>(info.st_size) > maxReadSize) {
        result.status = ReadStatus::Unreadable;
        result.error = S_ISREG(info.st_mode) ? "too large" : "not a regular file";
        ::close(fd);
        return result;
    }
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    // Reads to the end of the file instead of trusting the size from fstat, because the file may
    // grow or shrink meanwhile.
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.status = ReadStatus::Unreadable;
            result.error = std::strerror(errno);
            result.bytes.clear();
            break;
        }
        if (got == 0) {
            result.status = ReadStatus::Ok;
            break;
        }
        // Checked before the append, so the buffer never exceeds the limit even if the file grew
        // after the first check.
        if (result.bytes.size() + static_cast<std::size_t>(got) > maxReadSize) {
            result.status = ReadStatus::Unreadable;
            result.error = "too large";
            result.bytes.clear();
            break;
        }
        result.bytes.insert(result.bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return result;
}

bool AtomicFile::write(const std::string& path, const std::vector<std::uint8_t>& bytes, mode_t mode,
                       std::string* error) {
    const std::string folder = FileSystem::folderOf(path);
    // For "/d/store" this gives "/d/.store.tmp-XXXXXX", and mkostemp replaces the six X characters
    // in place. Staying in the target's folder keeps both names on one file system, which rename
    // requires.
    std::string temporary = folder + "/" + temporaryPrefix(path) + std::string(temporarySuffixLength, 'X');
    // mkstemp creates the file with mode 0600, so a secret is never readable by others, not even
    // for a moment before the final mode is set.
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(error, "cannot create a temporary file in \"" + folder + "\"");
    // The flush must come before the rename; otherwise a power loss could leave the new name
    // pointing at incomplete data.
    if (fchmod(fd, mode) != 0 || !writeAll(fd, bytes.data(), bytes.size()) || fsync(fd) != 0) {
        fail(error, "cannot write \"" + temporary + "\"");
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    // Some file systems report a delayed write error only at close, so this result also decides
    // whether the target may be replaced. The descriptor is not closed again on failure.
    if (::close(fd) != 0) {
        fail(error, "cannot write \"" + temporary + "\"");
        ::unlink(temporary.c_str());
        return false;
    }
    if (crashBeforeRename) {
        if (error)
            *error = "stopped before the rename (simulated crash)";
        return false;
    }
    // The rename replaces an existing target in one step, and until it succeeds the old file is
    // untouched.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        fail(error, "cannot rename \"" + temporary + "\" to \"" + path + "\"");
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is durable only once the folder itself is on disk.
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

std::size_t AtomicFile::removeStaleTemporaries(const std::string& path) {
    const std::string folder = FileSystem::folderOf(path);
    const std::string prefix = temporaryPrefix(path);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return 0;
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        // The exact length matters as well as the prefix. For "store" the prefix ".store.tmp-" has
        // 11 characters, so only names of 17 qualify, and a longer name that merely starts alike
        // is kept.
        if (name.size() != prefix.size() + temporarySuffixLength || !name.starts_with(prefix))
            continue;
        const std::string candidate = FileSystem::join(folder, name);
        struct stat info {};
        // lstat does not follow links, so a link is judged and removed as itself and its
        // destination stays. Directories and other special files are skipped.
        if (::lstat(candidate.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
            continue;
        if (::unlink(candidate.c_str()) == 0)
            ++removed;
    }
    ::closedir(listing);
    return removed;
}

void AtomicFile::simulateCrashBeforeRename(bool on) {
    crashBeforeRename = on;
    // The exchange registers the hook on the first switch-on only. The hook clears both flags, so
    // switching on after a reset registers it again.
    if (on && !crashHooked.exchange(true)) {
        ProcessScope::onReset([] {
            crashBeforeRename = false;
            crashHooked = false;
        });
    }
}

} // namespace platform
