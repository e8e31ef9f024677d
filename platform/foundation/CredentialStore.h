#pragma once
// The credential store: secret items by name, each a text or bytes, in "credentials.plist" in the
// data folder, readable by its owner only (mode 0600; the folder 0700). Every change is written at
// once (atomic write). A corrupt or unreadable file is reported in the log (never its contents)
// and read as empty, and left on disk as it is until the next change. Thread-safe.
// Item values never go to the log.

#include "platform/foundation/Value.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

namespace platform {

class CredentialStore {
public:
    using Item = std::variant<std::string, Bytes>;

    // The process-wide store, created on first use; dropped by ProcessScope::reset().
    static std::shared_ptr<CredentialStore> standard();

    explicit CredentialStore(std::string path); // a store on its own file, for tests
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    std::optional<Item> item(const std::string& name) const;
    // The item when it is a text; bytes that are not requested as bytes give nothing.
    std::optional<std::string> text(const std::string& name) const;
    // Writes or replaces the item. Returns false (with a log line) when the file cannot be
    // written; the store then keeps what it had.
    bool setItem(const std::string& name, Item value);
    // Deletes the item; true when it is gone (also when there was none).
    bool removeItem(const std::string& name);

    const std::string& path() const { return path_; }

private:
    void loadLocked() const;
    bool saveLocked(const platform::Dictionary& values);

    std::string path_;
    mutable std::mutex mutex_;
    mutable bool loaded_ = false;
    mutable platform::Dictionary values_;
    bool createsDataFolder_ = false; // the standard store makes its folder on first write
};

} // namespace platform
