#pragma once
// The SDK's readable log forms of dictionaries and lists:
//
//     {                [
//     	key : value,    	first,
//     	key : value     	second
//     }                ]
//
// Members are written with the forms in force (platform::description::describe), so nested
// dictionaries and lists follow whatever pair is installed. The channel adapter brings its own
// pair; the program installs exactly one of them at start-up.

#include "platform/foundation/Description.h"
#include "platform/foundation/Value.h"

#include <string>

namespace Log {

// The locale is ignored, as it always was; the forms take none.
std::string descriptionWithLocale(const platform::Dictionary& dictionary);
std::string descriptionWithLocale(const platform::Array& array);

// Installs the pair above as the process's forms; returns the pair that was in force.
platform::description::Forms installForms();

} // namespace Log
