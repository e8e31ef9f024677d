#pragma once
// Takes turns on a shared X display: tests that show real windows on it (where focus and clicks
// land depend on which windows are there) hold this while they run. The same lock file as the
// shell tests use: $TMPDIR/gh-shell-display<DISPLAY>.lock, flock'ed; released when it goes.

namespace platform::testkit {

class DisplayLock {
public:
    // Blocks until the display is ours; without DISPLAY there is nothing to lock.
    DisplayLock();
    ~DisplayLock();
    DisplayLock(const DisplayLock&) = delete;
    DisplayLock& operator=(const DisplayLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace platform::testkit
