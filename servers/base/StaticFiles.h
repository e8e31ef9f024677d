#pragma once
// Files of a folder answered as pages: the part of the path after the folder's prefix is
// percent-decoded and must name a regular file inside the folder, with no "..", no empty or
// hidden segment and no back-slash; anything else is 404. "" and names ending in "/" mean
// "index.html". Typed by extension; at most 64 MiB.

#include "servers/base/HttpReply.h"

#include <string>

namespace servers {

class StaticFiles {
public:
    static HttpReply answer(const std::string& folder, const std::string& pathInFolder);
    // "text/html; charset=UTF-8" for ".html", ..., "application/octet-stream" for the unknown.
    static std::string typeOf(const std::string& fileName);
};

} // namespace servers
