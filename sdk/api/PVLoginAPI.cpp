/*
 * Turns account operations into form posts and their replies into callbacks. A request reads what
 * it needs from the shared ShareVale, fills a Dictionary under short wire keys, and passes it on
 * with one closure for a reply and, except for sign-out and the sub-account list, one for a
 * network failure. The same letter can mean different things in different requests and replies, so
 * keys must be checked per path. State outlives a request in two places: an accepted sign-in
 * updates the remembered accounts, and a sign-out reply empties the user name that later requests
 * send.
 */
#include "sdk/api/PVLoginAPI.h"

#include "sdk/api/SdkRequest.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/kit/HttpClient.h"
#include "sdk/core/DMNNetTool.h"
#include "sdk/core/NSMutableDictionary+HTTP.h"
#include "sdk/core/NetWorkManager.h"
#include "sdk/core/RememberedAccounts.h"
#include "sdk/core/ShareVale.h"

using platform::Dictionary;
using platform::Value;
using Reply = std::optional<platform::Value>;
using SdkRequest::field;
using SdkRequest::post;

namespace PVLoginAPI {

namespace {

// The reply handling shared by the two sign-ups and the SMS code: refusal and no reply both give
// the reply's "d" (absent when there is no reply).
SdkTransport::Success registerReply(const RegisterSuccess& success, const MessageFailure& failed,
                                    bool messageOnly) {
    // The closure holds copies of both callbacks and the flag, so it stays valid after the request
    // function has returned and its reference parameters are gone.
    return [success, failed, messageOnly](const Reply& reply) {
        const Value* object = SdkRequest::object(reply);
        if (SdkRequest::statusIsOne(reply, "z")) {
            std::shared_ptr<RegisterResult> result;
            // The SMS code reply is reduced to its message, so the other fields of the record stay
            // at their defaults; a sign-up gets the whole record from its own factory.
            if (messageOnly) {
                result = std::make_shared<RegisterResult>();
                result->setMesage(ReplyValue::textAt(object, "d"));
            } else {
                result = RegisterResult::responseWithDic(object);
            }
            if (success)
                success(result);
        } else if (failed) {
            failed(ReplyValue::textAt(object, "d"));
        }
    };
}

// The error's details are dropped and the caller gets the fixed text `cannotLink`. No toast is
// shown here, which is why sign-in and the real-name check, which do show one, write their own
// failure closures.
SdkTransport::Failure linkFailure(const MessageFailure& failed) {
    return [failed](const platform::Error&) {
        if (failed)
            failed(std::string(cannotLink));
    };
}

// The fields every sign-in and sign-up sends after the name and password.
void setDeviceFields(Dictionary& fields, ShareVale& store) {
    // These calls take the keys "c", "d", "e", "f" and "x", so a caller must keep its own fields
    // off them. The sign-ups use "z", "b", "h" and, by phone, "i"; the SMS code request needs "c"
    // for its number and therefore does not call this helper.
    HTTP::setObjectForField(fields, field(store.phoneType()), "c");
    HTTP::setObjectForField(fields, field(store.gameID()), "d");
    HTTP::setObjectForField(fields, Value(SdkRequest::advertisingIdentifier()), "e");
    HTTP::setObjectForField(fields, field(store.chanelid()), "f");
    HTTP::setObjectForField(fields, field(store.appID()), "x");
}

// Gives no value both when no role info is stored and when the key is missing from it.
std::optional<Value> roleValue(const std::optional<Value>& roleInfo, std::string_view key) {
    const Value* value = roleInfo ? roleInfo->find(key) : nullptr;
    if (value == nullptr)
        return std::nullopt;
    // Returns a copy, so the result does not depend on the lifetime of `roleInfo`.
    return *value;
}

} // namespace

void LonginWithUsername(const Text& userName, const Text& passWorld, const LoginSuccess& success,
                        const MessageCodeFailure& failed) {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    HTTP::setObjectForField(fields, field(userName), "z");
    HTTP::setObjectForField(fields, field(passWorld), "b");
    setDeviceFields(fields, *store);

    // The sent name and password are copied into the closure because the reply may lack them and
    // the account update needs both. An absent argument is held as "", the same text that goes out
    // on the wire.
    post(
        "login/dologin", fields,
        [success, failed, sentName = userName.value_or(""),
         sentPassword = passWorld.value_or("")](const Reply& reply) {
            if (!reply)
                return; // an unreadable sign-in reply ends the chain without a word
            if (SdkRequest::statusIsOne(reply, "z")) {
                auto result = LoginResult::responseWithDic(&*reply);
                // The accounts are written before the callback runs, so a success handler that
                // reads them already finds this sign-in. The write does not depend on `success`
                // being set.
                userLoginInfoWriteToLocal(*result, sentName, sentPassword);
                if (success)
                    success(result);
            } else if (failed) {
                failed(ReplyValue::textAt(&*reply, "x"), ReplyValue::textAt(&*reply, "z"));
            }
        },
        [failed](const platform::Error&) {
            if (failed)
                failed(std::string(cannotConnect), std::string("501"));
            // Stands outside the test of `failed`, so the user sees the toast even when the caller
            // gave no callback; with one, the callback runs first.
            SdkRequest::toast(cannotConnect);
        });
}

void registerNewWithUsername(const Text& userName, const Text& passWorld, const RegisterSuccess& success,
                             const MessageFailure& failed) {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    HTTP::setObjectForField(fields, field(userName), "z");
    HTTP::setObjectForField(fields, field(passWorld), "b");
    setDeviceFields(fields, *store);
    HTTP::setObjectForField(fields, field(store->version()), "h");
    // The false flag asks registerReply for the full RegisterResult instead of the message alone.
    post("login/register", fields, registerReply(success, failed, false), linkFailure(failed));
}

void getAuthCodeWithPhoneNumber(const Text& phoneNumber, const RegisterSuccess& success,
                                const MessageFailure& failed) {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    HTTP::setObjectForField(fields, field(store->appID()), "z");
    HTTP::setObjectForField(fields, field(phoneNumber), "b");
    HTTP::setObjectForField(fields, Value(4), "c"); // a number on the wire, not the text "4"
    post("login/yzm", fields, registerReply(success, failed, true), linkFailure(failed));
}

void registerNewWithPhoneNumber(const Text& phoneNumber, const Text& authCode, const Text& passWorld,
                                const RegisterSuccess& success, const MessageFailure& failed) {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    HTTP::setObjectForField(fields, field(phoneNumber), "z");
    HTTP::setObjectForField(fields, field(authCode), "i");
    HTTP::setObjectForField(fields, field(passWorld), "b");
    setDeviceFields(fields, *store);
    HTTP::setObjectForField(fields, field(store->version()), "h");
    post("login/phoneRegister", fields, registerReply(success, failed, false), linkFailure(failed));
}

void postRealNameToServerWithRealName(const Text& realName, const Text& userNumber,
                                      const MessageSuccess& success, const MessageFailure& failed) {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    HTTP::setObjectForField(fields, field(realName), "r");
    // The name comes from ShareVale at the time of the call, not from a parameter, so the check
    // applies to whichever user is stored then.
    HTTP::setObjectForField(fields, field(store->userName()), "i");
    HTTP::setObjectForField(fields, field(userNumber), "id");
    post(
        "login/idcheck", fields,
        [success, failed](const Reply& reply) {
            if (!reply)
                return;
            if (SdkRequest::statusIsOne(reply, "z")) {
                if (success)
                    success(ReplyValue::textAt(&*reply, "b"));
            } else if (failed) {
                failed(ReplyValue::textAt(&*reply, "b"));
            }
        },
        [failed](const platform::Error&) {
            if (failed)
                failed(std::string(cannotConnect));
            // As in the sign-in, the toast follows the callback and does not depend on it.
            SdkRequest::toast(cannotConnect);
        });
}

void GetNoticeWithSuccess(const NoticeSuccess& success, const MessageCodeFailure& failed) {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    HTTP::setObjectForField(fields, field(store->userName()), "z");
    HTTP::setObjectForField(fields, field(store->chanelid()), "b");
    HTTP::setObjectForField(fields, field(store->gameID()), "c");
    // Goes straight to HttpClient instead of through post(), so the full URL has to be built here
    // from the path.
    platform::kit::HttpClient::postForm(
        SdkRequest::urlForPath("Sdkmsg/indexios"), fields,
        [success, failed](const Reply& reply) {
            if (SdkRequest::statusIsOne(reply, "code")) {
                // Dereferencing the reply relies on statusIsOne() being false when there is none.
                if (success)
                    success(GetNotice::responseWithDic(&*reply));
            } else if (failed) {
                // This branch also runs without a reply, so the code is read through
                // SdkRequest::object() and not by dereferencing. The message is fixed; the reply's
                // own "msg" is not passed on.
                failed(std::string("获取失败"), ReplyValue::textAt(SdkRequest::object(reply), "code"));
            }
        },
        [failed](const platform::Error&) {
            if (failed)
                failed(std::string(cannotLink), std::string("501"));
        });
}

void LonginOutSendToService() {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    HTTP::setObjectForField(fields, field(store->userName()), "z");
    HTTP::setObjectForField(fields, field(store->phoneType()), "b");
    HTTP::setObjectForField(fields, field(store->gameID()), "c");
    HTTP::setObjectForField(fields, field(store->chanelid()), "e");
    HTTP::setObjectForField(fields, field(store->appID()), "f");
    HTTP::setObjectForField(fields, field(store->version()), "h");
    HTTP::setObjectForField(fields, Value(SdkRequest::advertisingIdentifier()), "d");
    post(
        "login/logout", fields,
        [](const Reply&) {
            // Clearing waits for the reply because a network failure must leave the stored name as
            // it was. The request's own fields were filled earlier and are not affected. The
            // closure fetches the shared instance again, so it captures nothing.
            ShareVale::sharedInstance()->setUserName(std::string());
            SdkRequest::toast("退出成功");
        },
        nullptr);
}

void SetRoleInfoWithInfosuccess(const RoleSuccess& success, const MessageFailure& failed) {
    auto store = ShareVale::sharedInstance();
    // Read once per call, so the six role fields below come from the same stored value even if it
    // is replaced later.
    const std::optional<Value> roleInfo = platform::UserDefaults::standard()->object("roleInfo");
    Dictionary fields;
    HTTP::setObjectForField(fields, field(store->userName()), "z");
    HTTP::setObjectForField(fields, field(store->gameID()), "b");
    HTTP::setObjectForField(fields, roleValue(roleInfo, "roleId"), "c");
    HTTP::setObjectForField(fields, roleValue(roleInfo, "roleName"), "d");
    HTTP::setObjectForField(fields, roleValue(roleInfo, "roleLevel"), "e");
    HTTP::setObjectForField(fields, roleValue(roleInfo, "zoneId"), "f");
    HTTP::setObjectForField(fields, roleValue(roleInfo, "zoneName"), "x");
    HTTP::setObjectForField(fields, roleValue(roleInfo, "ext"), "h");
    HTTP::setObjectForField(fields, field(store->appID()), "i");
    post(
        "user/setRole", fields,
        [success, failed](const Reply& reply) {
            if (!reply)
                return;
            const ReplyText code = ReplyValue::textAt(&*reply, "code");
            // Only the leading integer counts: "1" passes, while "10" gives 10 and is refused. A
            // missing code fails the first half of the test and ends in the failure branch, so it
            // is never dereferenced.
            if (code && platform::leadingInteger(*code) == 1) {
                if (success)
                    success();
            } else if (failed) {
                failed(std::string("信息错误"));
            }
        },
        linkFailure(failed));
}

void getSubNameListWithUserName(const Text& userName, const SubNameSuccess& success,
                                const MessageFailure& /*failed*/) {
    auto store = ShareVale::sharedInstance();
    Dictionary fields;
    HTTP::setObjectForField(fields, field(userName), "z");
    HTTP::setObjectForField(fields, field(store->gameID()), "c");
    HTTP::setObjectForField(fields, field(store->chanelid()), "e");
    HTTP::setObjectForField(fields, field(store->appID()), "f");
    DMNNetTool::sharedInstance()->POST(
        SdkRequest::urlForPath("login/iosxiaohao"), fields,
        [success](const Reply& reply) {
            // This test also guards the `reply->` below: it must come first, since an absent reply
            // may not be dereferenced.
            if (!SdkRequest::statusIsOne(reply, "code"))
                return;
            // A missing "data" still counts as success and delivers an empty list, so the handler
            // must accept zero sub-accounts.
            if (success)
                success(DMNSubNameModel::modelsWithReplyData(reply->find("data")));
        },
        nullptr);
}

void userLoginInfoWriteToLocal(const LoginResult& result, const std::string& sentUserName,
                               const std::string& sentPassWord) {
    // Name and password fall back separately, and just when absent. If "anna" and "pw1" were sent
    // and the reply holds the name "ann" but no password, the entry becomes "ann" with "pw1". An
    // empty text in the reply is a value and is kept, so it does not trigger the fallback.
    RememberedAccounts::remember(result.userName().value_or(sentUserName),
                                 result.urserPwd().value_or(sentPassWord));
}

} // namespace PVLoginAPI
