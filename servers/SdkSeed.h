#pragma once
// Accounts, balances, flags, pay ways, sub-accounts and notices put into the stand-in SDK server
// before a local run or a test, from one JSON object (`sdk_server --seed FILE`):
//
//   {"accounts": [{"name": "player01", "password": "Pass-1", "phone": "13800138000",
//                  "coins": "1000", "vouchers": "50", "realNameVerified": false, "isCancel": "1",
//                  "payWays": "1,4,7", "discount": "0.8",
//                  "game": "778", "subAccounts": ["小号一", "小号二"]}],
//    "notices": [{"game": "778", "content": "开服公告", "status": "1"}]}
//
// Only "name" is required. "password" is required for a new account and replaces the stored one
// of an existing account. Coins are whole or hundredth platform coins, vouchers yuan, each a
// decimal text or a number. "content": null publishes a notice whose content is null. An
// existing account gets the values given and keeps the rest. Sub-accounts are added for "game"
// ("" when absent) up to the limit, after those it already has.

#include "servers/SdkServices.h"

#include "platform/foundation/Value.h"

#include <string>

namespace servers {

class SdkSeed {
public:
    // False, with the reason, at the first bad entry; the entries before it stay applied.
    static bool apply(SdkServices& services, const platform::Value& seed, std::string* error = nullptr);
    // Reads the JSON file and applies it.
    static bool applyFile(SdkServices& services, const std::string& path, std::string* error = nullptr);
};

} // namespace servers
