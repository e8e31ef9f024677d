/*
 * Answers the five POST paths of the aggregation server. Each handler parses the form body,
 * refuses missing or malformed fields and, except for /init, asks the database before it replies
 * in JSON. The role and order handlers verify the sign ahead of every other check; the other three
 * take no sign. The object made by install holds the options and the database that the handlers
 * share across the server's threads.
 */
#include "servers/agg/AggServices.h"

#include "servers/agg/AggSigns.h"
#include "servers/base/FormFields.h"

#include "platform/foundation/Value.h"

#include <openssl/rand.h>

#include <initializer_list>
#include <regex>

namespace servers {

namespace {

using platform::Dictionary;

// Formatting a nil object with %@ in Objective-C prints "(null)", so that text counts as absent
// too.
bool given(const std::string& text) {
    return !text.empty() && text != "(null)";
}

HttpReply answer(int code, const std::string& msg, Dictionary data = {}) {
    return HttpReply::json(
        platform::Value(Dictionary{{"code", code}, {"msg", msg}, {"data", std::move(data)}}), code);
}

// The first of the fields that is missing, unusable or too long, with its refusal.
std::optional<HttpReply> refuseFields(const FormFields& form, std::initializer_list<const char*> required) {
    // The size limit covers every field sent, not just the required ones, so an optional one such
    // as remark is bounded as well. It counts decoded bytes: 1024 pass, 1025 are refused.
    for (const auto& [name, value] : form.all())
        if (value.size() > AggServices::kMaxFieldBytes)
            return answer(400, name + "过长");
    for (const char* name : required)
        if (!given(form.text(name)))
            return answer(400, std::string(name) + "为空");
    return std::nullopt;
}

// Outside text for a log line: printable ASCII only, at most 64 characters.
std::string printable(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 64))
        out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return out;
}

// Sixteen random bytes become 32 hex digits, high half first: 0xa7 gives "a7". Nothing is returned
// when OpenSSL cannot supply random bytes, so a token is never built from an unfilled buffer.
std::optional<std::string> freshToken() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return std::nullopt;
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// Yuan with at most two decimals, above zero.
bool isMoney(const std::string& money) {
    // regex_match needs the whole text to fit, so "6", "6.5" and "0.50" pass while ".5", "6." and
    // "1.234" do not. The largest amount is 999999999.99.
    static const std::regex pattern("[0-9]{1,9}(\\.[0-9]{1,2})?");
    if (!std::regex_match(money, pattern))
        return false;
    // "0" and "0.00" fit the pattern; a non-zero digit anywhere proves the amount is above zero
    // without converting it to a number.
    for (char c : money)
        if (c >= '1' && c <= '9')
            return true;
    return false;
}

} // namespace

std::unique_ptr<AggServices> AggServices::install(LoopbackHttpServer& server, AggServicesOptions options,
                                                  std::string* error) {
    // Opened before any path is registered, so a failure leaves the server without handlers that
    // point to a missing object.
    auto db = AggDatabase::open(options.databasePath, error);
    if (!db)
        return nullptr;
    std::unique_ptr<AggServices> services(new AggServices(std::move(options), std::move(db)));
    // The handlers keep this raw pointer. It stays valid when the unique_ptr is returned and
    // moved, because the object itself does not move.
    auto* s = services.get();
    server.handle("POST", "/init", [s](const HttpRequest& r) { return s->init(r); });
    server.handle("POST", "/login/index", [s](const HttpRequest& r) { return s->loginIndex(r); });
    server.handle("POST", "/login/enter", [s](const HttpRequest& r) { return s->loginEnter(r); });
    server.handle("POST", "/role/index", [s](const HttpRequest& r) { return s->roleIndex(r); });
    server.handle("POST", "/order/index", [s](const HttpRequest& r) { return s->orderIndex(r); });
    return services;
}

void AggServices::log(const std::string& line) const {
    // Calling an empty std::function would throw, hence the test.
    if (options_.log)
        options_.log(line);
}

HttpReply AggServices::init(const HttpRequest& request) {
    const auto form = FormFields::parse(request.body);
    if (auto refusal = refuseFields(form, {"platform_id", "game_id"}))
        return *refusal;
    if (!options_.platformId.empty() && form.text("platform_id") != options_.platformId)
        return answer(403, "platform_id有误");
    return answer(200, "ok",
                  {{"notice_data", options_.notice ? options_.notice->noticeData() : Dictionary{}}});
}

