/*
 * Answers the account requests of the SDK protocol: install binds each path to a handler, which
 * reads its short-named fields, checks them, works on the database through context_ and returns a
 * JSON reply. Sign-in starts a session, and the real-name, role and sub-account handlers look for
 * a live one before they act. Both ways of registering end in createAccount, and both sub-account
 * requests end in listing, which issues new signs. Replies differ in shape by path: some report
 * the outcome in "z", others in "code", with the message under "x", "d", "b" or "msg".
 */
#include "servers/SdkAccountService.h"

#include "servers/PasswordHash.h"

#include "platform/foundation/Text.h"

#include <array>

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace servers {

namespace {

// Counted in bytes, not characters: a Chinese character takes three bytes in UTF-8, so 21 of them
// fit. The real name in checkRealName is held to the same limit.
constexpr std::size_t maxNameBytes = 64;
constexpr std::size_t maxPasswordBytes = 64;

SdkReply reply(Dictionary fields) {
    return SdkReply::json(Value(std::move(fields)));
}

// Printable, no spaces, and not too long: what a user name may hold.
bool isUsableName(const std::string& name) {
    if (name.empty() || name.size() > maxNameBytes)
        return false;
    for (unsigned char c : name) {
        // The unsigned type matters: bytes of a multi-byte character are 0x80 or more and pass,
        // where a signed char would make them negative and refuse them as control characters.
        if (c <= 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

// 1 to 8 characters counted in UTF-16 code units, as the chooser counts them, and printable.
bool isUsableNickname(const std::string& nickname) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < nickname.size(); ++i) {
        const auto c = static_cast<unsigned char>(nickname[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character counts
        // once, at its lead byte. "小号1" is 7 bytes but 3 units; an emoji with lead byte 0xF0 is 4
        // bytes and 2 units, so four such emoji fill the limit.
        if ((c & 0xC0) != 0x80)
            units += c >= 0xF0 ? 2 : 1; // a character beyond the BMP takes two units
    }
    // The count above trusts the lead bytes, so text that sanitizing would change is refused here
    // as well.
    return units >= 1 && units <= 8 && platform::text::sanitizeUtf8(nickname) == nickname;
}

// Eleven ASCII digits starting with 1, with no country code, spaces or dashes.
bool isPhoneNumber(const std::string& phone) {
    if (phone.size() != 11 || phone[0] != '1')
        return false;
    for (char c : phone) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Six digits from the random source.
std::optional<std::string> newSmsCode() {
    // Eight bytes give 16 hex digits, exactly the width of the 64-bit number below, so stoull
    // cannot go out of range.
    auto hex = PasswordHash::randomHex(8);
    if (!hex)
        return std::nullopt;
    std::uint64_t n = std::stoull(*hex, nullptr, 16);
    std::string code = std::to_string(n % 1'000'000);
    // Restores the leading zeros that to_string drops: a remainder of 42 becomes "000042". The
    // code must stay text from here on, since it is hashed and compared as text.
    return std::string(6 - code.size(), '0') + code;
}

} // namespace

bool isIdentityNumber(std::string_view number) {
    static constexpr std::array<int, 17> weights{7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    // Indexed by the weighted sum modulo 11. A sum of 167 leaves 2 and calls for "X"; a sum of 165
    // leaves 0 and calls for "1". A lower-case "x" does not match.
    static constexpr char checks[] = "10X98765432";
    if (number.size() != 18)
        return false;
    int sum = 0;
    for (std::size_t i = 0; i < 17; ++i) {
        if (number[i] < '0' || number[i] > '9')
            return false;
        sum += (number[i] - '0') * weights[i];
    }
    return number[17] == checks[sum % 11];
}

void SdkAccountService::install(SdkServer& server) {
    // Wraps a member function as a callable that holds this, so the service must live as long as
    // the server may call its handlers.
    auto bind = [this](SdkReply (SdkAccountService::*handler)(const SdkServerRequest&)) {
        return [this, handler](const SdkServerRequest& request) { return (this->*handler)(request); };
    };
    server.on("login/dologin", bind(&SdkAccountService::signIn));
    server.on("login/register", bind(&SdkAccountService::registerByName));
    server.on("login/yzm", bind(&SdkAccountService::sendSmsCode));
    server.on("login/phoneRegister", bind(&SdkAccountService::registerByPhone));
    server.on("login/idcheck", bind(&SdkAccountService::checkRealName));
    server.on("Sdkmsg/indexios", bind(&SdkAccountService::notice));
    server.on("login/logout", bind(&SdkAccountService::signOut));
    server.on("user/setRole", bind(&SdkAccountService::reportRole));
    server.on("login/iosxiaohao", bind(&SdkAccountService::subAccounts));
    server.on("login/iosaddxiaohao", bind(&SdkAccountService::addSubAccount));
}

SdkReply SdkAccountService::signIn(const SdkServerRequest& request) {
    const std::string name = fields::text(request, "z");
    const std::string password = fields::text(request, "b");
    if (name.empty() || password.empty())
        return reply({{"z", "0"}, {"x", "请输入账号和密码"}});
    // The name is tried as a user name first and as a phone number second. createAccount keeps the
    // two from meaning different accounts.
    auto account = context_.db.account(name);
    if (!account)
        account = context_.db.accountByPhone(name);
    // The same answer for an unknown name and a wrong password.
    if (!account || !PasswordHash::matches(password, account->passwordRecord))
        return reply({{"z", "0"}, {"x", "账号或密码错误"}});

    // Both random values are drawn before the session is written, so a failure here leaves no
    // session behind.
    auto sid = PasswordHash::randomHex(16);
    auto sign = PasswordHash::randomHex(16);
    if (!sid || !sign)
        return reply({{"z", "0"}, {"x", "服务器繁忙，请稍后再试"}});
    const std::int64_t now = context_.now();
    // The session is stored under the account's own user name, even if the user typed a phone
    // number; later requests must therefore use the name returned in "b".
    context_.db.startSession(account->userName, *sid, now + context_.options.sessionSeconds, now);
    // "rz" is the reverse of the stored flag: "0" for a verified account and "1" for one that is
    // not. "d" is sent but not stored, while "sid" is the id of the session just begun.
    return reply({{"z", "1"},
                  {"b", account->userName},
                  {"c", password},
                  {"d", *sign},
                  {"e", std::to_string(now)},
                  {"x", "登录成功"},
                  {"sid", *sid},
                  {"rz", account->realNameVerified ? "0" : "1"},
                  {"ic", account->isCancel}});
}

// The result is the refusal, so an empty optional means success; callers put the text straight
// into their reply.
std::optional<std::string> SdkAccountService::createAccount(const std::string& userName,
                                                            const std::string& phone,
                                                            const std::string& password) {
    if (password.empty() || password.size() > maxPasswordBytes)
        return "密码格式不正确";
    // The new name is looked up among phone numbers too, because sign-in accepts either. Without
    // this, someone could register another account's phone number as a name and be found first at
    // sign-in.
    if (context_.db.account(userName) || context_.db.accountByPhone(userName))
        return "该账号已存在";
    // The hash is slow by design, so it is computed after the cheap checks have passed.
    auto record = PasswordHash::make(password, context_.options.passwordIterations);
    if (!record)
        return "服务器繁忙，请稍后再试";
    SdkAccount account;
    account.userName = userName;
    account.phone = phone;
    account.passwordRecord = *record;
    account.realNameVerified = context_.options.newAccountsVerified;
    account.isCancel = context_.options.newAccountsIsCancel;
    account.coins = context_.options.startingCoins;
    account.vouchers = context_.options.startingVouchers;
    // The lookup above and this insert are separate steps, and two requests may both pass the
    // lookup. The primary key and the unique phone index then let one insert through, and the
    // other gets the same refusal.
    if (!context_.db.createAccount(account))
        return "该账号已存在";
    return std::nullopt;
}

SdkReply SdkAccountService::registerByName(const SdkServerRequest& request) {
    const std::string name = fields::text(request, "z");
    const std::string password = fields::text(request, "b");
    if (!isUsableName(name))
        return reply({{"z", "0"}, {"d", "账号格式不正确"}});
    // An empty phone is stored for accounts made by name; the unique phone index leaves empty
    // values out, so many accounts can have none.
    if (auto refused = createAccount(name, "", password))
        return reply({{"z", "0"}, {"d", *refused}});
    return reply({{"z", "1"}, {"b", name}, {"c", password}, {"d", "注册成功"}});
}

SdkReply SdkAccountService::sendSmsCode(const SdkServerRequest& request) {
    const std::string phone = fields::text(request, "b");
    // The code's purpose travels as the number 4 (sign-up).
    const Value* purpose = nullptr;
    if (request.fields) {
        if (auto it = request.fields->find("c"); it != request.fields->end())
            purpose = &it->second;
    }
    const bool forSignUp = purpose != nullptr && purpose->isInteger() && purpose->asInteger() == 4;
    if (!forSignUp)
        return reply({{"z", "0"}, {"d", "验证码类型不正确"}});
    if (!isPhoneNumber(phone))
        return reply({{"z", "0"}, {"d", "手机号码格式不正确"}});
    // The same two lookups as createAccount, made early so that no code is issued for a number
    // that could not be registered.
    if (context_.db.accountByPhone(phone) || context_.db.account(phone))
        return reply({{"z", "0"}, {"d", "该手机号已注册"}});
    auto code = newSmsCode();
    // The database gets a hash record in place of the code, in the form takeSmsCode checks with
    // PasswordHash::matches. If no code could be drawn the record is empty too, so one test covers
    // both failures.
    auto record = code ? PasswordHash::make(*code, 1000) : std::nullopt;
    if (!record)
        return reply({{"z", "0"}, {"d", "服务器繁忙，请稍后再试"}});
    // Replaces an earlier code for this phone and starts its attempts again from zero, so the
    // newest code is the one that works.
    context_.db.putSmsCode(phone, *record, context_.now() + context_.options.smsCodeSeconds, context_.now());
    // No message goes out: whoever runs the server reads the code here.
    context_.log("SMS code for " + phone + ": " + *code);
    return reply({{"z", "1"}, {"d", "验证码已发送"}});
}

SdkReply SdkAccountService::registerByPhone(const SdkServerRequest& request) {
    const std::string phone = fields::text(request, "z");
    const std::string code = fields::text(request, "i");
    const std::string password = fields::text(request, "b");
    if (!isPhoneNumber(phone))
        return reply({{"z", "0"}, {"d", "手机号码格式不正确"}});
    // Checked again inside createAccount, but needed here first: the next step uses up an accepted
    // code, and a badly formed password should not cost the user theirs.
    if (password.empty() || password.size() > maxPasswordBytes)
        return reply({{"z", "0"}, {"d", "密码格式不正确"}});
    // An accepted code is removed by this call and a wrong one is counted against the limit, so it
    // must run once per request.
    switch (context_.db.takeSmsCode(phone, code, context_.now(), context_.options.smsCodeAttempts)) {
    case SmsCheck::Accepted:
        break;
    case SmsCheck::Wrong:
        return reply({{"z", "0"}, {"d", "验证码错误"}});
    case SmsCheck::Missing:
    case SmsCheck::TooManyAttempts:
        return reply({{"z", "0"}, {"d", "验证码已失效，请重新获取"}});
    }
    // The phone number becomes the user name as well, so the account is found by either lookup.
    if (auto refused = createAccount(phone, phone, password))
        return reply({{"z", "0"}, {"d", *refused}});
    return reply({{"z", "1"}, {"b", phone}, {"c", password}, {"d", "注册成功"}});
}

SdkReply SdkAccountService::checkRealName(const SdkServerRequest& request) {
    const std::string realName = fields::text(request, "r");
    const std::string name = fields::text(request, "i");
    const std::string number = fields::text(request, "id");
    // The session check comes before the field checks, so a caller who is not signed in learns
    // nothing about the other fields.
    if (name.empty() || !context_.db.hasLiveSession(name, context_.now()))
        return reply({{"z", "0"}, {"b", "请先登录"}});
    if (realName.empty() || realName.size() > maxNameBytes)
        return reply({{"z", "0"}, {"b", "请输入真实姓名"}});
    if (!isIdentityNumber(number))
        return reply({{"z", "0"}, {"b", "身份证号码格式不正确"}});
    // Only the outcome is kept; the name and number are not stored.
    context_.db.setRealNameVerified(name);
    return reply({{"z", "1"}, {"b", "实名认证成功"}});
}

SdkReply SdkAccountService::notice(const SdkServerRequest& request) {
    auto latest = context_.db.latestNotice(fields::text(request, "c"));
    // Having no notice is not an error: the code is still "1", and the data keeps its usual keys
    // with a null content, status "0" and an empty id.
    if (!latest)
        return reply({{"code", "1"},
                      {"msg", ""},
                      {"data", Dictionary{{"content", nullptr}, {"status", "0"}, {"id", ""}}}});
    // A stored notice may itself have null content, which is passed on as JSON null and not as an
    // empty string.
    return reply({{"code", "1"},
                  {"msg", ""},
                  {"data", Dictionary{{"content", latest->content ? Value(*latest->content) : Value()},
                                      {"status", latest->status},
                                      {"id", std::to_string(latest->id)}}}});
}

SdkReply SdkAccountService::signOut(const SdkServerRequest& request) {
    const std::string name = fields::text(request, "z");
    if (!name.empty())
        context_.db.endSessions(name);
    // The answer is the same whether or not a session existed, so signing out twice succeeds.
    return reply({{"z", "1"}, {"b", "退出成功"}});
}

SdkReply SdkAccountService::reportRole(const SdkServerRequest& request) {
    const std::string name = fields::text(request, "z");
    if (name.empty() || !context_.db.hasLiveSession(name, context_.now()))
        return reply({{"code", "0"}, {"msg", "请先登录"}});
    // Filled by position, so the order must follow SdkRole: user name, game id, role id, role
    // name, role level, zone id, zone name and extra text. The request's letters break sequence
    // near the end, where "x" holds the zone name and "h" the extra text.
    SdkRole role{name,
                 fields::text(request, "b"),
                 fields::text(request, "c"),
                 fields::text(request, "d"),
                 fields::text(request, "e"),
                 fields::text(request, "f"),
                 fields::text(request, "x"),
                 fields::text(request, "h")};
    // Only the role and zone ids are required; the other fields may be empty and are stored that
    // way.
    if (role.roleId.empty() || role.zoneId.empty())
        return reply({{"code", "0"}, {"msg", "角色信息不完整"}});
    context_.db.reportRole(role, context_.now());
    return reply({{"code", "1"}, {"msg", "角色信息已记录"}});
}

std::optional<Array> SdkAccountService::listing(const std::string& name, const std::string& game) {
    auto list = context_.db.subAccounts(name, game);
    if (list.empty()) {
        // Every account plays a game through at least one sub-account.
        context_.db.addSubAccount(name, game, {subAccountName(name, game, 1), "小号1", "", 0});
        // Read back from the database so that the first listing goes through the same loop as
        // later ones.
        list = context_.db.subAccounts(name, game);
    }
    Array data;
    const std::int64_t now = context_.now();
    for (const SdkSubAccount& sub : list) {
        // A fresh sign per listing; its first character is dropped by the SDK.
        auto sign = PasswordHash::randomHex(16);
        if (!sign)
            return std::nullopt;
        // The prefix is there for the SDK to drop; the stored sign includes it, so the database
        // holds exactly what was sent.
        const std::string wireSign = "s" + *sign;
        // Stored before the reply is built, and it overwrites the previous sign. Each listing
        // therefore outdates the signs handed out by the one before it.
        context_.db.touchSubAccount(sub.userName, wireSign, now);
        data.push_back(Dictionary{{"nickname", sub.nickname},
                                  {"username", sub.userName},
                                  {"sign", wireSign},
                                  {"login_time", std::to_string(now)}});
    }
    return data;
}

std::string SdkAccountService::subAccountName(const std::string& name, const std::string& game,
                                              std::size_t n) {
    // Account "amy" with game "12" and n = 2 gives "amy_12_2"; with an empty game id and n = 1 it
    // gives "amy_1_1".
    return name + "_" + (game.empty() ? "1" : game) + "_" + std::to_string(n);
}

SdkReply SdkAccountService::subAccounts(const SdkServerRequest& request) {
    const std::string name = fields::text(request, "z");
    const std::string game = fields::text(request, "c");
    if (name.empty() || !context_.db.hasLiveSession(name, context_.now()))
        return reply({{"code", "0"}, {"msg", "请先登录"}, {"data", Array{}}});
    // An empty optional means the random source failed, and is answered as a busy server rather
    // than as an empty list.
    auto data = listing(name, game);
    if (!data)
        return reply({{"code", "0"}, {"msg", "服务器繁忙，请稍后再试"}, {"data", Array{}}});
    return reply({{"code", "1"}, {"msg", ""}, {"data", std::move(*data)}});
}

SdkReply SdkAccountService::addSubAccount(const SdkServerRequest& request) {
    const std::string name = fields::text(request, "z");
    const std::string game = fields::text(request, "c");
    const std::string nickname = fields::text(request, "x");
    // The chooser shows "小号" followed by the message.
    if (name.empty() || !context_.db.hasLiveSession(name, context_.now()))
        return reply({{"code", "0"}, {"msg", "添加失败，请先登录"}});
    if (!isUsableNickname(nickname))
        return reply({{"code", "0"}, {"msg", "名称须为1到8个字符"}});
    auto existing = context_.db.subAccounts(name, game);
    // The limit applies to one account in one game, since existing was read for that pair.
    if (existing.size() >= context_.options.subAccountLimit)
        return reply({{"code", "0"}, {"msg", "数量已达上限"}});
    // The next free number: names of removed or seeded sub-accounts may leave gaps.
    std::size_t n = existing.size() + 1;
    // A number is free if no main account bears the name and the insert succeeds; sub-account
    // names are unique across all owners. With two existing sub-accounts the search starts at 3,
    // and if 3 is taken it goes on to 4.
    while (context_.db.account(subAccountName(name, game, n)) ||
           !context_.db.addSubAccount(name, game, {subAccountName(name, game, n), nickname, "", 0})) {
        // Gives up after 1000 numbers, so an insert that fails for some other reason cannot keep
        // the loop running forever.
        if (++n > existing.size() + 1000)
            return reply({{"code", "0"}, {"msg", "添加失败，请稍后再试"}});
    }
    // The whole list is returned with new signs for the older sub-accounts too, so the client must
    // replace its list and not just append the new entry.
    auto data = listing(name, game);
    if (!data)
        return reply({{"code", "0"}, {"msg", "服务器繁忙，请稍后再试"}});
    return reply({{"code", "1"}, {"msg", "添加成功"}, {"data", std::move(*data)}});
}

} // namespace servers
