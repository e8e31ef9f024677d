#pragma once
// The SDK's secret values ("PV_pwd", "PV_accounts"): text items of the credential store under the
// value's key. A value that an earlier build left in the user defaults under the same key is
// moved into the credential store when it is first read, so no secret stays in the defaults file.
// A value there that has no text form for the item is never deleted: it stays where it is, with a
// log line (naming the key and the kind of value, never the value).

#include "platform/foundation/Value.h"

#include <functional>
#include <optional>
#include <string>

class SecureItems {
public:
    // Turns an earlier build's user-defaults value into the item's text (nothing: it has none).
    using DefaultsConverter = std::function<std::optional<std::string>(const platform::Value&)>;

    // The item's text. With no item but a value in the user defaults, that value is converted,
    // written to the credential store and removed from the user defaults (flushed at once); if the
    // credential store cannot be written, the value stays where it was and is still returned. A
    // value that does not convert stays in the user defaults (logged) and reads as nothing.
    static std::optional<std::string> read(const std::string& key, const DefaultsConverter& fromDefaults);

    // Writes or replaces the item; nothing deletes it. A copy left in the user defaults that
    // converts is superseded and goes; one that does not convert stays. Returns false when the
    // credential store could not be written (it keeps what it had, and so do the user defaults).
    static bool write(const std::string& key, const std::optional<std::string>& text,
                      const DefaultsConverter& fromDefaults);

    // The converter for a secret that earlier builds kept as plain text: a text as it is, an
    // integer or a real its decimal text; a boolean, data, list or dictionary has none.
    static std::optional<std::string> textFromDefaults(const platform::Value& value);
};
