// Fuzzes the property-list reader (both formats): no input may crash, hang or leak, and whatever
// it reads must be writable again and read back the same, or a store holding it could not save.

#include "FuzzScratch.h"
#include "platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzscratch::quietLog();
    auto value = platform::PropertyList::parse(platform::Bytes(data, data + size));
    if (!value)
        return 0;
    auto binary = platform::PropertyList::serialize(*value, platform::PropertyList::Format::Binary);
    if (!binary || platform::PropertyList::parse(*binary) != value)
        __builtin_trap();
    // The XML form may refuse a value, but what it gives must read back (serialize checks that).
    if (auto xml = platform::PropertyList::serialize(*value, platform::PropertyList::Format::Xml))
        if (platform::PropertyList::parse(*xml) != value)
            __builtin_trap();
    return 0;
}
