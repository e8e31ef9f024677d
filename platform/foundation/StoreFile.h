#pragma once
// Reading the file of a store (user defaults, credentials): a binary or XML property list holding
// one dictionary. A missing file is an empty store. A corrupt or unreadable one is reported in the
// log (naming the file and the failure, never a value) and read as empty; the file itself stays
// as it is until the store next writes it.

#include "platform/foundation/Value.h"

#include <string>
#include <string_view>

namespace platform {

Dictionary readStoreFile(const std::string& path, std::string_view storeName);

} // namespace platform
