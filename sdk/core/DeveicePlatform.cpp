/*
 * Turns the hardware identifier into a model name through a chain of prefix and exact comparisons.
 */
#include "sdk/core/DeveicePlatform.h"

#include "platform/foundation/DeviceInfo.h"

#include <string_view>

namespace {

// substr stops at the end of the text, so a text shorter than the prefix compares unequal instead
// of throwing.
bool beginsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string DeveicePlatform::platform() {
    std::string machine = ::platform::DeviceInfo::machineIdentifier();
    // Tried from top to bottom; the first match wins.
    if (beginsWith(machine, "iPhone3"))
        return "iPhone 4";
    if (machine == "iPhone4,1")
        return "iPhone 4S";
    if (machine == "iPhone5,1" || machine == "iPhone5,2")
        return "iPhone 5";
    if (machine == "iPhone5,3" || machine == "iPhone5,4")
        return "iPhone 5C";
    if (beginsWith(machine, "iPhone6"))
        return "iPhone 5S";
    if (machine == "iPhone7,1")
        return "iPhone 6 Plus";
    if (machine == "iPhone7,2")
        return "iPhone 6";
    if (machine == "i386" || machine == "x86_64")
        return "Simulator";
    // An identifier that no test above names, such as "iPhone8,1", comes back unchanged.
    return machine;
}
