#pragma once
// The payment requests that any object can run: the orders for the wallet app, the WeChat page and
// an H5 page, payment in platform coins and in vouchers, the balances, service contacts, pay
// records, game detail and pay ways. Each fills its fields (a missing value is sent as ""; money,
// discounts and order numbers exactly as the caller formatted them), posts them to the SDK server,
// tests the reply's status and ends in at most one of its two callbacks, on the main thread.
// Nothing is returned, thrown or retried; a missing callback is skipped.
//
// Two lines are logged: "error = ..." when the wallet-app order cannot reach the server, and
// "H5支付信息 = ..." with every H5 order reply, whose values other than status and message are
// masked (they carry the payment page's address and tokens).

#include "sdk/api/AlipayInfo.h"
#include "sdk/api/DiscountPayWay.h"
#include "sdk/api/GetMyDiscountResult.h"
#include "sdk/api/GetMyPtbResult.h"
#include "sdk/api/HelpQQAndTel.h"
#include "sdk/api/NotifyServer.h"
#include "sdk/api/OrderRecords.h"
#include "sdk/api/PtbPay.h"
#include "sdk/api/ReplyValue.h"

#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace PVPayAPI {

using Text = std::optional<std::string>;

template <class Record> using RecordSuccess = std::function<void(const std::shared_ptr<Record>& record)>;
using ValueSuccess = std::function<void(const std::optional<platform::Value>& data)>;
using TextSuccess = std::function<void(const ReplyText& text)>;
using MessageFailure = std::function<void(const ReplyText& message)>;
using MessageCodeFailure = std::function<void(const ReplyText& message, const ReplyText& code)>;

// The texts of a network failure: the three orders use the first, everything else the second.
inline constexpr const char* cannotLink = "无法链接服务器";
inline constexpr const char* cannotConnect = "无法连接服务器";

// WeChat-page order on the path `url` ("Wxh5/h5pay" or "Wxh5new/h5pay"). Accepted ("code" "1"):
// success with a record whose only value is `url` (reply "data"). Refused: failed(reply "msg").
void doGFWxPayWithMoney(const Text& money, const Text& realMoney, const Text& orderNumber,
                        const Text& discount, const Text& roleId, const Text& serverId,
                        const Text& productName, const Text& productDesc, const Text& cpExtend,
                        const std::string& url, const RecordSuccess<NotifyServer>& success,
                        const MessageFailure& failed);

// Wallet-app order on the path `url` through the HTTP client (form fields, JSON reply). Accepted
// ("z" "1"): success(AlipayInfo). Refused: failed(reply "b"). Network failure: the line
// "error = ..." then failed("无法链接服务器").
void doAlipayAppPayWithMoney(const Text& money, const Text& realMoney, const Text& orderNumber,
                             const Text& discount, const Text& roleId, const Text& serverId,
                             const Text& productName, const Text& productDesc, const Text& cpExtend,
                             const std::string& url, const RecordSuccess<AlipayInfo>& success,
                             const MessageFailure& failed);

// H5 order ("Jzpayzk/pay"). Every reply is logged first; accepted ("z" "1"):
// success(NotifyServer); refused: failed(reply "b").
void doH5PayWithMoney(const Text& money, const Text& realMoney, const Text& orderNumber, const Text& discount,
                      const Text& payType, const Text& roleId, const Text& serverId, const Text& productName,
                      const Text& productDesc, const Text& cpExtend,
                      const RecordSuccess<NotifyServer>& success, const MessageFailure& failed);

// "Ttbpay/getTTB".
void GetMyPtbMoneyWithsuccess(const RecordSuccess<GetMyPtbResult>& success, const MessageFailure& failed);

// "Ttbpay/ttbnew". The order number is not sent. Accepted: success(PtbPay). Refused with "z" "-9":
// failed(reply "b", "-9"); with any other "z": failed(reply "c", reply "z"). No reply: failed with
// neither. Network failure: failed("无法连接服务器", "501").
void doPtbPayWithMoney(const Text& money, const Text& realMoney, const Text& orderNumber,
                       const Text& discount, const Text& roleId, const Text& serverId,
                       const Text& productName, const Text& productDesc, const Text& cpExtend,
                       const RecordSuccess<PtbPay>& success, const MessageCodeFailure& failed);

// "Ttbpay/djqpay". Outcomes as the coin payment.
void doDjqPayWithMoney(const Text& money, const Text& roleId, const Text& serverId, const Text& productName,
                       const Text& productDesc, const Text& cpExtend,
                       const RecordSuccess<DiscountPayWay>& success, const MessageCodeFailure& failed);

// "Ttbpay/getDJQ".
void GetMyDiscountMoneyWithsuccess(const RecordSuccess<GetMyDiscountResult>& success,
                                   const MessageFailure& failed);
// "Service/getkefu".
void GetServiceQQAndPhonesuccess(const RecordSuccess<HelpQQAndTel>& success, const MessageFailure& failed);
// "pay/payRecords".
void payRecordsWithStatus(const Text& status, const Text& page, const RecordSuccess<OrderRecords>& success,
                          const MessageFailure& failed);
// Posts to the path "d" (the request has never had a path of its own). Accepted: success with the
// reply's "data" as it is (nothing when it is missing).
void getGameDetailInfosuccess(const ValueSuccess& success, const MessageFailure& failed);

// Do nothing; neither callback is called.
void getGiffCodeForInfoid(const Text& infoId, const TextSuccess& success, const MessageFailure& failed);
void GetGamePresentHtmlsuccess(const TextSuccess& success, const MessageFailure& failed);

// "Paysec/getPayWayios" (the second builder; the payment centre builds its own). Accepted ("code"
// "1"): the "data" list is walked in order and the first object whose "z" reads as the integer 2
// gives its "d" to success as it is (text, number, object, list or null; nothing when that object
// has no "d"); no such element (or a "data" that is not a list) calls nothing.
void GetPayWayssuccess(const ValueSuccess& success, const MessageFailure& failed);

// The reply as the H5 line shows it: status "z" and message "b" as they are, every other value
// masked; "(null)" for no reply.
std::string maskedReplyDescription(const std::optional<platform::Value>& reply);

} // namespace PVPayAPI
