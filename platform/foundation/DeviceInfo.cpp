/*
 * Answers questions about the device and the application, each from an override if one is set,
 * else from a value found on first use. Overrides and cached values sit side by side in state()
 * under one mutex, so clearing an override brings the cached or freshly read value back. The first
 * value stored hooks a reset that drops both kinds. systemVersion() and bundleIdentifier() release
 * the lock before they ask other modules; the remaining getters do their reading under it.
 */
#include "platform/foundation/DeviceInfo.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DataFolder.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Settings.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <regex>
#include <sys/utsname.h>

namespace platform {

namespace {

constexpr const char* identifierFile = "advertising-identifier";
constexpr const char* systemVersionSetting = "SystemVersion";

// The first group holds the overrides, the second the values found by reading. The bundle
// identifier has no cache of its own.
struct State {
    std::mutex mutex;
    std::optional<std::string> osVersion, systemVersion, advertisingIdentifier, machineIdentifier,
        bundleIdentifier;
    std::optional<std::string> osVersionCache, systemVersionCache, advertisingIdentifierCache,
        machineIdentifierCache;
    // True while a reset hook is registered, so that many stored values share one hook.
    bool resetHooked = false;
};

State& state() {
    static auto* s = new State;
    return *s;
}

// Called with the lock held, whenever something is cached or overridden.
void hookResetLocked() {
    if (state().resetHooked)
        return;
    state().resetHooked = true;
    ProcessScope::onReset([] {
        std::lock_guard lock(state().mutex);
        auto& s = state();
        s.osVersion.reset();
        s.systemVersion.reset();
        s.advertisingIdentifier.reset();
        s.machineIdentifier.reset();
        s.bundleIdentifier.reset();
        s.osVersionCache.reset();
        s.systemVersionCache.reset();
        s.advertisingIdentifierCache.reset();
        s.machineIdentifierCache.reset();
        // Lets the next stored value register a new hook for the following reset.
        s.resetHooked = false;
    });
}

std::string versionFromOsRelease() {
    std::ifstream file("/etc/os-release");
    std::string line;
    while (std::getline(file, line)) {
        if (!line.starts_with("VERSION_ID="))
            continue;
        // 11 is the length of "VERSION_ID=".
        std::string value = line.substr(11);
        // The value may be quoted: "22.04" in quotes loses its first and last character. The size
        // check keeps a lone quote from making the length negative.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}

std::string readOsVersion() {
    std::string version = versionFromOsRelease();
    if (!version.empty())
        return version;
    // Without a version in the file the kernel's release stands in, and an empty text if uname
    // fails too.
    utsname names{};
    return uname(&names) == 0 ? names.release : "";
}

// The bundle's setting; a number setting (13 or 13.5) counts by its decimal text.
std::string readSystemVersion() {
    // Digits in groups joined by single dots, matched against the whole text: "13" and "13.5"
    // pass, "13." and "v13" do not.
    static const std::regex versionForm("[0-9]+(\\.[0-9]+)*");
    const auto setting = Settings::text(systemVersionSetting); // a missing key is logged by name
    if (!setting)
        return DeviceInfo::kDefaultSystemVersion;
    if (std::regex_match(*setting, versionForm))
        return *setting;
    log::write(std::string("DeviceInfo: the setting \"") + systemVersionSetting +
               "\" is not a version number; using " + DeviceInfo::kDefaultSystemVersion);
    return DeviceInfo::kDefaultSystemVersion;
}

bool isUpperCaseUuid(const std::string& text) {
    static const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
    return std::regex_match(text, form);
}

std::string newUuid() {
    std::random_device device;
    std::uint8_t bytes[16];
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(device());
    // The masks keep the random low bits and fix the high ones: 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF in the next line. The third group of the text thus starts with 4, the fourth
    // with 8, 9, A or B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    // 32 digits, 4 dashes and the closing zero. The digits are printed in upper case because
    // isUpperCaseUuid() must accept the text when it is read back.
    char text[37];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

std::string loadOrMakeAdvertisingIdentifier() {
    const std::string path = DataFolder::file(identifierFile);
    auto stored = AtomicFile::read(path);
    if (stored.status == AtomicFile::ReadStatus::Ok) {
        std::string text(stored.bytes.begin(), stored.bytes.end());
        // Drops the line break that is written after the identifier below. The cast is needed
        // because isspace is undefined for negative values.
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        if (isUpperCaseUuid(text))
            return text;
        log::write("DeviceInfo: the stored advertising identifier in \"" + path +
                   "\" is malformed; making a new one");
    } else if (stored.status == AtomicFile::ReadStatus::Unreadable) {
        log::write("DeviceInfo: cannot read \"" + path + "\": " + stored.error + "; making a new one");
    }
    std::string identifier = newUuid();
    std::string error;
    std::vector<std::uint8_t> bytes(identifier.begin(), identifier.end());
    bytes.push_back('\n');
    // The folder must exist before the write. If either step fails the new identifier is still
    // returned and then cached, so it holds until the next reset, but a later process will not
    // find it on disk.
    if (!DataFolder::ensure() || !AtomicFile::write(path, bytes, 0600, &error))
        log::write("DeviceInfo: cannot store the advertising identifier: " + error);
    return identifier;
}

} // namespace

std::string DeviceInfo::osVersion() {
    std::lock_guard lock(state().mutex);
    if (state().osVersion)
        return *state().osVersion;
    if (!state().osVersionCache) {
        state().osVersionCache = readOsVersion();
        hookResetLocked();
    }
    return *state().osVersionCache;
}

std::string DeviceInfo::systemVersion() {
    {
        std::lock_guard lock(state().mutex);
        if (state().systemVersion)
            return *state().systemVersion;
        if (state().systemVersionCache)
            return *state().systemVersionCache;
    }
    // Read outside the lock: the settings take their own lock and log.
    std::string version = readSystemVersion();
    std::lock_guard lock(state().mutex);
    // Another thread may have stored a version while the lock was free; the first one stored is
    // kept, so callers agree on it.
    if (!state().systemVersionCache) {
        state().systemVersionCache = std::move(version);
        hookResetLocked();
    }
    // The override is looked at again, since it may have been set during the read.
    return state().systemVersion ? *state().systemVersion : *state().systemVersionCache;
}

std::string DeviceInfo::advertisingIdentifier() {
    std::lock_guard lock(state().mutex);
    if (state().advertisingIdentifier)
        return *state().advertisingIdentifier;
    if (!state().advertisingIdentifierCache) {
        // Made with the lock held, so two threads asking at once cannot each create and store a
        // different identifier.
        state().advertisingIdentifierCache = loadOrMakeAdvertisingIdentifier();
        hookResetLocked();
    }
    return *state().advertisingIdentifierCache;
}

std::string DeviceInfo::machineIdentifier() {
    std::lock_guard lock(state().mutex);
    if (state().machineIdentifier)
        return *state().machineIdentifier;
    if (!state().machineIdentifierCache) {
        utsname names{};
        // An empty text from a failed uname is cached like a real answer.
        state().machineIdentifierCache = uname(&names) == 0 ? names.machine : "";
        hookResetLocked();
    }
    return *state().machineIdentifierCache;
}

std::optional<std::string> DeviceInfo::bundleIdentifier() {
    {
        std::lock_guard lock(state().mutex);
        if (state().bundleIdentifier)
            return state().bundleIdentifier;
    }
    return Bundle::main()->identifier(); // the main bundle caches its own information list
}

void DeviceInfo::overrideOsVersion(std::optional<std::string> version) {
    std::lock_guard lock(state().mutex);
    // The cached value is left alone, so passing nothing returns osVersion() to it without another
    // read. The other overrides work the same way, except that the bundle identifier falls back to
    // the main bundle.
    state().osVersion = std::move(version);
    // Needed even when nothing has been cached yet, or the override would outlive a reset.
    hookResetLocked();
}

void DeviceInfo::overrideSystemVersion(std::optional<std::string> version) {
    std::lock_guard lock(state().mutex);
    state().systemVersion = std::move(version);
    hookResetLocked();
}

void DeviceInfo::overrideAdvertisingIdentifier(std::optional<std::string> identifier) {
    std::lock_guard lock(state().mutex);
    state().advertisingIdentifier = std::move(identifier);
    hookResetLocked();
}

void DeviceInfo::overrideMachineIdentifier(std::optional<std::string> identifier) {
    std::lock_guard lock(state().mutex);
    state().machineIdentifier = std::move(identifier);
    hookResetLocked();
}

void DeviceInfo::overrideBundleIdentifier(std::optional<std::string> identifier) {
    std::lock_guard lock(state().mutex);
    state().bundleIdentifier = std::move(identifier);
    hookResetLocked();
}

} // namespace platform
