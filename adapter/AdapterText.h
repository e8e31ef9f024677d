#pragma once
// How the adapter reads values from page texts and aggregation replies: every value becomes its
// text form (a text as it is, a number its decimal text, missing or null "(null)", a list or an
// object its log description), and a text is usable when it is neither empty nor "(null)".

#include "platform/foundation/Value.h"

#include <string>
#include <string_view>

namespace AdapterText {

std::string textForm(const platform::Value* value);
// The text form of a member; "(null)" when the object is missing or is not an object.
std::string member(const platform::Value* object, std::string_view key);
bool isUsable(std::string_view text);
// Every space character (U+0020) removed; other white space stays.
std::string withoutSpaces(std::string_view text);

} // namespace AdapterText