HttpReply AggServices::loginIndex(const HttpRequest& request) {
    const auto form = FormFields::parse(request.body);
    if (auto refusal = refuseFields(form, {"game_id", "token", "platform_id", "uid"}))
        return *refusal;
    if (!options_.platformId.empty() && form.text("platform_id") != options_.platformId)
        return answer(403, "platform_id有误");
    const auto superUserId = db_->signIn(form.text("game_id"), form.text("uid"), form.text("channel_code"));
    // signIn has already run here, so a failed token answers 500 although the account may exist by
    // then; the next sign-in finds that same account.
    const auto token = freshToken();
    if (!superUserId || !token)
        return answer(500, "服务器异常");
    log("/login/index super_user_id " + *superUserId + " signed in");
    return answer(200, "登录成功", {{"super_user_id", *superUserId}, {"token", *token}});
}

HttpReply AggServices::loginEnter(const HttpRequest& request) {
    const auto form = FormFields::parse(request.body);
    if (auto refusal = refuseFields(form, {"game_id", "super_user_id", "service_id", "service_name"}))
        return *refusal;
    if (!db_->hasAccount(form.text("super_user_id"), form.text("game_id")))
        return answer(404, "账号不存在");
    return answer(200, "ok");
}

HttpReply AggServices::roleIndex(const HttpRequest& request) {
    const auto form = FormFields::parse(request.body);
    // The sign is computed from the fields as sent, before they are checked. An absent field joins
    // as empty text, and a request with both a bad sign and a missing field gets 403, not 400.
    const auto outcome = AggSigns::check(form, AggSigns::roleSign(form, options_.signKey), options_.signKey);
    // This id has passed no length or content check yet, so it goes through printable before it
    // reaches the log.
    const std::string who = " (super_user_id " + printable(form.text("super_user_id")) + ")";
    if (outcome != AggSigns::Outcome::Verified) {
        log(std::string("/role/index sign refused: ") + AggSigns::describe(outcome) + who);
        // NoKey shares the reply for a wrong sign; only the log line tells the two apart.
        return answer(403, outcome == AggSigns::Outcome::Missing ? "缺少签名" : "签名错误");
    }
    log("/role/index sign verified" + who);
    if (auto refusal = refuseFields(form, {"game_id", "super_user_id", "service_id", "service_name",
                                           "role_id", "role_name", "role_level", "random"}))
        return *refusal;
    // The account has to belong to this very game; an id issued for another game gets 404.
    if (!db_->hasAccount(form.text("super_user_id"), form.text("game_id")))
        return answer(404, "账号不存在");
    // The values fill AggRole by position. All its members are strings, so a swapped pair would
    // still compile; keep this order in step with the struct.
    const auto roleId = db_->reportRole(
        {form.text("super_user_id"), form.text("game_id"), form.text("service_id"), form.text("service_name"),
         form.text("role_id"), form.text("role_name"), form.text("role_level")});
    if (!roleId)
        return answer(500, "服务器异常");
    return answer(200, "上报成功", {{"role_id", *roleId}});
}

HttpReply AggServices::orderIndex(const HttpRequest& request) {
    const auto form = FormFields::parse(request.body);
    const auto outcome = AggSigns::check(form, AggSigns::orderSign(form, options_.signKey), options_.signKey);
    const std::string who = " (super_user_id " + printable(form.text("super_user_id")) + ")";
    if (outcome != AggSigns::Outcome::Verified) {
        log(std::string("/order/index sign refused: ") + AggSigns::describe(outcome) + who);
        return answer(403, outcome == AggSigns::Outcome::Missing ? "缺少签名" : "签名错误");
    }
    log("/order/index sign verified" + who);
    if (auto refusal = refuseFields(form, {"good_id", "good_name", "platform_id", "game_id", "game_order_sn",
                                           "package", "super_user_id", "money", "service_id", "service_name",
                                           "role_id", "role_name", "random"}))
        return *refusal;
    if (!options_.platformId.empty() && form.text("platform_id") != options_.platformId)
        return answer(403, "platform_id有误");
    // Runs after refuseFields, so the regex sees at most 1024 bytes.
    if (!isMoney(form.text("money")))
        return answer(400, "money有误");
    if (!db_->hasAccount(form.text("super_user_id"), form.text("game_id")))
        return answer(404, "账号不存在");
    std::string orderId;
    // Filled by position like the role, in the order of AggOrder. remark is not required and may
    // be empty; service_name and role_name are required but not stored with the order.
    const auto added = db_->addOrder({form.text("super_user_id"), form.text("game_id"),
                                      form.text("game_order_sn"), form.text("good_id"),
                                      form.text("good_name"), form.text("money"), form.text("service_id"),
                                      form.text("role_id"), form.text("package"), form.text("remark")},
                                     &orderId);
    // A repeated order number gets 409 without the id issued the first time.
    if (added == AggDatabase::AddResult::Taken)
        return answer(409, "订单号重复");
    if (added == AggDatabase::AddResult::Failed)
        return answer(500, "服务器异常");
    return answer(200, "下单成功", {{"order_id", orderId}});
}

} // namespace servers
