/*
 * Sends the requests to the aggregation server through one shared post function, which builds the
 * address, logs where asked, and moves both outcomes to the main queue before a handler runs.
 * Replies are logged as masked copies, while the handler gets the reply unmasked inside an
 * AdapterReply. The role and order requests get their random text here, at the moment their fields
 * are built.
 */
#include "adapter/AggregationAPI.h"

#include "adapter/AdapterText.h"
#include "adapter/AggregationServer.h"
#include "adapter/AggregationSign.h"
#include "adapter/TBJHNetworkManager.h"
#include "platform/foundation/Description.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Scheduler.h"

namespace AggregationAPI {

namespace {

bool isSecretKey(const std::string& key) {
    return key == "token" || key == "sign";
}

// The callbacks keep path as a bare pointer and run after this function has returned, so it must
// point to text of static lifetime, as the AggregationServer path constants do.
void post(const char* path, const platform::Dictionary& fields, bool logRequest, ReplyHandler onReply,
          FailureHandler onFailure) {
    // The flag covers the request line only; the reply is logged whatever its value.
    if (logRequest)
        platform::log::write(std::string("聚合请求 ") + path +
                             " 参数 = " + platform::description::describe(maskedForLog(fields)));
    TBJHNetworkManager::PostWithURL(
        AggregationServer::url(path), fields,
        [path, onReply = std::move(onReply)](const std::optional<platform::Value>& reply) {
            // reply is copied into the posted work because the reference may no longer be valid
            // when the main queue runs it.
            platform::Scheduler::main().post([path, onReply, reply] {
                platform::log::write(
                    std::string("聚合返回 ") + path + " = " +
                    (reply ? platform::description::describe(maskedForLog(*reply)) : "(null)"));
                if (onReply)
                    onReply(AdapterReply::responseWithReply(reply));
            });
        },
        [onFailure = std::move(onFailure)](const std::string& text) {
            platform::Scheduler::main().post([onFailure, text] {
                if (onFailure)
                    onFailure(text);
            });
        });
}

} // namespace

platform::Value maskedForLog(const platform::Value& value) {
    if (value.isObject()) {
        platform::Dictionary masked;
        // The key is tested before the kind of value, so a token that is itself an object is
        // masked as one text and not descended into. For {"data": {"token": "abc", "n": 1}} the
        // recursion rebuilds data, replaces token and copies n.
        for (const auto& [key, member] : value.asObject())
            masked.emplace(key,
                           isSecretKey(key)
                               ? platform::Value(platform::log::maskSecret(AdapterText::textForm(&member)))
                               : maskedForLog(member));
        return masked;
    }
    if (value.isArray()) {
        platform::Array masked;
        masked.reserve(value.asArray().size());
        for (const auto& element : value.asArray())
            masked.push_back(maskedForLog(element));
        return masked;
    }
    return value;
}

void init(const InitRequest& request, ReplyHandler onReply, FailureHandler onFailure) {
    post(AggregationServer::kInitPath, request.fields(), false, std::move(onReply), std::move(onFailure));
}

void loginIndex(const LoginIndexRequest& request, ReplyHandler onReply, FailureHandler onFailure) {
    post(AggregationServer::kLoginIndexPath, request.fields(), true, std::move(onReply),
         std::move(onFailure));
}

void loginEnter(const LoginEnterRequest& request, ReplyHandler onReply, FailureHandler onFailure) {
    post(AggregationServer::kLoginEnterPath, request.fields(), true, std::move(onReply),
         std::move(onFailure));
}

void roleIndex(const RoleIndexRequest& request, ReplyHandler onReply, FailureHandler onFailure) {
    post(AggregationServer::kRoleIndexPath, request.fields(AggregationSign::TBJHMD5GetRandomStr()), false,
         std::move(onReply), std::move(onFailure));
}

void orderIndex(const OrderIndexRequest& request, ReplyHandler onReply, FailureHandler onFailure) {
    post(AggregationServer::kOrderIndexPath, request.fields(AggregationSign::TBJHMD5GetRandomStr()), false,
         std::move(onReply), std::move(onFailure));
}

} // namespace AggregationAPI
