/*
 * Serves the user-centre, information and WeChat payment pages of the SDK server. install() ties
 * each path to a method, and each method builds its HTML from the layout helpers and answers
 * through pageReply(). The personal pages first pass signedIn(), which checks the signed query and
 * then the session; the agreement, password help and box pages are open to all. The two payment
 * handlers share payableOrder(): the GET shows the order with a form, and the form's POST marks it
 * paid. State lives in the database reached through context_, so a page shows what is stored when
 * it is asked for.
 */
#include "servers/SdkPages.h"

#include "servers/SdkPageLayout.h"
#include "servers/UserCentreQuery.h"
#include "servers/base/FormFields.h"
#include "servers/base/HtmlText.h"

#include <ctime>

namespace servers {

namespace {

using namespace pagelayout;
using html::escape;

// An id of exactly 64 bytes still passes; a longer one is refused in payableOrder() before the
// database is asked.
constexpr std::size_t maxOrderIdBytes = 64;

// Formats in the server's local time zone, not the player's. The result has 16 characters for a
// four-digit year, so the buffer has room to spare.
std::string dateText(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// 600 -> "6.00": money on the payment pages.
std::string moneyText(std::int64_t hundredths) {
    // The remainder needs its own leading zero: 605 gives 6 and 5, and ".0" makes that "6.05",
    // while 650 gives 6 and 50 and becomes "6.50". Integer arithmetic keeps the amount exact.
    const std::int64_t cents = hundredths % 100;
    return std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

// Turns a stored way code into a fixed label. Any other code, "h5" among them, gets the general
// web payment label, so the stored text itself never reaches the page and account() can insert the
// result without escaping.
std::string wayName(const std::string& way) {
    if (way == "ptb")
        return "平台币";
    if (way == "djq")
        return "代金券";
    if (way == "zfb")
        return "支付宝";
    if (way == "wx")
        return "微信支付";
    return "网页支付";
}

// All five parts are inserted as HTML, so callers escape stored text first. The colour lands
// inside a style attribute and is a literal at each call here. The tail sits to the right of the
// text and may be empty.
std::string item(const std::string& iconColour, const std::string& iconText, const std::string& title,
                 const std::string& detail, const std::string& tail) {
    return "<div class=\"item\"><div class=\"icon\" style=\"background:" + iconColour + "\">" + iconText +
           "</div><div class=\"text\"><b>" + title + "</b><span>" + detail + "</span></div>" + tail +
           "</div>";
}

// The first character of a name (a whole UTF-8 sequence), for the avatar.
std::string firstCharacter(const std::string& name) {
    if (name.empty())
        return "?";
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the loop runs until the next byte
    // that starts one. For "平台" the bytes E5 B9 B3 give length 3, and for "abc" the length stays
    // 1. Cutting after one byte would put a broken character in the avatar.
    std::size_t length = 1;
    while (length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        ++length;
    return name.substr(0, length);
}

} // namespace

// Registers the routes only; no page is built until a request arrives. The payment path appears
// twice, since its GET shows the order and its POST pays it.
void SdkPages::install(SdkServer& server) {
    // Wraps a member function as a handler that takes just the request. The handler keeps the bare
    // this pointer, so this object has to stay alive, at the same address, for as long as the
    // server can call it.
    auto bind = [this](HttpReply (SdkPages::*page)(const HttpRequest&)) {
        return [this, page](const HttpRequest& request) { return (this->*page)(request); };
    };
    LoopbackHttpServer& http = server.http();
    http.handle("GET", "/sdkapi/Agreement/xieyi", bind(&SdkPages::agreement));
    http.handle("GET", "/Appview/User/forgetpwd", bind(&SdkPages::forgottenPassword));
    http.handle("GET", "/Appview/User/sdkuser", bind(&SdkPages::account));
    http.handle("GET", "/Appview/Gift/sdkgift", bind(&SdkPages::gifts));
    http.handle("GET", "/Appview/user/gg", bind(&SdkPages::notices));
    http.handle("GET", "/Appview/Kefu/kefu", bind(&SdkPages::service));
    http.handle("GET", "/Appview/user/gl", bind(&SdkPages::guides));
    http.handle("GET", "/cdcloud/welcome/box", bind(&SdkPages::boxDownload));
    http.handle("GET", "/sdkapi/Wxh5/page", bind(&SdkPages::weChatPayPage));
    http.handle("POST", "/sdkapi/Wxh5/page", bind(&SdkPages::weChatPay));
}

// Gate of the personal pages: gives either the user and game from the query or a finished 403
// page. Callers must test for the HttpReply first and return it unchanged, because
// std::get<SignedIn> throws when the variant holds a refusal.
std::variant<SdkPages::SignedIn, HttpReply> SdkPages::signedIn(const HttpRequest& request) {
    UserCentreQuery::Refusal why{};
    auto query = UserCentreQuery::check(request.query, context_.options.userCentreSignKey, &why);
    if (!query) {
        // The exact reason goes to the log only, while the visitor sees one general text. The path
        // is logged without the query, which carries the session id.
        context_.log("user-centre page " + request.path + " refused: " + UserCentreQuery::describe(why));
        return errorPage(403, "验证失败", "页面验证失败", "链接无效或已被修改，请从游戏内重新打开");
    }
    // A correctly signed link is not enough: it names a session, and that session must still be
    // live for this user. An old link therefore stops working when its session expires or is
    // ended.
    if (!context_.db.isLiveSession(query->userName, query->sessionId, context_.now())) {
        context_.log("user-centre page " + request.path + " refused: no live session");
        return errorPage(403, "登录已失效", "登录已失效", "请返回游戏重新登录后再打开个人中心。");
    }
    return SignedIn{query->userName, query->gameId};
}

// The text is the same for everyone, so the request is ignored; the parameter stays because bind()
// in install() accepts only this signature.
HttpReply SdkPages::agreement(const HttpRequest&) {
    const std::string prose =
        "<div class=\"prose\">"
        "<p>"
        "欢迎使用本平台提供的游戏账号服务。请您在注册、登录前仔细阅读本协议；您点击同意或使用服务，即视为已阅"
        "读"
        "并接受本协议的全部内容。</p>"
        "<h3>一、账号注册与使用</h3>"
        "<p>"
        "您应使用真实、准确的信息注册账号，并妥善保管账号和密码。因您保管不善造成的损失由您自行承担。账号仅限"
        "您"
        "本人使用，不得转让、出借或出售。</p>"
        "<h3>二、实名认证与未成年人保护</h3>"
        "<p>根据国家相关规定，用户须完成实名认证后方可进行游戏。未成年人的游戏时长与充值将受到相应限制。</p>"
        "<h3>三、充值与虚拟物品</h3>"
        "<p>"
        "平台币、代金券及游戏内虚拟物品仅限在本平台及合作游戏内使用，不可兑换为法定货币。充值成功后，除法律规"
        "定"
        "的情形外不予退还。</p>"
        "<h3>四、个人信息保护</h3>"
        "<p>"
        "我们仅在提供服务所必需的范围内收集和使用您的信息，并采取合理措施保护其安全，未经您同意不会向第三方提"
        "供。"
        "</p>"
        "<h3>五、协议的变更</h3>"
        "<p>我们可能适时修订本协议，修订后的协议将在平台公布。若您继续使用服务，即表示接受修订后的协议。</"
        "p></div>";
    return pageReply(200, "用户协议", "请仔细阅读以下条款", card("", prose));
}

// Open without signedIn(), since someone who has lost the password may have no live session to
// show. The contact details come from the options and are escaped both as row text and inside the
// tel: link.
HttpReply SdkPages::forgottenPassword(const HttpRequest&) {
    const std::string steps = "<ol class=\"steps\"><li>准备好注册时使用的账号或手机号。</li>"
                              "<li>联系在线客服，说明需要找回密码。</li>"
                              "<li>按客服指引完成身份核验后，即可重新设置密码。</li></ol>";
    const std::string contacts = row("客服QQ", escape(context_.options.serviceQQ)) +
                                 row("客服电话", escape(context_.options.serviceTel)) +
                                 row("服务时间", "9:00 - 22:00");
    return pageReply(200, "忘记密码", "三步找回您的账号密码",
                     card("找回步骤", steps) + card("联系客服", contacts) +
                         "<a class=\"button\" href=\"tel:" + escape(context_.options.serviceTel) +
                         "\">拨打客服电话</a>");
}

HttpReply SdkPages::account(const HttpRequest& request) {
    auto who = signedIn(request);
    if (auto* refused = std::get_if<HttpReply>(&who))
        return *refused;
    // These names refer into who rather than copying it, so who must stay untouched until the page
    // is built.
    const auto& [userName, gameId] = std::get<SignedIn>(who);
    auto account = context_.db.account(userName);
    // A live session does not prove that the account row exists, so the lookup is tested before
    // any field is read.
    if (!account)
        return errorPage(404, "个人中心", "账号不存在", "请返回游戏重新登录。");
    const std::string badge = account->realNameVerified ? "<span class=\"badge ok\">已实名</span>"
                                                        : "<span class=\"badge warn\">未实名</span>";
    // Shows the first three and last four characters of the phone, so "12345678901" becomes
    // "123****8901". Below seven characters the two pieces would overlap and reveal the whole
    // number; such a value, like an empty one, is shown as not bound.
    const std::string profile =
        "<div class=\"profile\"><div class=\"avatar\">" + escape(firstCharacter(userName)) +
        "</div><div><div class=\"name\">" + escape(userName) + badge + "</div><div class=\"muted\">" +
        (account->phone.size() < 7 ? std::string("未绑定手机")
                                   : "手机 " + escape(account->phone.substr(0, 3)) + "****" +
                                         escape(account->phone.substr(account->phone.size() - 4))) +
        "</div></div></div>";
    // Coins and vouchers are stored in hundredths and go through amounts::format. The third figure
    // counts the sub-accounts of the game named in the link, not those of all games.
    const std::string balances = "<div class=\"stats\"><div><b>" + escape(amounts::format(account->coins)) +
                                 "</b><span>平台币</span></div><div><b>" +
                                 escape(amounts::format(account->vouchers)) +
                                 "</b><span>代金券(元)</span></div><div><b>" +
                                 std::to_string(context_.db.subAccounts(userName, gameId).size()) +
                                 "</b><span>小号</span></div></div>";
    std::string orders;
    // The empty status asks for paid and unpaid orders alike, and 0 and 3 take the three newest.
    // Whatever is not "paid" gets the grey unpaid tag. The product name is stored text and is
    // escaped; an empty one becomes a general top-up label.
    for (const SdkOrder& o : context_.db.orders(userName, "", 0, 3)) {
        orders += item(o.status == "paid" ? "#07c160" : "#ffb35c", "¥",
                       escape(o.productName.empty() ? "充值" : o.productName),
                       escape(dateText(o.createdAt)) + " · " + wayName(o.way),
                       "<span class=\"tag" + std::string(o.status == "paid" ? "" : " off") + "\">" +
                           (o.status == "paid" ? "已支付" : "未支付") + "</span>");
    }
    if (orders.empty())
        orders = "<div class=\"empty\">暂无充值记录</div>";
    return pageReply(200, "个人中心", "账号信息与资产",
                     card("", profile) + card("我的资产", balances) + card("最近订单", orders));
}

// The list is fixed and each gift is tagged as not yet open, yet the link must still pass
// signedIn() like the other user-centre pages.
HttpReply SdkPages::gifts(const HttpRequest& request) {
    auto who = signedIn(request);
    if (auto* refused = std::get_if<HttpReply>(&who))
        return *refused;
    const std::string list =
        item("#ff8a3d", "新", "新手礼包", "铜钱×10000、体力药水×5",
             "<span class=\"tag off\">暂未开放</span>") +
        item("#4f8cff", "日", "每日登录礼包", "每天登录即可领取", "<span class=\"tag off\">暂未开放</span>") +
        item("#b36bff", "V", "VIP专属礼包", "累计充值满100元可领", "<span class=\"tag off\">暂未开放</span>");
    return pageReply(200, "礼包中心", "精选游戏福利", card("可领礼包", list));
}

HttpReply SdkPages::notices(const HttpRequest& request) {
    auto who = signedIn(request);
    if (auto* refused = std::get_if<HttpReply>(&who))
        return *refused;
    // Looks up the notice for the game in the signed link. No notice at all and a notice with null
    // content both end in the same empty card, so the content is read only after both tests.
    auto latest = context_.db.latestNotice(std::get<SignedIn>(who).gameId);
    std::string body;
    // The notice is escaped and shown as plain text; pre-wrap keeps its line breaks, which HTML
    // would otherwise fold into spaces.
    if (latest && latest->content)
        body = card("最新公告", "<div class=\"prose\"><p style=\"white-space:pre-wrap\">" +
                                    escape(*latest->content) + "</p></div>");
    else
        body = card("最新公告", "<div class=\"empty\">暂无公告</div>");
    return pageReply(200, "游戏公告", "官方最新消息", body);
}

HttpReply SdkPages::service(const HttpRequest& request) {
    auto who = signedIn(request);
    if (auto* refused = std::get_if<HttpReply>(&who))
        return *refused;
    // Escaped once here because each value is used twice below, as visible text and inside a link
    // address.
    const std::string qq = escape(context_.options.serviceQQ);
    const std::string tel = escape(context_.options.serviceTel);
    const std::string contacts = item("#12b7f5", "Q", "客服QQ", qq, "") +
                                 item("#07c160", "☎", "客服电话", tel, "") +
                                 item("#ffb35c", "时", "服务时间", "每天 9:00 - 22:00", "");
    // The &amp; in the QQ link is the HTML form of a plain &, which is what the web view passes on
    // when the link is opened.
    return pageReply(
        200, "客服中心", "遇到问题？我们随时为您服务",
        card("联系我们", contacts) +
            "<a class=\"button\" href=\"mqqapi://card/show_pslcard?src_type=internal&amp;version=1&amp;uin=" +
            qq + "\">QQ在线咨询</a><a class=\"button secondary\" href=\"tel:" + tel + "\">拨打客服电话</a>");
}

// Fixed entries with an empty tail, so no tag is drawn; the sign-in check still comes first.
HttpReply SdkPages::guides(const HttpRequest& request) {
    auto who = signedIn(request);
    if (auto* refused = std::get_if<HttpReply>(&who))
        return *refused;
    const std::string list = item("#ff8a3d", "1", "新手入门", "从创建角色到第一次组队", "") +
                             item("#4f8cff", "2", "职业选择", "三大职业的特点与玩法", "") +
                             item("#07c160", "3", "装备养成", "强化、洗练与套装搭配", "") +
                             item("#b36bff", "4", "活动日历", "每周限时活动一览", "");
    return pageReply(200, "游戏攻略", "玩家精选攻略", card("热门攻略", list));
}

// Needs no signed link, so its one input, the channel, is bounded here and escaped where it is
// printed.
HttpReply SdkPages::boxDownload(const HttpRequest& request) {
    // Caps the work on an open page by parsing only the front of an overlong query; a field beyond
    // the cut is not seen. substr with position 0 also accepts a query shorter than the limit.
    const FormFields query = FormFields::parseQuery(request.query.substr(0, UserCentreQuery::maxQueryBytes));
    std::string channel = query.text("ag");
    // An overlong channel is dropped whole rather than cut, which could split a character, and the
    // page then shows the official label as it does for a missing one.
    if (channel.size() > UserCentreQuery::maxValueBytes)
        channel.clear();
    const std::string features = item("#ff8a3d", "礼", "专属福利", "盒子用户独享礼包与活动", "") +
                                 item("#4f8cff", "快", "一键登录", "账号互通，无需重复输入", "") +
                                 item("#07c160", "新", "新游首发", "第一时间体验热门新游", "");
    return pageReply(200, "游戏盒子", "更多福利，尽在游戏盒子",
                     card("", "<div class=\"mark good\">盒</div><p class=\"center\"><b>游戏盒子 App</b></p>"
                              "<p class=\"center muted\">渠道 " +
                                  (channel.empty() ? std::string("官方") : escape(channel)) + "</p>") +
                         card("盒子特色", features) + "<a class=\"button disabled\">即将上架，敬请期待</a>");
}

// Finds the order for both payment handlers, so showing and paying accept the same ids. An empty
// or overlong id gives 400. An unknown order and one of another way, such as "ptb", both give the
// same 404. The status is not looked at here, so a paid order is returned too and the callers deal
// with it.
std::variant<SdkOrder, HttpReply> SdkPages::payableOrder(const std::string& orderId) {
    if (orderId.empty() || orderId.size() > maxOrderIdBytes)
        return errorPage(400, "微信支付", "订单无效", "请返回游戏重新发起支付。");
    auto order = context_.db.order(orderId);
    if (!order || (order->way != "wx" && order->way != "h5"))
        return errorPage(404, "微信支付", "订单不存在", "请返回游戏重新发起支付。");
    return *order;
}

// Only shows the order and changes nothing, so reloading it has no effect on the payment.
HttpReply SdkPages::weChatPayPage(const HttpRequest& request) {
    const FormFields query = FormFields::parseQuery(request.query.substr(0, UserCentreQuery::maxQueryBytes));
    auto found = payableOrder(query.text("order"));
    if (auto* refused = std::get_if<HttpReply>(&found)) {
        // One log text covers both the 400 and the 404 case, and the id that was sent is left out.
        context_.log("WeChat pay page refused: unknown order");
        return *refused;
    }
    const SdkOrder& order = std::get<SdkOrder>(found);
    const std::string amount =
        "<p class=\"center muted\">" + escape(order.productName.empty() ? "游戏充值" : order.productName) +
        "</p><div class=\"amount\"><small>¥</small>" + moneyText(order.amount) + "</div>";
    const std::string details = row("订单号", "<span class=\"code\">" + escape(order.orderId) + "</span>") +
                                row("创建时间", escape(dateText(order.createdAt)));
    // A paid order gets a closing page without the form, so opening the link again after paying
    // offers no second payment.
    if (order.status == "paid")
        return pageReply(200, "微信支付", "",
                         card("", "<div class=\"mark good\">✓</div>" + amount +
                                      "<p class=\"center\"><b>该订单已支付</b></p><p class=\"center "
                                      "muted\">请返回游戏查看到账情况</p>") +
                             card("订单信息", details),
                         Accent::Green);
    // The form sends back the order id alone. The amount on the button is for reading; weChatPay()
    // takes the figure from the stored order.
    const std::string form =
        "<form method=\"post\" action=\"/sdkapi/Wxh5/page\"><input type=\"hidden\" name=\"order\" value=\"" +
        escape(order.orderId) + "\"><button class=\"button\" id=\"pay\" type=\"submit\">确认支付 ¥" +
        moneyText(order.amount) + "</button></form>";
    return pageReply(200, "微信支付", "安全支付，请在本页完成",
                     card("", amount) + card("订单信息", details) + form +
                         "<p class=\"center muted\" style=\"margin-top:12px\">支付完成后请返回游戏</p>",
                     Accent::Green);
}

// Reads the order id from the form body, where weChatPayPage() put it as the hidden field "order",
// and checks it again, because a POST can arrive without the page having been opened.
HttpReply SdkPages::weChatPay(const HttpRequest& request) {
    const FormFields form = FormFields::parse(request.body);
    auto found = payableOrder(form.text("order"));
    if (auto* refused = std::get_if<HttpReply>(&found)) {
        context_.log("WeChat payment refused: unknown order");
        return *refused;
    }
    // This is the order as read before the update, so its status is out of date afterwards; the
    // page below uses only the id and the amount.
    const SdkOrder& order = std::get<SdkOrder>(found);
    // markOrderPaid() is true only for an order that is still "created". When the form is sent
    // twice, the first request changes the status and logs it, and the second changes nothing,
    // logs nothing and gets the same success page.
    if (context_.db.markOrderPaid(order.orderId))
        context_.log("WeChat order " + order.orderId + " paid");
    return pageReply(
        200, "支付成功", "",
        card("", "<div class=\"mark good\">✓</div><div class=\"amount\"><small>¥</small>" +
                     moneyText(order.amount) +
                     "</div><p class=\"center\"><b>支付成功</b></p><p class=\"center "
                     "muted\">请返回游戏查看到账情况</p>") +
            card("订单信息", row("订单号", "<span class=\"code\">" + escape(order.orderId) + "</span>") +
                                 row("支付方式", "微信支付")),
        Accent::Green);
}

} // namespace servers
