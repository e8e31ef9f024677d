#pragma once
// Text from outside put into an HTML page: "&", "<", ">", '"' and "'" become entities, and bytes
// that are not valid UTF-8 become U+FFFD, so echoed input can never become markup.

#include <string>
#include <string_view>

namespace servers::html {

std::string escape(std::string_view text);

} // namespace servers::html
