#pragma once
// Reading the file of a store (user defaults, credentials): a binary or XML property list holding
// one dictionary. A missing file is an empty store. A corrupt or unreadable one is reported in the
// log (naming the file and the failure, never a value) and read as empty; the file itself stays
// as it is until the store next writes it. A file holding what no store writes (a text that is not
// UTF-8 or holds U+0000, which libplist cannot take) counts as corrupt.

#include "platform/foundation/Value.h"

#include <string>
#include <string_view>

namespace platform {

Dictionary readStoreFile(const std::string& path, std::string_view storeName);

// Removes what interrupted writes of the store's file left beside it (AtomicFile's temporary
// files, complete copies of older contents), with a log line naming the count and the file.
void removeStaleTemporaries(const std::string& path, std::string_view storeName);

} // namespace platform
