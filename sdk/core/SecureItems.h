#pragma once
// The SDK's secret values ("PV_pwd", "PV_accounts"): text items of the credential store under the
// value's key. A value that an earlier build left in the user defaults under the same key is
// moved into the credential store when it is first read, so no secret stays in the defaults file.

#include "platform/foundation/Value.h"

#include <functional>
#include <optional>
#include <string>

class SecureItems {
public:
    // Turns an earlier build's user-defaults value into the item's text (nothing: unusable).
    using DefaultsConverter = std::function<std::optional<std::string>(const platform::Value&)>;

    // The item's text. With no item but a value in the user defaults, that value is converted,
    // written to the credential store and removed from the user defaults (flushed at once); if the
    // credential store cannot be written, the value stays where it was and is still returned.
    static std::optional<std::string> read(const std::string& key, const DefaultsConverter& fromDefaults);

    // Writes or replaces the item; nothing deletes it. Any copy left in the user defaults goes.
    // Returns false when the credential store could not be written (it keeps what it had).
    static bool write(const std::string& key, const std::optional<std::string>& text);

    // The converter for a secret that earlier builds kept as plain text.
    static std::optional<std::string> textFromDefaults(const platform::Value& value);
};
