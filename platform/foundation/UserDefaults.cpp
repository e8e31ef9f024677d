/*
 * Keeps settings in memory over a property-list file that is read on first use and written only by
 * flush. The typed getters fetch a copy of the value through object and convert it after the lock
 * is released, falling back to nothing, zero or false. Changes mark the map dirty, and flush
 * writes the whole map and clears the mark only on success. The shared instance is also flushed at
 * exit and on a process reset, and any instance when it is destroyed.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StoreFile.h"
#include "platform/foundation/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

constexpr const char* fileName = "defaults.plist";

struct Standard {
    std::mutex mutex;
    std::shared_ptr<UserDefaults> store;
    bool exitHooked = false;
};

// Allocated once and never freed, so the mutex and the store still exist when the exit handler
// runs.
Standard& standardState() {
    static auto* s = new Standard;
    return *s;
}

void flushStandardAtExit() {
    std::shared_ptr<UserDefaults> store;
    {
        std::lock_guard lock(standardState().mutex);
        // Copied under the lock and flushed after it, so that writing the file does not block
        // standard().
        store = standardState().store;
    }
    if (store)
        store->flush();
}

std::int32_t toInt32(std::int64_t value) {
    return static_cast<std::int32_t>(value);
} // keeps the low 32 bits

// Skips white space, one sign and leading zeros, then judges a single character: " +007" is true
// because of the 7, while "00", "no" and "0.5" are false.
bool textIsTrue(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    while (i < text.size() && text[i] == '0')
        ++i;
    if (i >= text.size())
        return false;
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

} // namespace

std::shared_ptr<UserDefaults> UserDefaults::standard() {
    std::lock_guard lock(standardState().mutex);
    if (!standardState().store) {
        standardState().store = std::make_shared<UserDefaults>(DataFolder::file(fileName));
        standardState().store->createsDataFolder_ = true;
        // This flag outlives the store: after a reset a new store is made, but the one exit
        // handler stays registered and looks up the current store when it runs.
        if (!standardState().exitHooked) {
            standardState().exitHooked = true;
            std::atexit(flushStandardAtExit);
        }
        // A new process starts from what the old one left on disk, pending changes included.
        ProcessScope::onReset([] {
            std::shared_ptr<UserDefaults> store;
            {
                std::lock_guard lock(standardState().mutex);
                // Leaves the shared pointer empty, so the next standard() builds a new object and
                // registers this hook again. Code that still holds the old pointer keeps the old
                // object.
                store.swap(standardState().store);
            }
            if (store)
                store->flush();
        });
    }
    return standardState().store;
}

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) {}

UserDefaults::~UserDefaults() {
    // The result is dropped: if this write fails, the pending changes go with the object.
    flush();
}

// The caller must hold mutex_. It is const because the getters trigger the first read.
void UserDefaults::loadLocked() const {
    if (loaded_)
        return;
    // The file is read at most once per object, so later changes to it from elsewhere go unnoticed
    // and the next flush with changes overwrites them.
    loaded_ = true;
    removeStaleTemporaries(path_, "UserDefaults");
    values_ = readStoreFile(path_, "UserDefaults");
}

std::optional<Value> UserDefaults::object(const std::string& key) const {
    std::lock_guard lock(mutex_);
    loadLocked();
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

std::optional<std::string> UserDefaults::text(const std::string& key) const {
    auto value = object(key);
    if (!value)
        return std::nullopt;
    if (value->isText())
        return value->asText();
    if (value->isNumber())
        return textForm(*value);
    return std::nullopt;
}

std::int32_t UserDefaults::integer(const std::string& key) const {
    auto value = object(key);
    if (!value)
        return 0;
    switch (value->type()) {
    case Value::Type::Integer:
        return toInt32(value->asInteger());
    case Value::Type::Boolean:
        return value->asBoolean() ? 1 : 0;
    case Value::Type::Real: {
        const double d = value->asReal();
        if (!std::isfinite(d))
            return 0;
        const double limit = 9.2e18; // inside the 64-bit range, so the conversion is defined
        // Wraps like a stored integer: 4294967298.0 gives 2.
        return toInt32(static_cast<std::int64_t>(std::clamp(d, -limit, limit)));
    }
    case Value::Type::Text:
        // Text saturates instead of wrapping: a leading 3000000000 gives 2147483647, while the
        // same number stored as an Integer gives -1294967296.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(leadingInteger(value->asText()),
                                                                  std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
    default:
        return 0;
    }
}

double UserDefaults::real(const std::string& key) const {
    auto value = object(key);
    if (!value)
        return 0;
    if (value->isBoolean())
        return value->asBoolean() ? 1 : 0;
    if (value->isInteger())
        return static_cast<double>(value->asInteger());
    if (value->isReal())
        return value->asReal();
    if (value->isText())
        return leadingReal(value->asText());
    return 0;
}

bool UserDefaults::boolean(const std::string& key) const {
    auto value = object(key);
    if (!value)
        return false;
    if (value->isBoolean())
        return value->asBoolean();
    if (value->isInteger())
        return value->asInteger() != 0;
    // NaN differs from 0 and so counts as true, although integer() gives 0 for it.
    if (value->isReal())
        return value->asReal() != 0;
    if (value->isText())
        return textIsTrue(value->asText());
    return false;
}

bool UserDefaults::set(const std::string& key, Value value) {
    std::string error;
    // Checked as the entry it becomes, so that the key is judged too: only what the file can hold
    // and read back is taken, and the caller learns at once of anything else.
    if (!PropertyList::serialize(Value(Dictionary{{key, value}}), PropertyList::Format::Binary, &error)) {
        log::write("UserDefaults: the value for \"" + text::sanitizeUtf8(key) + "\" cannot be stored (" +
                   error + "); kept the old one");
        return false;
    }
    // Taken only after the trial serialization, which touches no shared state, so a large value
    // does not hold up readers.
    std::lock_guard lock(mutex_);
    loadLocked();
    values_.insert_or_assign(key, std::move(value));
    dirty_ = true;
    return true;
}

void UserDefaults::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    loadLocked();
    // Removing an absent key leaves nothing to write.
    if (values_.erase(key) > 0)
        dirty_ = true;
}

bool UserDefaults::flush() {
    // Held through the write: a change made between serializing and clearing dirty_ would
    // otherwise be marked as saved without being in the file.
    std::lock_guard lock(mutex_);
    // The mark is set only after a load, so an unused object never writes, and values_ below holds
    // the entries read from the file as well as the changes.
    if (!dirty_)
        return true;
    std::string error;
    auto bytes = PropertyList::serialize(Value(values_), PropertyList::Format::Binary, &error);
    // The order counts: bytes is tested before it is dereferenced, and the folder is ensured
    // before the file is written into it.
    bool written = bytes && (!createsDataFolder_ || DataFolder::ensure(FileSystem::folderOf(path_))) &&
                   AtomicFile::write(path_, *bytes, 0600, &error);
    if (!written) {
        log::write("UserDefaults: cannot write \"" + path_ + "\" (" + error + "); the changes stay pending");
        // The mark stays set, so a later flush or the destructor tries again.
        return false;
    }
    dirty_ = false;
    return true;
}

} // namespace platform
