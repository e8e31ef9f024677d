// Fuzzes the settings reader: any settings file, read the way the program reads it (the file named
// by GH_SETTINGS, once per process), with every typed getter on every key it holds.

#include "FuzzScratch.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/ProcessScope.h"
#include "platform/foundation/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzscratch::quietLog();
    const std::string path = fuzzscratch::writeFile("Settings.plist", data, size);
    platform::Environment::override("GH_SETTINGS", path);
    platform::ProcessScope::reset(); // the settings are read once per process
    for (const auto& [key, value] : platform::Settings::all()) {
        (void)platform::Settings::text(key);
        (void)platform::Settings::integer(key);
        (void)platform::Settings::real(key, 0.5);
        (void)platform::Settings::boolean(key, false);
    }
    (void)platform::Settings::text("SdkServerBaseURL", "");
    return 0;
}
