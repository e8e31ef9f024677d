#pragma once
// The one way into the game-platform SDK from outside: class methods only, no state. Each method
// forwards to the part of the SDK that does the work (the sign-in host, the payment centre, the
// account requests, the wallet-app bridge); for sign-in and payment it wraps the caller's
// callbacks so that the caller receives result codes as integers (codeFromText).
//
// Result contracts, as the caller receives them:
//
//   sign-in   success(loginTime, userName, sign) once per accepted sign-in, just before the
//             screen closes; failed(code, message) for every refused attempt (the server's code,
//             501 "无法连接服务器" unreachable, -8 a failed sign-up) and failed(-9, "注销") when the
//             player signs out in the user centre, to the first accepted sign-in's callback. The
//             screen stays open after a failure; there is no cancel result.
//   payment   success(message, money) or faild(message, code, money), money exactly as given;
//             closing the centre without paying calls neither.
//   role      block(2) a required field absent or empty (nothing stored or sent), block(1)
//             accepted, block(0) refused or unreachable; no call when the reply cannot be read.
//
// Every callback argument is required (called without a test). Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace platform {
class Application;
}

class PvelSDK {
public:
    using Text = std::optional<std::string>;
    using LoginSuccess = std::function<void(const Text& loginTime, const Text& userName, const Text& sign)>;
    using LoginFailed = std::function<void(std::int64_t code, const Text& message)>;
    using PaySuccess = std::function<void(const Text& message, const Text& money)>;
    using PayFaild = std::function<void(const Text& message, std::int64_t code, const Text& money)>;
    using RoleBlock = std::function<void(std::int64_t result)>;

    static constexpr const char* kRoleInfoKey = "roleInfo";
    // The wallet app's returning URLs: scheme "PorvelAliPayScheme" + game id, this host.
    static constexpr const char* kReturnHost = "safepay";
    // What LoginOut leaves as the sign-in style: the next screen prefills, never signs in again.
    static constexpr std::uint64_t kLoginStyleAfterLoginOut = 2;

    PvelSDK() = delete;

    // Opens the payment centre: roleid, ServiceID = serverid, aliPayMoney = money, cpExtend =
    // attach, productName, productDesc. The centre keeps them until the next payment request.
    static void loadToPayVCWithroleid(const Text& roleid, const Text& money, const Text& serverid,
                                      const Text& productName, const Text& productDesc, const Text& attach,
                                      PaySuccess success, PayFaild faild);

    // Opens the sign-in screen. Also sets the sign-in host's sign-out hook to LoginOut, so the
    // floating button's sign-out action signs the SDK out.
    static void loadLoginViewResultSuccess(LoginSuccess success, LoginFailed failed);

    // Hides the first subview of the key window whose class name is exactly "DMNHelperBtn", sends
    // the sign-out report (its reply empties the stored user name) and stores the sign-in style 2
    // at once. No callback.
    static void LoginOut();

    // Tests roleId, roleName, roleLevel, zoneId, zoneName (absent or "" gives block(2)), stores
    // {"roleId", "roleName", "roleLevel", "zoneId", "zoneName", "ext": attach} under "roleInfo"
    // without flushing, and sends the role request. attach is not tested; absent reads "".
    static void SetUserInfoDataWithRoleId(const Text& roleId, const Text& roleName, const Text& roleLevel,
                                          const Text& zoneId, const Text& zoneName, const Text& attach,
                                          const RoleBlock& block);

    // The three forms of a returning URL (the platform delegates' forms); only the URL is read.
    // A URL whose scheme is exactly the return scheme (letter case included) and whose host is
    // exactly "safepay" goes to the wallet service, whose result reaches PVPayPlug; any other URL
    // is ignored.
    static void handleOpenURL(platform::Application& application, const std::string& url);
    static void openURLFromSource(platform::Application& application, const std::string& url,
                                  const std::string& sourceApplication, const std::string& annotation);
    static void openURL(platform::Application& application, const std::string& url,
                        const std::map<std::string, std::string>& options);

    // A code text as an integer: leading white space skipped, an optional sign, then decimal
    // digits up to the first other character; no digits, or no text, give 0.
    static std::int64_t codeFromText(const Text& code);
    // Whether the URL is one of the wallet app's returns for this game.
    static bool isReturnURL(const std::string& url);
};
