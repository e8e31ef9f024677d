/*
 * Holds the small steps the requests share on both sides of a post: making fields and URLs
 * beforehand, testing and unwrapping the reply afterwards. It keeps no state; address and
 * transport are looked up at each call.
 */
#include "sdk/api/SdkRequest.h"

#include "platform/foundation/DeviceInfo.h"
#include "sdk/core/NetWorkManager.h"
#include "sdk/core/SdkServerAddress.h"
#include "sdk/ui/DMNMessage.h"

namespace SdkRequest {

std::optional<platform::Value> field(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    return platform::Value(*text);
}

std::string urlForPath(std::string_view path) {
    // No separator is added, so the API root must end with the slash that paths such as
    // "pay/payRecords" lack.
    return SdkServerAddress::current().apiRoot() + std::string(path);
}

void post(std::string_view path, const platform::Dictionary& fields, SdkTransport::Success onReply,
          SdkTransport::Failure onFailure) {
    NetWorkManager::sharedInstance()->POST(urlForPath(path), fields, std::move(onReply),
                                           std::move(onFailure));
}

std::string advertisingIdentifier() {
    return platform::DeviceInfo::advertisingIdentifier();
}

bool statusIsOne(const std::optional<platform::Value>& reply, std::string_view key) {
    if (!reply)
        return false;
    const platform::Value* status = reply->find(key);
    // Compares the exact text: "1" passes, while "01" and the number 1 do not.
    return status != nullptr && status->isText() && status->asText() == "1";
}

const platform::Value* object(const std::optional<platform::Value>& reply) {
    // The pointer leads into the caller's optional and is valid only while that reply lives.
    return reply ? &*reply : nullptr;
}

void toast(const std::string& message) {
    DMNMessage::showMessage(message);
}

} // namespace SdkRequest
