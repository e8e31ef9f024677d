#pragma once
// The stand-in aggregation server's behaviour: the five paths the channel adapter posts to,
// registered on a loopback server base. Every request is a form body; every answer is JSON
// {"code", "msg", "data"}, with the same number as its HTTP status (200 accepted; 400 a missing,
// unusable or over-long field or a bad money text; 403 a missing or wrong sign, or a wrong
// platform id; 404 an unknown account; 409 a taken order number; 500 a database failure).
//
//   /init          platform_id, game_id, os_type         data.notice_data: the configured notice
//                                                        (AggNotice) or {} for none
//   /login/index   game_id, token, platform_id, uid,     data.super_user_id (one per game and
//                  channel_code, os_type                 user name), data.token (fresh each time)
//   /login/enter   game_id, super_user_id, service_id,   200 for a known account of the game
//                  service_name
//   /role/index    role fields, random, sign             data.role_id (one per account, zone and
//                                                        the game's role id)
//   /order/index   order fields, random, sign            data.order_id (one per game order number)
//
// The role and order signs are checked first (AggSigns) with the signing key of the options; each
// check is logged ("/role/index sign verified (super_user_id 9)", "... sign refused: wrong ..."),
// never the sign or the key. A text counts as given when it is neither empty nor "(null)". Field
// values over kMaxFieldBytes are refused. Handlers run on the server's threads; the database
// serialises them.

#include "servers/agg/AggDatabase.h"
#include "servers/agg/AggNotice.h"
#include "servers/base/LoopbackHttpServer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace servers {

struct AggServicesOptions {
    std::string databasePath;        // "" keeps everything in memory
    std::string signKey;             // the shared signing key; empty: every signed request is refused
    std::string platformId;          // the channel's platform id; empty: not checked
    std::optional<AggNotice> notice; // the launch notice; none: an empty notice_data
    std::function<void(std::string_view)> log; // the server's log; silent when empty
};

class AggServices {
public:
    static constexpr std::size_t kMaxFieldBytes = 1024;

    // Opens the database and registers the five paths. Nothing (with the reason) when the database
    // cannot be opened. The services must outlive the server's stop().
    static std::unique_ptr<AggServices> install(LoopbackHttpServer& server, AggServicesOptions options,
                                                std::string* error = nullptr);

    AggDatabase& database() { return *db_; }

private:
    AggServices(AggServicesOptions options, std::unique_ptr<AggDatabase> db)
        : options_(std::move(options)), db_(std::move(db)) {}

    HttpReply init(const HttpRequest& request);
    HttpReply loginIndex(const HttpRequest& request);
    HttpReply loginEnter(const HttpRequest& request);
    HttpReply roleIndex(const HttpRequest& request);
    HttpReply orderIndex(const HttpRequest& request);

    void log(const std::string& line) const;

    AggServicesOptions options_;
    std::unique_ptr<AggDatabase> db_;
};

} // namespace servers
