/*
 * Keeps named secrets in memory as a copy of one property list file. The first read or change
 * loads the file through loadLocked(); each change is made on a copy of values_, written by
 * saveLocked(), and taken over only if the write succeeded, so memory does not run ahead of the
 * disk. The functions ending in "Locked" need mutex_ held by the caller. A separate mutex guards
 * the shared standard store.
 */
#include "platform/foundation/CredentialStore.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StoreFile.h"

namespace platform {

namespace {

constexpr const char* fileName = "credentials.plist";
constexpr mode_t ownerOnly = 0600;

struct Standard {
    std::mutex mutex;
    std::shared_ptr<CredentialStore> store;
};

Standard& standardState() {
    static auto* s = new Standard;
    return *s;
}

} // namespace

std::shared_ptr<CredentialStore> CredentialStore::standard() {
    std::lock_guard lock(standardState().mutex);
    if (!standardState().store) {
        standardState().store = std::make_shared<CredentialStore>(DataFolder::file(fileName));
        // Set before the store is handed out, while the lock is still held, so no caller can save
        // without it.
        standardState().store->createsDataFolder_ = true;
        ProcessScope::onReset([] {
            std::lock_guard lock(standardState().mutex);
            standardState().store.reset();
        });
    }
    return standardState().store;
}

CredentialStore::CredentialStore(std::string path) : path_(std::move(path)) {}

void CredentialStore::loadLocked() const {
    if (loaded_)
        return;
    // Set first, so a file that cannot be read is not read again by this object.
    loaded_ = true;
    removeStaleTemporaries(path_, "CredentialStore");
    for (const auto& [name, item] : readStoreFile(path_, "CredentialStore"))
        if (item.isText() || item.isData())
            values_.insert_or_assign(name, item);
}

bool CredentialStore::saveLocked(const platform::Dictionary& values) {
    std::string error;
    auto bytes = PropertyList::serialize(Value(values), PropertyList::Format::Binary, &error);
    // The order matters: the bytes must exist before they are dereferenced, and the folder before
    // the file is written into it.
    if (bytes && (!createsDataFolder_ || DataFolder::ensure(FileSystem::folderOf(path_))) &&
        AtomicFile::write(path_, *bytes, ownerOnly, &error))
        return true;
    log::write("CredentialStore: cannot write \"" + path_ + "\" (" + error + "); nothing changed");
    return false;
}

std::optional<CredentialStore::Item> CredentialStore::item(const std::string& name) const {
    std::lock_guard lock(mutex_);
    loadLocked();
    auto it = values_.find(name);
    if (it == values_.end())
        return std::nullopt;
    if (it->second.isData())
        return Item(it->second.asData());
    return Item(it->second.asText());
}

std::optional<std::string> CredentialStore::text(const std::string& name) const {
    // Takes no lock itself: item() locks mutex_, which is not recursive.
    auto found = item(name);
    if (!found || !std::holds_alternative<std::string>(*found))
        return std::nullopt;
    return std::get<std::string>(std::move(*found));
}

bool CredentialStore::setItem(const std::string& name, Item value) {
    std::lock_guard lock(mutex_);
    loadLocked();
    platform::Dictionary next = values_;
    if (auto* text = std::get_if<std::string>(&value))
        next.insert_or_assign(name, Value(std::move(*text)));
    else
        next.insert_or_assign(name, Value(std::get<Bytes>(std::move(value))));
    if (!saveLocked(next))
        return false;
    values_ = std::move(next);
    return true;
}

bool CredentialStore::removeItem(const std::string& name) {
    std::lock_guard lock(mutex_);
    loadLocked();
    // Nothing to delete means nothing to write, so this succeeds even where the file could not be
    // written.
    if (values_.find(name) == values_.end())
        return true;
    platform::Dictionary next = values_;
    next.erase(name);
    if (!saveLocked(next))
        return false;
    values_ = std::move(next);
    return true;
}

} // namespace platform
