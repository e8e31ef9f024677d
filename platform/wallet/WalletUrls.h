#pragma once
// The two URLs between the application and the wallet app, in our own documented format.
//
// To the wallet app:   walletapp://pay?order=<order>&returnScheme=<scheme>
// Back from it:        <scheme>://safepay/?resultStatus=<status>&memo=<memo>
//
// Every value is percent-escaped UTF-8 (formEncode: a space is "+"). The result dictionary holds
// "resultStatus" and "memo" as texts when the URL carries them, and nothing for one it lacks.

#include "platform/foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::walletUrls {

inline constexpr std::string_view walletAppScheme = "walletapp";
inline constexpr std::string_view resultHost = "safepay";
// A returning URL longer than this is refused unread.
inline constexpr std::size_t maxUrlLength = 64 * 1024;

std::string payUrl(std::string_view order, std::string_view returnScheme);
std::string resultUrl(std::string_view returnScheme, const Dictionary& result);

// The result dictionary of a returning URL whose host is "safepay"; nothing for another host or a
// URL that does not parse.
std::optional<Dictionary> readResult(std::string_view url);

} // namespace platform::walletUrls
