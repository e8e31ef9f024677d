#pragma once
// The launch notice the stand-in hands out with /init, one of the adapter's three body types:
//
//   type "1"        plain text: `content`
//   type "2"        a web page: `url`
//   any other type  text with one link: notice_content becomes the JSON text
//                   {"content": content, "url_content": linkText, "url": linkUrl}
//
// No notice (the default): /init answers with an empty notice_data, so nothing is shown.

#include "platform/foundation/Value.h"

#include <string>

namespace servers {

struct AggNotice {
    std::string type = "1";
    std::string title;
    std::string content;
    std::string url;
    std::string linkText;
    std::string linkUrl;

    // notice_data as /init sends it.
    platform::Dictionary noticeData() const;
};

} // namespace servers
