// Fuzzes the stores' file reader through the user defaults and the credential store: whatever the
// file holds, opening the store must not crash, and the store must still save afterwards, and what
// it saved must be there when the file is read again.

#include "FuzzScratch.h"
#include "platform/foundation/CredentialStore.h"
#include "platform/foundation/StoreFile.h"
#include "platform/foundation/UserDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzscratch::quietLog();
    const std::string path = fuzzscratch::writeFile("store.plist", data, size);
    const platform::Dictionary read = platform::readStoreFile(path, "fuzz");
    {
        platform::UserDefaults defaults(path);
        for (const auto& [key, value] : read)
            if (defaults.object(key) != value)
                __builtin_trap();
        if (!defaults.set("fuzz.defaults", platform::Value(1)) || !defaults.flush())
            __builtin_trap();
    }
    if (platform::UserDefaults(path).integer("fuzz.defaults") != 1)
        __builtin_trap();

    fuzzscratch::writeFile("store.plist", data, size);
    {
        platform::CredentialStore credentials(path);
        (void)credentials.item("PV_pwd");
        if (!credentials.setItem("fuzz.credentials", std::string("v")))
            __builtin_trap();
    }
    if (platform::CredentialStore(path).text("fuzz.credentials") != std::optional<std::string>("v"))
        __builtin_trap();
    return 0;
}
