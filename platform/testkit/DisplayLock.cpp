/*
 * Holds an exclusive flock on a file named after DISPLAY for as long as the object lives.
 */
#include "platform/testkit/DisplayLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform::testkit {

DisplayLock::DisplayLock() {
    const char* display = std::getenv("DISPLAY");
    if (!display)
        return;
    std::string name = display;
    // Keeps the display name a single file name: ":0.0" becomes "_0_0".
    for (char& c : name)
        if (c == '/' || c == ':' || c == '.')
            c = '_';
    const auto path = std::filesystem::temp_directory_path() / ("gh-shell-display" + name + ".lock");
    fd_ = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    // flock waits for the holder; if it fails, fd_ returns to -1 and held() is false.
    if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
        close(fd_);
        fd_ = -1;
    }
}

DisplayLock::~DisplayLock() {
    // Closing the descriptor releases the lock; the file stays for the next user.
    if (fd_ >= 0)
        close(fd_);
}

} // namespace platform::testkit
