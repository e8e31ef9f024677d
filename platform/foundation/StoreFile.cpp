/*
 * Turns a store's file into a dictionary, falling back to an empty one with a log line when the
 * content can't be used, and clears leftover temporary files.
 */
#include "platform/foundation/StoreFile.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <optional>

namespace platform {

Dictionary readStoreFile(const std::string& path, std::string_view storeName) {
    auto file = AtomicFile::read(path);
    if (file.status == AtomicFile::ReadStatus::Missing)
        return {};
    // Starts as the read failure; parsing, tried after a successful read, may replace it.
    std::string error = file.error;
    std::optional<Value> value;
    if (file.status == AtomicFile::ReadStatus::Ok)
        value = PropertyList::parse(file.bytes, &error);
    if (value && value->isObject())
        return value->asObject();
    // Parsing succeeded here, so the error text has to be supplied by hand.
    if (value)
        error = "not a dictionary";
    log::write(std::string(storeName) + ": cannot read \"" + path + "\" (" + error +
               "); starting empty, the file stays as it is until the next change");
    return {};
}

void removeStaleTemporaries(const std::string& path, std::string_view storeName) {
    // A count of zero is false, so nothing is logged when nothing was removed.
    if (std::size_t removed = AtomicFile::removeStaleTemporaries(path))
        log::write(std::string(storeName) + ": removed " + std::to_string(removed) +
                   " temporary files that interrupted writes left beside \"" + path + "\"");
}

} // namespace platform
