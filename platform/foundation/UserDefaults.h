#pragma once
// The application's user defaults: any Value per key, kept in memory and written to
// "defaults.plist" in the data folder (binary property list, atomic write) on flush().
// Loaded on first use. A corrupt or unreadable file is reported in the log and read as empty, and
// is left on disk as it is until the next change is flushed. Pending changes are flushed when the
// store is dropped (ProcessScope::reset(), end of the process). Thread-safe.
// Secrets never go here: they belong in the CredentialStore.

#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class UserDefaults {
public:
    // The process-wide store, created on first use; dropped by ProcessScope::reset().
    static std::shared_ptr<UserDefaults> standard();

    explicit UserDefaults(std::string path); // a store on its own file, for tests
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    std::optional<Value> object(const std::string& key) const;
    // Text as stored; a number or boolean gives its text form ("5", "6.5", "1"); anything else
    // (and missing) gives nothing.
    std::optional<std::string> text(const std::string& key) const;
    // Read as a signed 32-bit integer: numbers are truncated to 32 bits, a text gives its leading
    // integer clamped to that range, a boolean 0 or 1; anything else (and missing) gives 0.
    std::int32_t integer(const std::string& key) const;
    // A number as it is (a boolean 0 or 1), a text its leading number; else 0.
    double real(const std::string& key) const;
    // A number is true when not zero; a text is true when, after white space, an optional sign
    // and leading zeros, it starts with "Y", "y", "T", "t" or a digit 1-9; else false.
    bool boolean(const std::string& key) const;

    // Stores a value. A value that holds a null anywhere cannot be stored: it is refused with a
    // log line and the old value stays. Returns whether it was stored.
    bool set(const std::string& key, Value value);
    void remove(const std::string& key);
    // Writes pending changes; returns false (with a log line) when the file cannot be written, in
    // which case the changes stay pending. Nothing pending: nothing written, true.
    bool flush();

    const std::string& path() const { return path_; }

private:
    void loadLocked() const;

    std::string path_;
    mutable std::mutex mutex_;
    mutable bool loaded_ = false;
    mutable platform::Dictionary values_;
    bool dirty_ = false;
    bool createsDataFolder_ = false; // the standard store makes its folder on first write
};

} // namespace platform
