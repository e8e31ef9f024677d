#pragma once
// The account requests that any object can run: sign-in, sign-up by name and by phone, the SMS
// code, the real-name check, the sign-in notice, the sign-out report, the role report and the
// sub-account list. Each fills its fields (a missing value is sent as ""), posts them to the SDK
// server, tests the reply's status and ends in at most one of its two callbacks, on the main
// thread. Nothing is returned, thrown or retried; a missing callback is skipped.
//
// Nothing here logs a field or a reply: they carry passwords, session ids and signs.

#include "sdk/api/DMNSubNameModel.h"
#include "sdk/api/GetNotice.h"
#include "sdk/api/LoginResult.h"
#include "sdk/api/RegisterResult.h"
#include "sdk/api/ReplyValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace PVLoginAPI {

using Text = std::optional<std::string>;

using LoginSuccess = std::function<void(const std::shared_ptr<LoginResult>& result)>;
using RegisterSuccess = std::function<void(const std::shared_ptr<RegisterResult>& result)>;
using NoticeSuccess = std::function<void(const std::shared_ptr<GetNotice>& notice)>;
using MessageSuccess = std::function<void(const ReplyText& message)>;
using RoleSuccess = std::function<void()>;
using SubNameSuccess = std::function<void(const DMNSubNameModel::List& subNames)>;
using MessageFailure = std::function<void(const ReplyText& message)>;
using MessageCodeFailure = std::function<void(const ReplyText& message, const ReplyText& code)>;

// The texts of a network failure; each request uses one of the two.
inline constexpr const char* cannotConnect = "无法连接服务器";
inline constexpr const char* cannotLink = "无法链接服务器";

// "login/dologin". Accepted ("z" "1"): the remembered accounts are updated, then success. Refused:
// failed(reply "x", reply "z"). No reply: no callback. Network failure: failed("无法连接服务器",
// "501"), then the toast "无法连接服务器".
void LonginWithUsername(const Text& userName, const Text& passWorld, const LoginSuccess& success,
                        const MessageCodeFailure& failed);

// "login/register". Accepted: success(RegisterResult). Refused: failed(reply "d"); no reply:
// failed(absent). Network failure: failed("无法链接服务器").
void registerNewWithUsername(const Text& userName, const Text& passWorld, const RegisterSuccess& success,
                             const MessageFailure& failed);

// "login/yzm", with "c" the number 4. Accepted: success with a record whose only field is
// `mesage` (reply "d"). Otherwise as the sign-up by name.
void getAuthCodeWithPhoneNumber(const Text& phoneNumber, const RegisterSuccess& success,
                                const MessageFailure& failed);

// "login/phoneRegister". Outcomes as the sign-up by name.
void registerNewWithPhoneNumber(const Text& phoneNumber, const Text& authCode, const Text& passWorld,
                                const RegisterSuccess& success, const MessageFailure& failed);

// "login/idcheck" for the signed-in user. Accepted: success(reply "b"); refused: failed(reply "b");
// no reply: no callback; network failure: failed("无法连接服务器"), then that toast.
void postRealNameToServerWithRealName(const Text& realName, const Text& userNumber,
                                      const MessageSuccess& success, const MessageFailure& failed);

// "Sdkmsg/indexios" through the HTTP client (form fields, JSON reply). Accepted ("code" "1"):
// success(GetNotice). Refused or no reply: failed("获取失败", reply "code"). Network failure:
// failed("无法链接服务器", "501").
void GetNoticeWithSuccess(const NoticeSuccess& success, const MessageCodeFailure& failed);

// "login/logout". On any reply, or none, the stored user name becomes "" and the toast "退出成功"
// is shown; a network failure changes nothing.
void LonginOutSendToService();

// "user/setRole" with the stored "roleInfo". Accepted when the integer at the start of "code" is 1
// (text or number): success(). Otherwise failed("信息错误"); no reply: no callback; network
// failure: failed("无法链接服务器").
void SetRoleInfoWithInfosuccess(const RoleSuccess& success, const MessageFailure& failed);

// "login/iosxiaohao" through DMNNetTool. Accepted ("code" "1"): success with one record per
// object element of "data", in reply order. Nothing else calls anything; `failed` is never called.
void getSubNameListWithUserName(const Text& userName, const SubNameSuccess& success,
                                const MessageFailure& failed);

// Keeps "PV_accounts" after an accepted sign-in: the entry of the record's user name moves to the
// end with the record's password. A reply without "b" or "c" stands for the name or password that
// the accepted request sent, so every entry holds both.
void userLoginInfoWriteToLocal(const LoginResult& result, const std::string& sentUserName,
                               const std::string& sentPassWord);

} // namespace PVLoginAPI
