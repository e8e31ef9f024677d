#pragma once
// The one log sink of the process. Lines go to standard error unless a test captures them.
// Never pass a secret here: mask it first with maskSecret().

#include <functional>
#include <string>
#include <string_view>

namespace platform::log {

using Sink = std::function<void(std::string_view line)>;

void write(std::string_view line);
// Replaces the sink (an empty function restores standard error); returns the previous one.
Sink setSink(Sink sink);

// "abcdefgh" -> "ab****gh"; short texts become "****". For the rare line that must name a secret.
std::string maskSecret(std::string_view secret);

} // namespace platform::log
