/*
 * Forms the entry points a host application calls for payment, sign-in, sign-out, role data and
 * returned URLs, and passes each on to the part that does the work. Callbacks are wrapped on the
 * way: text codes become integers and arguments change order to suit the host's signatures. The
 * URL entry points share one path, which hands payment returns to the wallet service and its
 * result to PVPayPlug. Role data travels through the user defaults, so it must be stored before
 * the role request starts.
 */
#include "sdk/facade/PvelSDK.h"

#include "platform/foundation/Url.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/wallet/WalletService.h"
#include "sdk/account/PVAlterLoginVC.h"
#include "sdk/api/PVLoginAPI.h"
#include "sdk/core/ShareVale.h"
#include "sdk/ui/HelperButtonVisibility.h"
#include "sdk/payment/PVNewPayVC.h"
#include "sdk/payment/PVPayPlug.h"

namespace {

bool isFilled(const PvelSDK::Text& text) {
    return text && !text->empty();
}

// URLs that are not payment returns are dropped without a word, so the host may pass in every URL
// it is opened with. The PVPayPlug instance is looked up when the result arrives, not when the URL
// is handed over.
void handOver(const std::string& url) {
    if (!PvelSDK::isReturnURL(url))
        return;
    platform::WalletService::shared()->processOrderWithPaymentResult(
        url,
        [](const platform::Dictionary& result) { PVPayPlug::sharedInstance()->setAlipayResultDic(result); });
}

} // namespace

// A missing code comes out as 0, so the host cannot tell it from a code of "0".
std::int64_t PvelSDK::codeFromText(const Text& code) {
    return code ? platform::leadingInteger(*code) : 0;
}

// Scheme and host must both match exactly; path and query are not looked at. Text that does not
// parse as a URL is no return URL.
bool PvelSDK::isReturnURL(const std::string& url) {
    const auto parsed = platform::Url::parse(url);
    return parsed && parsed->scheme() == PVPayPlug::returnScheme() && parsed->host() == kReturnHost;
}

void PvelSDK::loadToPayVCWithroleid(const Text& roleid, const Text& money, const Text& serverid,
                                    const Text& productName, const Text& productDesc, const Text& attach,
                                    PaySuccess success, PayFaild faild) {
    // The order differs from this method's own: serverid comes before money, and attach before the
    // product texts. All are of type Text, so the compiler would not notice a swap.
    PVNewPayVC::loadToPayVCWithroleid(
        roleid, serverid, money, attach, productName, productDesc,
        [success = std::move(success)](const Text& message, const Text& paidMoney) {
            success(message, paidMoney);
        },
        [faild = std::move(faild)](const Text& message, const Text& code, const Text& paidMoney) {
            faild(message, codeFromText(code), paidMoney);
        });
}

void PvelSDK::loadLoginViewResultSuccess(LoginSuccess success, LoginFailed failed) {
    // Set before the login view is loaded, so that the handler is in place by the time the view
    // can use it.
    PVAlterLoginVC::setLoginOutHandler(&PvelSDK::LoginOut);
    PVAlterLoginVC::loadAlterLoginVCResultSuccess(
        [success = std::move(success)](const Text& loginTime, const Text& userName, const Text& sign) {
            success(loginTime, userName, sign);
        },
        [failed = std::move(failed)](const Text& message, const Text& code) {
            // The view reports message then code; the host gets code then message.
            failed(codeFromText(code), message);
        });
}

void PvelSDK::LoginOut() {
    HelperButtonVisibility::setHidden(true);
    PVLoginAPI::LonginOutSendToService();
    // Stored whatever becomes of the service call, since no result of it is looked at here. The
    // setter flushes, so the new style is persisted at once.
    ShareVale::sharedInstance()->setLoginStyle(kLoginStyleAfterLoginOut);
}

void PvelSDK::SetUserInfoDataWithRoleId(const Text& roleId, const Text& roleName, const Text& roleLevel,
                                        const Text& zoneId, const Text& zoneName, const Text& attach,
                                        const RoleBlock& block) {
    // Tells the host the outcome by number: 2 for a missing or empty required field, 1 for
    // success, 0 for a failed request. attach is not in the list because it may be absent and is
    // then stored as an empty text. Past this loop the five optionals hold a value, which the
    // dereferences below rely on.
    for (const Text* required : {&roleId, &roleName, &roleLevel, &zoneId, &zoneName})
        if (!isFilled(*required)) {
            // Called before this method returns, with nothing stored and no request made.
            block(2);
            return;
        }
    // Written to disk whenever the store next flushes; the role request reads it back from memory.
    platform::UserDefaults::standard()->set(kRoleInfoKey, platform::Dictionary{{"roleId", *roleId},
                                                                               {"roleName", *roleName},
                                                                               {"roleLevel", *roleLevel},
                                                                               {"zoneId", *zoneId},
                                                                               {"zoneName", *zoneName},
                                                                               {"ext", attach.value_or("")}});
    // Both handlers hold their own copy of block, because the reference parameter may be gone when
    // the reply arrives. The failure text is not passed on; the host sees only 0.
    PVLoginAPI::SetRoleInfoWithInfosuccess([block] { block(1); },
                                           [block](const PVLoginAPI::Text&) { block(0); });
}

void PvelSDK::handleOpenURL(platform::Application& /*application*/, const std::string& url) {
    handOver(url);
}

void PvelSDK::openURLFromSource(platform::Application& /*application*/, const std::string& url,
                                const std::string& /*sourceApplication*/, const std::string& /*annotation*/) {
    handOver(url);
}

void PvelSDK::openURL(platform::Application& /*application*/, const std::string& url,
                      const std::map<std::string, std::string>& /*options*/) {
    handOver(url);
}
