#pragma once
// Where the aggregation server is and what the adapter shares with it, all settings of the
// settings property list (never literals in code, never logged):
//
//   AggregationServerBaseURL   base URL, e.g. "http://127.0.0.1:18720/"; each request goes to the
//                              base URL followed by its path ("/init", "/login/index", ...)
//   AggregationSignKey         the signing key of the role and order signs (32 hex digits)
//   AggregationPlatformId      the channel's platform id ("256")
//
// A missing setting gives the empty text (the settings reader logs the key's name): a request
// then fails as an unsupported URL, and a sign made without its key is refused by the server.

#include <string>
#include <string_view>

class AggregationServer {
public:
    static constexpr const char* kBaseUrlSetting = "AggregationServerBaseURL";
    static constexpr const char* kSignKeySetting = "AggregationSignKey";
    static constexpr const char* kPlatformIdSetting = "AggregationPlatformId";

    static constexpr const char* kInitPath = "/init";
    static constexpr const char* kLoginIndexPath = "/login/index";
    static constexpr const char* kLoginEnterPath = "/login/enter";
    static constexpr const char* kRoleIndexPath = "/role/index";
    static constexpr const char* kOrderIndexPath = "/order/index";

    // The os_type every request but /login/enter carries: this client's kind of system.
    static constexpr const char* kOsType = "2";

    // The base URL without its final "/" followed by the path.
    static std::string url(std::string_view path);
    static std::string signingKey();
    static std::string platformId();
};
