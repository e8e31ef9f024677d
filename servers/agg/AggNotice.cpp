/*
 * Builds the notice_data dictionary for /init; all four keys are present whatever the type, and
 * only the shape of notice_content depends on it.
 */
#include "servers/agg/AggNotice.h"

#include "platform/foundation/Json.h"

namespace servers {

platform::Dictionary AggNotice::noticeData() const {
    std::string body = content;
    // An empty type lands here too and gets the JSON body.
    if (type != "1" && type != "2")
        body = platform::json::write(platform::Value(platform::Dictionary{
                                         {"content", content}, {"url_content", linkText}, {"url", linkUrl}}),
                                     platform::json::Format::CompactUnescapedSlashes)
                   .value_or("");
    return {{"notice_title", title}, {"notice_type", type}, {"notice_content", body}, {"notice_url", url}};
}

} // namespace servers
