#pragma once
// What the program knows about the device it runs on. Each answer may be overridden by a test;
// ProcessScope::reset() drops the overrides and the cached answers.

#include <optional>
#include <string>

namespace platform {

class DeviceInfo {
public:
    // Used when the bundle's settings give no system version.
    static constexpr const char* kDefaultSystemVersion = "13.0";

    // The operating system's version text ("12", "22.04"): VERSION_ID of the os-release file,
    // else the kernel release. What the device-info fields report; no feature depends on it.
    static std::string osVersion();
    // The system version that version checks compare against ("13.0"): the setting
    // "SystemVersion" of the application bundle, so that it does not depend on the Linux
    // distribution that runs the program. kDefaultSystemVersion when the setting is missing or is
    // not a version number (digits and dots; logged once per process).
    static std::string systemVersion();
    // An upper-case UUID text ("0F8C...-..."), made once and kept in the data folder so that it
    // stays the same across runs. When it cannot be stored, the one made stays for this process.
    static std::string advertisingIdentifier();
    // The hardware machine identifier ("x86_64"), the machine field of uname.
    static std::string machineIdentifier();
    // "CFBundleIdentifier" of the main bundle's information list, or nothing.
    static std::optional<std::string> bundleIdentifier();

    // Test overrides; nothing (std::nullopt) removes the override.
    static void overrideOsVersion(std::optional<std::string> version);
    static void overrideSystemVersion(std::optional<std::string> version);
    static void overrideAdvertisingIdentifier(std::optional<std::string> identifier);
    static void overrideMachineIdentifier(std::optional<std::string> identifier);
    static void overrideBundleIdentifier(std::optional<std::string> identifier);
};

} // namespace platform
