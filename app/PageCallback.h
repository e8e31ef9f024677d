#pragma once
// How the host answers the page: the JSON object {"action": text, "data": object or ""} written
// as compact JSON (no indentation, "/" as it is), escaped for a single-quoted script string and
// passed to the page's function: CallbackFromIOS('<escaped text>'). The page's function receives
// the JSON text unescaped.
//
// The escaping covers everything that could end or change a single-quoted string literal: a
// backslash becomes "\\", a single quote "\'", line feed "\n", carriage return "\r", U+2028
// "\u2028", U+2029 "\u2029", and any other control character "\u00XX". Bytes that are not UTF-8
// never reach a script: the JSON writer has already made them U+FFFD.

#include "platform/foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace PageCallback {

inline constexpr const char* kLoginNotify = "loginNotify";
inline constexpr const char* kUploadGameRoleInfo = "uploadGameRoleInfo";
inline constexpr const char* kPayNotify = "payNotify";
inline constexpr const char* kClientLogout = "clientlogout";
inline constexpr const char* kFunction = "CallbackFromIOS";

// {"action": action, "data": data}; data is an object or the empty text.
platform::Value make(std::string_view action, platform::Value data = platform::Value(""));
// The compact JSON text; nothing when the value cannot be written (not finite, too deep).
std::optional<std::string> jsonText(const platform::Value& callback);
// The text as the content of a single-quoted script string literal.
std::string escapeForSingleQuotedScript(std::string_view text);
// CallbackFromIOS('<escaped json text>').
std::string script(std::string_view jsonText);

} // namespace PageCallback
