/*
 * Payment calls are turned into form posts here, and their replies into callbacks. A request fills
 * a Dictionary of short coded keys from its arguments and the ShareVale store, then hands it to
 * SdkRequest::post or, for the wallet order, straight to HttpClient::postForm. The reply handler
 * comes from recordReply or paymentReply, or is written inline where the reply needs other
 * treatment; it tests one status key for the text "1" and picks the callback. Key letters have a
 * meaning only within their own request: "z" is the pay way in an order, the app ID in a balance
 * query and the user name in the pay records.
 */
#include "sdk/api/PVPayAPI.h"

#include "sdk/api/SdkRequest.h"

#include "platform/foundation/Description.h"
#include "platform/foundation/Log.h"
#include "platform/kit/HttpClient.h"
#include "sdk/core/NSMutableDictionary+HTTP.h"
#include "sdk/core/NetWorkManager.h"
#include "sdk/core/ShareVale.h"

using platform::Dictionary;
using platform::Value;
using Reply = std::optional<platform::Value>;
using SdkRequest::field;
using SdkRequest::post;

namespace PVPayAPI {

namespace {

// Holds references only, so an instance must not outlive the arguments it is built from; the three
// orders pass it as a braced temporary that lasts until orderFields returns. That initialisation
// is by position and the nine members share one type, so a changed member order still compiles but
// sends values under the wrong keys.
struct OrderValues {
    const Text& money;
    const Text& realMoney;
    const Text& orderNumber;
    const Text& discount;
    const Text& roleId;
    const Text& serverId;
    const Text& productName;
    const Text& productDesc;
    const Text& cpExtend;
};

// The fields the three orders share; "z" (the way) is the caller's.
Dictionary orderFields(const OrderValues& order) {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    // The asked amount goes under "p" and the real amount under "b", the same split as in
    // doPtbPayWithMoney.
    HTTP::setObjectForField(fields, field(order.money), "p");
    HTTP::setObjectForField(fields, field(order.discount), "xx");
    HTTP::setObjectForField(fields, field(order.realMoney), "b");
    // The account, game and channel values are read from the store when the order is built, so
    // they must be set there before the call.
    HTTP::setObjectForField(fields, field(store->userName()), "c");
    HTTP::setObjectForField(fields, field(order.roleId), "d");
    HTTP::setObjectForField(fields, field(order.serverId), "e");
    HTTP::setObjectForField(fields, field(store->gameID()), "f");
    HTTP::setObjectForField(fields, field(order.orderNumber), "x");
    HTTP::setObjectForField(fields, field(order.productDesc), "y");
    HTTP::setObjectForField(fields, field(store->appID()), "j");
    HTTP::setObjectForField(fields, field(store->chanelid()), "k");
    HTTP::setObjectForField(fields, field(store->subUserName()), "tr");
    // The identifier is a plain string that cannot be missing, so it is wrapped in a Value
    // directly; field() is for texts that may be absent.
    HTTP::setObjectForField(fields, Value(SdkRequest::advertisingIdentifier()), "h");
    HTTP::setObjectForField(fields, field(order.productName), "l");
    HTTP::setObjectForField(fields, field(order.cpExtend), "n");
    fields["os"] = "ios";
    return fields;
}

// Accepted when `statusKey` is "1": success with the record built from the reply; otherwise (no
// reply included) failed with the reply's `messageKey`.
template <class Record>
SdkTransport::Success recordReply(const char* statusKey, const char* messageKey,
                                  const RecordSuccess<Record>& success, const MessageFailure& failed) {
    // Captures by copy, because the handler can run after this function and its caller have
    // returned and their references are gone. The two keys are copied as bare pointers, so they
    // must be string literals or otherwise outlive the request.
    return [=](const Reply& reply) {
        if (SdkRequest::statusIsOne(reply, statusKey)) {
            // A true status test implies that the reply holds a value, so it can be dereferenced
            // without a further check. An accepted reply with no success callback ends here and
            // does not fall through to failed.
            if (success)
                success(Record::responseWithDic(&*reply));
        } else if (failed) {
            // With no reply, object() gives nullptr and textAt gives an absent text, so failed is
            // still called, but without a message.
            failed(ReplyValue::textAt(SdkRequest::object(reply), messageKey));
        }
    };
}

// The coin and voucher payments: "-9" carries its message under "b", every other refusal under
// "c"; the code is always the reply's "z".
template <class Record>
SdkTransport::Success paymentReply(const RecordSuccess<Record>& success, const MessageCodeFailure& failed) {
    // Traced: {"z":"-9","b":"m1","c":"m2"} gives failed("m1", "-9"), and
    // {"z":"0","b":"m1","c":"m2"} gives failed("m2", "0"). With no reply both texts are absent.
    return [=](const Reply& reply) {
        if (SdkRequest::statusIsOne(reply, "z")) {
            if (success)
                success(Record::responseWithDic(&*reply));
            return;
        }
        if (!failed)
            return;
        const Value* object = SdkRequest::object(reply);
        // Read through textAt, so a numeric status also reaches the caller as text.
        const ReplyText code = ReplyValue::textAt(object, "z");
        const Value* status = object != nullptr ? object->find("z") : nullptr;
        // Matches the text "-9" only; a numeric status takes its message from "c".
        const bool refusedWithMinusNine = status != nullptr && status->isText() && status->asText() == "-9";
        failed(ReplyValue::textAt(object, refusedWithMinusNine ? "b" : "c"), code);
    };
}

// The lambda keeps the bare pointer, so `text` must outlive the request, as the constants
// cannotLink and cannotConnect do. The error's own details are not passed on.
SdkTransport::Failure messageFailure(const MessageFailure& failed, const char* text) {
    return [failed, text](const platform::Error&) {
        if (failed)
            failed(std::string(text));
    };
}

// A network failure has no reply to take a code from, so the fixed code "501" fills the second
// argument that MessageCodeFailure requires.
SdkTransport::Failure paymentFailure(const MessageCodeFailure& failed) {
    return [failed](const platform::Error&) {
        if (failed)
            failed(std::string(cannotConnect), std::string("501"));
    };
}

// The coin and voucher payments share every field but the amounts.
Dictionary paymentFields(const char* way, const Text& roleId, const Text& serverId, const Text& productName,
                         const Text& productDesc, const Text& cpExtend) {
    auto store = ShareVale::sharedInstance();
    // The key map differs from that of orderFields: the app ID is "d" here and "j" there, and "x"
    // holds the role ID here but the order number there. The keys "b", "p" and "xx" are left for
    // the callers, which add their amounts afterwards.
    Dictionary fields;
    HTTP::setObjectForField(fields, Value(way), "z");
    HTTP::setObjectForField(fields, Value(SdkRequest::advertisingIdentifier()), "c");
    HTTP::setObjectForField(fields, field(store->appID()), "d");
    HTTP::setObjectForField(fields, field(store->chanelid()), "e");
    HTTP::setObjectForField(fields, field(store->userName()), "f");
    HTTP::setObjectForField(fields, field(roleId), "x");
    HTTP::setObjectForField(fields, field(serverId), "h");
    HTTP::setObjectForField(fields, field(store->gameID()), "j");
    HTTP::setObjectForField(fields, field(productName), "k");
    HTTP::setObjectForField(fields, field(store->subUserName()), "tr");
    HTTP::setObjectForField(fields, field(productDesc), "l");
    HTTP::setObjectForField(fields, field(cpExtend), "y");
    fields["os"] = "ios";
    return fields;
}

// Takes the text form first, so that a number or a nested object is masked as one text instead of
// being walked member by member.
Value masked(const Value& value) {
    return Value(platform::log::maskSecret(platform::textForm(value)));
}

} // namespace

std::string maskedReplyDescription(const Reply& reply) {
    if (!reply)
        return "(null)";
    // A reply that is not an object has no keys to tell status and message from the rest, so it is
    // masked whole.
    if (!reply->isObject())
        return platform::description::describe(masked(*reply));
    // A separate dictionary is filled, so the reply that goes on to the callbacks keeps its real
    // values. For {"z":"1","b":"ok","c":"t"} the first two are shown as they are and "c" is
    // masked; a key added to the exemption would put its raw value in the log.
    Dictionary shown;
    for (const auto& [key, value] : reply->asObject())
        shown[key] = (key == "z" || key == "b") ? value : masked(value);
    return platform::description::describe(shown);
}

void doGFWxPayWithMoney(const Text& money, const Text& realMoney, const Text& orderNumber,
                        const Text& discount, const Text& roleId, const Text& serverId,
                        const Text& productName, const Text& productDesc, const Text& cpExtend,
                        const std::string& url, const RecordSuccess<NotifyServer>& success,
                        const MessageFailure& failed) {
    Dictionary fields = orderFields(
        {money, realMoney, orderNumber, discount, roleId, serverId, productName, productDesc, cpExtend});
    HTTP::setObjectForField(fields, Value("wx"), "z");
    post(
        url, fields,
        [success, failed](const Reply& reply) {
            if (SdkRequest::statusIsOne(reply, "code")) {
                // Filled by hand instead of through NotifyServer::responseWithDic, because this
                // reply carries the address directly as the text under "data".
                auto record = std::make_shared<NotifyServer>();
                // An accepted reply whose "data" is missing or is not a text or number still
                // counts as success, with an absent url.
                record->setUrl(ReplyValue::textAt(&*reply, "data"));
                if (success)
                    success(record);
            } else if (failed) {
                failed(ReplyValue::textAt(SdkRequest::object(reply), "msg"));
            }
        },
        messageFailure(failed, cannotLink));
}

// Bypasses SdkRequest::post, so it has to build the full URL with urlForPath itself. Reply
// handling is the shared recordReply, but the failure handler is its own because it logs the error
// before reporting it.
void doAlipayAppPayWithMoney(const Text& money, const Text& realMoney, const Text& orderNumber,
                             const Text& discount, const Text& roleId, const Text& serverId,
                             const Text& productName, const Text& productDesc, const Text& cpExtend,
                             const std::string& url, const RecordSuccess<AlipayInfo>& success,
                             const MessageFailure& failed) {
    Dictionary fields = orderFields(
        {money, realMoney, orderNumber, discount, roleId, serverId, productName, productDesc, cpExtend});
    HTTP::setObjectForField(fields, Value("zfb"), "z");
    platform::kit::HttpClient::postForm(SdkRequest::urlForPath(url), fields,
                                        recordReply<AlipayInfo>("z", "b", success, failed),
                                        [failed](const platform::Error& error) {
                                            // Logged before the callback is tested, so the line is
                                            // written even when no failure callback was given.
                                            platform::log::write("error = " + describeError(error));
                                            if (failed)
                                                failed(std::string(cannotLink));
                                        });
}

void doH5PayWithMoney(const Text& money, const Text& realMoney, const Text& orderNumber, const Text& discount,
                      const Text& payType, const Text& roleId, const Text& serverId, const Text& productName,
                      const Text& productDesc, const Text& cpExtend,
                      const RecordSuccess<NotifyServer>& success, const MessageFailure& failed) {
    Dictionary fields = orderFields(
        {money, realMoney, orderNumber, discount, roleId, serverId, productName, productDesc, cpExtend});
    // Unlike the other two orders, whose way is a fixed text, the caller chooses it here; a
    // missing one is sent as "".
    HTTP::setObjectForField(fields, field(payType), "z");
    // The common handler is built first and then copied into the lambda below, which adds only the
    // log line around it.
    auto judge = recordReply<NotifyServer>("z", "b", success, failed);
    post(
        "Jzpayzk/pay", fields,
        [judge](const Reply& reply) {
            // Goes through maskedReplyDescription, since the raw reply must not reach the log; it
            // runs before the judgement so that refused and missing replies are logged too.
            platform::log::write("H5支付信息 = " + maskedReplyDescription(reply));
            judge(reply);
        },
        messageFailure(failed, cannotLink));
}

void GetMyPtbMoneyWithsuccess(const RecordSuccess<GetMyPtbResult>& success, const MessageFailure& failed) {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    HTTP::setObjectForField(fields, field(store->appID()), "z");
    HTTP::setObjectForField(fields, field(store->userName()), "b");
    // The balance queries find the refusal message under "c", where the wallet and H5 orders find
    // it under "b".
    post("Ttbpay/getTTB", fields, recordReply<GetMyPtbResult>("z", "c", success, failed),
         messageFailure(failed, cannotConnect));
}

void doPtbPayWithMoney(const Text& money, const Text& realMoney, const Text& /*orderNumber*/,
                       const Text& discount, const Text& roleId, const Text& serverId,
                       const Text& productName, const Text& productDesc, const Text& cpExtend,
                       const RecordSuccess<PtbPay>& success, const MessageCodeFailure& failed) {
    Dictionary fields = paymentFields("ptb", roleId, serverId, productName, productDesc, cpExtend);
    // "b" holds the real amount and "p" the asked one; together with "xx" they complete the fields
    // that paymentFields left open.
    HTTP::setObjectForField(fields, field(realMoney), "b");
    HTTP::setObjectForField(fields, field(money), "p");
    HTTP::setObjectForField(fields, field(discount), "xx");
    post("Ttbpay/ttbnew", fields, paymentReply<PtbPay>(success, failed), paymentFailure(failed));
}

void doDjqPayWithMoney(const Text& money, const Text& roleId, const Text& serverId, const Text& productName,
                       const Text& productDesc, const Text& cpExtend,
                       const RecordSuccess<DiscountPayWay>& success, const MessageCodeFailure& failed) {
    Dictionary fields = paymentFields("djq", roleId, serverId, productName, productDesc, cpExtend);
    // A voucher payment has a single amount, so `money` itself goes under "b", and neither "p" nor
    // "xx" is sent.
    HTTP::setObjectForField(fields, field(money), "b");
    post("Ttbpay/djqpay", fields, paymentReply<DiscountPayWay>(success, failed), paymentFailure(failed));
}

void GetMyDiscountMoneyWithsuccess(const RecordSuccess<GetMyDiscountResult>& success,
                                   const MessageFailure& failed) {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    HTTP::setObjectForField(fields, field(store->appID()), "z");
    HTTP::setObjectForField(fields, field(store->userName()), "b");
    // The voucher query also names the game, which the coin query does not.
    HTTP::setObjectForField(fields, field(store->gameID()), "c");
    post("Ttbpay/getDJQ", fields, recordReply<GetMyDiscountResult>("z", "c", success, failed),
         messageFailure(failed, cannotConnect));
}

void GetServiceQQAndPhonesuccess(const RecordSuccess<HelpQQAndTel>& success, const MessageFailure& failed) {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    HTTP::setObjectForField(fields, field(store->appID()), "z");
    // This reply has its status under "code" and its message under "msg", not under letters as in
    // the balance queries.
    post("Service/getkefu", fields, recordReply<HelpQQAndTel>("code", "msg", success, failed),
         messageFailure(failed, cannotConnect));
}

void payRecordsWithStatus(const Text& status, const Text& page, const RecordSuccess<OrderRecords>& success,
                          const MessageFailure& failed) {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    // The user name is "z" and the app ID "b" here, the reverse of the balance queries.
    HTTP::setObjectForField(fields, field(store->userName()), "z");
    HTTP::setObjectForField(fields, field(store->appID()), "b");
    // Status and page are passed on as given, without a range check; a missing one is sent as "".
    HTTP::setObjectForField(fields, field(status), "c");
    HTTP::setObjectForField(fields, field(page), "d");
    post("pay/payRecords", fields, recordReply<OrderRecords>("code", "msg", success, failed),
         messageFailure(failed, cannotConnect));
}

void getGameDetailInfosuccess(const ValueSuccess& success, const MessageFailure& failed) {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    HTTP::setObjectForField(fields, field(store->appID()), "z");
    HTTP::setObjectForField(fields, field(store->gameID()), "b");
    post(
        "d", fields,
        [success, failed](const Reply& reply) {
            if (SdkRequest::statusIsOne(reply, "code")) {
                if (success) {
                    const Value* data = reply->find("data");
                    // The value is copied into its own optional, so the callback gets no pointer
                    // into the reply. It must accept an empty optional, because an accepted reply
                    // without "data" still counts as success.
                    success(data != nullptr ? std::optional<Value>(*data) : std::nullopt);
                }
            } else if (failed) {
                failed(ReplyValue::textAt(SdkRequest::object(reply), "msg"));
            }
        },
        messageFailure(failed, cannotConnect));
}

void getGiffCodeForInfoid(const Text& /*infoId*/, const TextSuccess& /*success*/,
                          const MessageFailure& /*failed*/) {}

void GetGamePresentHtmlsuccess(const TextSuccess& /*success*/, const MessageFailure& /*failed*/) {}

void GetPayWayssuccess(const ValueSuccess& success, const MessageFailure& failed) {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    HTTP::setObjectForField(fields, field(store->appID()), "z");
    HTTP::setObjectForField(fields, field(store->gameID()), "b");
    HTTP::setObjectForField(fields, Value(SdkRequest::advertisingIdentifier()), "h");
    fields["os"] = "ios";
    post(
        "Paysec/getPayWayios", fields,
        [success, failed](const Reply& reply) {
            if (!SdkRequest::statusIsOne(reply, "code")) {
                if (failed)
                    failed(ReplyValue::textAt(SdkRequest::object(reply), "msg"));
                return;
            }
            const Value* data = reply->find("data");
            // An accepted reply without a list ends silently: failed is kept for refusals and
            // network failures.
            if (data == nullptr || !data->isArray())
                return;
            for (const Value& way : data->asArray()) {
                // An element that is not an object is skipped and the walk goes on.
                if (!way.isObject())
                    continue;
                const ReplyText kind = ReplyValue::textAt(&way, "z");
                // textAt turns a number into text first, so 2 and "2" both match. For
                // [{"z":"1","d":"a"},{"z":2,"d":"b"},{"z":"2","d":"c"}] success gets "b" and the
                // third element is not read.
                if (kind && platform::leadingInteger(*kind) == 2) {
                    if (success) {
                        const Value* d = way.find("d");
                        success(d != nullptr ? std::optional<Value>(*d) : std::nullopt);
                    }
                    // Stops at the first match, which keeps success to one call per request.
                    return;
                }
            }
        },
        messageFailure(failed, cannotConnect));
}

} // namespace PVPayAPI
