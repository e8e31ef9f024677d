#pragma once
// The stand-in SDK server's web pages, each a GET on the server base:
//
//   /sdkapi/Agreement/xieyi     the user agreement
//   /Appview/User/forgetpwd     how to recover a forgotten password
//   /Appview/User/sdkuser       the account: name, real-name state, balances, latest orders  (*)
//   /Appview/Gift/sdkgift       gifts                                                       (*)
//   /Appview/user/gg            the game's notice                                           (*)
//   /Appview/Kefu/kefu          service contacts (QQ link, telephone)                       (*)
//   /Appview/user/gl            guides                                                      (*)
//   /cdcloud/welcome/box        the box app's download page ("?ag=<channel>")
//   /sdkapi/Wxh5/page?order=ID  the WeChat payment page of an order; its button POSTs the
//                               order to the same path, which marks a created order paid
//
// (*) user-centre pages: the signed query (UserCentreQuery) under the user-centre key, and a live
// session of the named account with the query's session id; otherwise a 403 error page. Queries
// are outside input: bounded, escaped wherever a value is shown, and never logged.

#include "servers/SdkServiceContext.h"
#include "servers/base/HttpReply.h"
#include "servers/base/HttpRequest.h"

namespace servers {

class SdkPages {
public:
    static constexpr const char* userCentreKeySetting = "UserCentreSignKey";

    explicit SdkPages(SdkServiceContext& context) : context_(context) {}
    void install(SdkServer& server);

    HttpReply agreement(const HttpRequest& request);
    HttpReply forgottenPassword(const HttpRequest& request);
    HttpReply account(const HttpRequest& request);
    HttpReply gifts(const HttpRequest& request);
    HttpReply notices(const HttpRequest& request);
    HttpReply service(const HttpRequest& request);
    HttpReply guides(const HttpRequest& request);
    HttpReply boxDownload(const HttpRequest& request);
    HttpReply weChatPayPage(const HttpRequest& request);
    HttpReply weChatPay(const HttpRequest& request);

private:
    struct SignedIn {
        std::string userName, gameId;
    };
    // The signed-in account of a user-centre page, or the error page that refuses it.
    std::variant<SignedIn, HttpReply> signedIn(const HttpRequest& request);
    // The WeChat page's order, or the error page.
    std::variant<SdkOrder, HttpReply> payableOrder(const std::string& orderId);

    SdkServiceContext& context_;
};

} // namespace servers
