/*
 * Builds the pay-way query from the shared store's account and application values, posts it, and
 * wraps the decoded reply in PayWaysReply for the caller. The store is read at the time of the
 * call, so later changes to it do not affect this request.
 */
#include "sdk/payment/PayWaysRequest.h"

#include "sdk/api/SdkRequest.h"
#include "sdk/core/NSMutableDictionary+HTTP.h"
#include "sdk/core/ShareVale.h"

namespace PayWaysRequest {

void send(Completion completion, Failure failure) {
    auto store = ShareVale::sharedInstance();
    platform::Dictionary fields;
    HTTP::setObjectForField(fields, SdkRequest::field(store->userName()), "zz");
    HTTP::setObjectForField(fields, SdkRequest::field(store->appID()), "z");
    HTTP::setObjectForField(fields, SdkRequest::field(store->gameID()), "b");
    HTTP::setObjectForField(fields, SdkRequest::field(store->chanelid()), "bb");
    fields["os"] = "ios";
    SdkRequest::post(
        path, fields,
        [completion = std::move(completion)](const std::optional<platform::Value>& reply) {
            // Calling an empty std::function would throw, so a caller may leave the completion
            // out.
            if (!completion)
                return;
            if (reply)
                completion(PayWaysReply(*reply));
            else
                completion(std::nullopt);
        },
        std::move(failure));
}

} // namespace PayWaysRequest
