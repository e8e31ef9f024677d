#pragma once
// The channel adapter's readable log forms of dictionaries and lists, the ones in force for the
// whole program:
//
//     {                    (
//     	key = value;        	first,
//     	key = value;        	second,
//     }                    )
//     (a line feed after the closing brace)
//
// Members are written with the forms in force (platform::description::describe), so nested
// values use these forms too, and platform::description::textForm gives a list or object read
// from a reply or a page message this same text. The program installs them once at start-up with
// installForms(); they take the place of the SDK's pair (sdk/core/NSDictionary+Log.h).

#include "platform/foundation/Description.h"
#include "platform/foundation/Value.h"

#include <string>

namespace TBJHLog {

// The locale is ignored; the forms take none.
std::string descriptionWithLocale(const platform::Dictionary& dictionary);
std::string descriptionWithLocale(const platform::Array& array);

// Installs the pair above as the process's forms; returns the pair that was in force.
platform::description::Forms installForms();

} // namespace TBJHLog
