// The channel adapter as the game host drives it: sign-in through the SDK and its registration,
// replies without data, the SDK's user-centre sign-out (-9) and the page's sign-out, the check
// tables of role reports and orders (the first failing field's message, nothing sent), the
// server's role id in the SDK role report, orders opening the payment centre and the payment
// results with their order ids, the may-enter query and the host that lacks its answer, the
// launch notice, the URL hand-offs, the log forms and what the log never shows.

#include "tests/adapter/EntityFixture.h"

#include "adapter/JHTBNoticeView.h"
#include "platform/foundation/Description.h"
#include "sdk/core/ShareVale.h"
#include "sdk/payment/PayCentreOrder.h"

#include <thread>

namespace entitytest {
namespace {

// The tests call the adapter as the page would, with JSON text for roles and orders, and then
// answer the recorded requests by hand. Results are read from the toast, from the calls collected
// by the host and from the adapter's own ids. A sign-in call supplies the game id, its
// registration the super user id and a role report the role id, and orders and queries need these,
// so many tests start by repeating those steps.
class DUVCoreEntityTest : public EntityFixture {};

// The id "9" is also the one used in the expected signs of roles and orders below. The token is
// there to be looked for in the log.
const Value kLoginData = Dictionary{{"super_user_id", "9"}, {"token", "agg-token-77"}};

// ---- sign-in ----

TEST_F(DUVCoreEntityTest, AnUnusableGameIdShowsItsMessageAndOpensNoScreen) {
    // Empty, "(null)" and missing are treated alike.
    for (const auto& id : {std::optional<std::string>(""), std::optional<std::string>("(null)"),
                           std::optional<std::string>()}) {
        adapter_->tbjh_lightLoginWithGameId(id);
        ui_.settle();
        EXPECT_EQ(toastText(), "聚合游戏ID为空");
        EXPECT_FALSE(loginHost());
        // The refused id is not kept, so later calls still see no game id.
        EXPECT_FALSE(adapter_->tbjhgameid());
        // The toast is cleared so that the next pass cannot succeed on the message left by this
        // one.
        clearToast();
    }
}

TEST_F(DUVCoreEntityTest, AnAcceptedSignInIsRegisteredWithTheSdksTextsAndTheDataGoesToTheHost) {
    adapter_->tbjh_lightLoginWithGameId(std::string("778"));
    ui_.settle();
    ASSERT_TRUE(loginHost()) << "the SDK's sign-in screen is up";
    signInWith("player01", "secret1");
    acceptSignIn();

    const auto fields = sentFields("/login/index");
    // The SDK's texts go out under the server's names: token, uid and channel_code. The uid is the
    // account the SDK reported, "player01_sub1", not the name typed on the screen.
    EXPECT_EQ(fields, (std::map<std::string, std::string>{{"game_id", "778"},
                                                          {"token", "sign1"},
                                                          {"platform_id", "256"},
                                                          {"uid", "player01_sub1"},
                                                          {"channel_code", "170000001"},
                                                          {"os_type", "2"}}));
    EXPECT_TRUE(host_->told.empty()) << "nothing before the reply";

    // A refused registration still hands its data on.
    answer("/login/index", Dictionary{{"code", 500}, {"msg", "忙"}, {"data", kLoginData}});
    ASSERT_EQ(host_->methods(), std::vector<std::string>{"tbjh_LightGetChannelLoginCallBack"});
    // The host gets only the data object here, whereas a role report hands over the entire reply.
    EXPECT_EQ(host_->told[0].value, kLoginData);
    EXPECT_TRUE(host_->told[0].onMain);
    // The super user id is taken from the data although the code was 500.
    EXPECT_EQ(adapter_->super_user_id(), "9");
    EXPECT_EQ(adapter_->tbjhgameid(), "778");
    EXPECT_EQ(toastText(), "") << "the registration's code is not looked at";
}

TEST_F(DUVCoreEntityTest, ARegistrationReplyWithoutDataGivesTheHostNothingAndTheIdReadsNull) {
    // Each case carries its own action because the last one answers with plain text and an HTTP
    // status, which needs a different helper from the JSON replies.
    const struct {
        const char* name;
        std::function<void()> reply;
    } cases[] = {
        {"no data",
         [this] {
             answer("/login/index", Dictionary{{"code", 200}, {"msg", "ok"}});
         }},
        {"null data",
         [this] {
             answer("/login/index", Dictionary{{"code", 200}, {"data", Value()}});
         }},
        {"not JSON", [this] { answerText("/login/index", "<html>502</html>", 502); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_->told.clear();
        // The registration is called directly, which skips the SDK's screen and leaves one request
        // to answer in each pass.
        adapter_->tbjh_superLoginCallBackWithGame_id("778", "sign1", "256", "player01_sub1", "170000001");
        c.reply();
        ASSERT_EQ(host_->methods(), std::vector<std::string>{"tbjh_LightGetChannelLoginCallBack"});
        // The callback still comes, with an empty value. Being called is therefore no sign of
        // success for the host; it has to look at the value.
        EXPECT_FALSE(host_->told[0].value);
        // This is the text "(null)", not an absent value, and the later checks reject it as
        // unusable.
        EXPECT_EQ(adapter_->super_user_id(), "(null)");
    }
}

TEST_F(DUVCoreEntityTest, ATransportFailureOfTheRegistrationShowsItsTextAndTellsNobody) {
    adapter_->tbjh_superLoginCallBackWithGame_id("778", "sign1", "256", "player01_sub1", "170000001");
    failRequest("/login/index");
    EXPECT_EQ(toastText(), "服务器连接失败！");
    EXPECT_TRUE(host_->told.empty());
    // Without a reply the id stays unset, unlike the "(null)" that a reply without data leaves
    // behind.
    EXPECT_FALSE(adapter_->super_user_id());
}

TEST_F(DUVCoreEntityTest, TheSdksUserCentreSignOutGivesLogOutCallBackAndOtherFailuresNothing) {
    adapter_->tbjh_lightLoginWithGameId(std::string("778"));
    ui_.settle();
    signInWith("player01", "wrong");
    // A refusal from the SDK's own server, not from the aggregation server. It must not be
    // mistaken for the sign-out, which is also reported to the adapter as a failure.
    answerCoded("login/dologin", Dictionary{{"z", "-2"}, {"x", "密码错误"}});
    EXPECT_TRUE(host_->told.empty()) << "a refused sign-in is the SDK screen's business";
    signInWith("player01", "secret1");
    acceptSignIn();
    answer("/login/index", Dictionary{{"code", 200}, {"data", kLoginData}});
    reportRole(Dictionary{{"code", 200}, {"data", Dictionary{{"role_id", "agg-42"}}}});
    // Asserted first, so that the empty role id further down shows that the sign-out cleared it.
    ASSERT_EQ(adapter_->roleid(), "agg-42");
    // The registration and the role report have both told the host something; only the sign-out's
    // call should be counted.
    host_->told.clear();

    auto button = helperButton();
    ASSERT_TRUE(button);
    // The block is called directly on the next line, so it has to be set.
    ASSERT_TRUE(button->loginOutBlock());
    button->loginOutBlock()(); // the user centre's sign-out
    ASSERT_EQ(host_->methods(), std::vector<std::string>{"logOutCallBack"});
    EXPECT_EQ(host_->told[0].value, Value("success"));
    // The role id becomes empty text, which the order check rejects just as it does "(null)".
    EXPECT_EQ(adapter_->roleid(), "");
    EXPECT_EQ(adapter_->super_user_id(), "9") << "kept";
    EXPECT_EQ(adapter_->tbjhgameid(), "778") << "kept";
    EXPECT_EQ(sentTo("login/logout"), 1U) << "and the SDK signed out";

    // The next order stops until a role report's reply carries a role id again.
    adapter_->tbjh_superOrder(json(Value(order())));
    // The order itself names a role, but this check concerns the adapter's role id, which the
    // sign-out emptied.
    EXPECT_EQ(toastText(), "请先调用上报角色方法");
}

TEST_F(DUVCoreEntityTest, ALaterSignInWithAnotherGameIdDoesNotChangeTheEarlierSignInsId) {
    adapter_->tbjh_lightLoginWithGameId(std::string("778"));
    ui_.settle();
    // The first screen is held here so that it can still report after the second call has replaced
    // the adapter's game id.
    auto first = loginHost();
    adapter_->tbjh_lightLoginWithGameId(std::string("901"));
    ui_.settle();
    EXPECT_EQ(adapter_->tbjhgameid(), "901");
    // The first screen's panel reports an accepted sign-in.
    ASSERT_TRUE(first);
    first->pvLoginViewLoginSuccessLogintime(std::string("1700"), std::string("p_sub"), std::string("s-1"));
    // The id is fixed when the sign-in starts: this registration goes out with 778 while the
    // adapter already answers 901.
    EXPECT_EQ(sentFields("/login/index").at("game_id"), "778");
}

TEST_F(DUVCoreEntityTest, ThePagesSignOutSignsTheSdkOutAndClearsTheRoleIdOnly) {
    adapter_->tbjh_superLoginCallBackWithGame_id("778", "sign1", "256", "u", "1");
    answer("/login/index", Dictionary{{"code", 200}, {"data", kLoginData}});
    // Set to another value beforehand, so that the 2 expected at the end can only come from the
    // sign-out.
    ShareVale::sharedInstance()->setLoginStyle(1);
    host_->told.clear();
    adapter_->tbjh_logout();
    // The host is told although the test never answers the SDK's sign-out request.
    EXPECT_EQ(host_->methods(), std::vector<std::string>{"logOutCallBack"});
    EXPECT_EQ(host_->told[0].value, Value("success"));
    EXPECT_EQ(adapter_->roleid(), "");
    // The super user id survives here as well, as it does after the user centre's sign-out.
    EXPECT_EQ(adapter_->super_user_id(), "9");
    EXPECT_EQ(sentTo("login/logout"), 1U);
    EXPECT_EQ(ShareVale::sharedInstance()->loginStyle(), 2U);
}

// ---- role reports ----

TEST_F(DUVCoreEntityTest, ARoleReportStopsAtTheFirstUnusableFieldWithItsMessage) {
    // Before any sign-in there is no game id.
    adapter_->tbjh_superRoleUpdate(json(Value(role())));
    // The super user id and the role id are checked before the game id and are filled in by
    // role(), so this is the first failure.
    EXPECT_EQ(toastText(), "game_id为空");
    clearToast();

    // Opening the sign-in screen is enough to set the game id; nobody has to sign in. From here on
    // the game id passes its check, which is why the rows leave it out.
    adapter_->tbjh_lightLoginWithGameId(std::string("778"));
    ui_.settle();
    // Each row makes its field and every later one unusable (missing, null, empty or "(null)"),
    // so the row's own message must be the one shown.
    const struct {
        const char* field;
        const char* message;
    } rows[] = {
        {"super_user_id", "请先获取登录回调的super_user_id"},
        {"role_id", "roleid为空"},
        {"service_id", "service_id为空"},
        {"service_name", "service_name为空"},
        {"role_name", "role_name为空"},
        {"role_level", "role_level为空"},
    };
    const Value unusable[] = {Value(), Value(""), Value("(null)")};
    // The inner loop goes one step beyond the array: forms 0 to 2 write null, empty and "(null)",
    // and form 3 removes the field. Six rows with four forms make 24 passes.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        for (std::size_t u = 0; u <= std::size(unusable); ++u) {
            SCOPED_TRACE(std::string(rows[i].field) + " form " + std::to_string(u));
            Dictionary r = role();
            // With i = 2 the super user id and the role id stay good, while service_id and the
            // three after it are spoiled.
            for (std::size_t j = i; j < std::size(rows); ++j) {
                if (u == std::size(unusable))
                    r.erase(rows[j].field);
                else
                    r[rows[j].field] = unusable[u];
            }
            adapter_->tbjh_superRoleUpdate(json(Value(r)));
            settle();
            EXPECT_EQ(toastText(), rows[i].message);
            clearToast();
        }
    // Counted over all passes at once: no failing report may reach the server, whichever field
    // stopped it.
    EXPECT_EQ(sentTo("/role/index"), 0U);
    EXPECT_TRUE(host_->told.empty());

    // A text that is not JSON reads as an empty object: the first check fails.
    adapter_->tbjh_superRoleUpdate("{role");
    settle();
    EXPECT_EQ(toastText(), "请先获取登录回调的super_user_id");
    EXPECT_TRUE(log_->contains("json解析失败："));
}

TEST_F(DUVCoreEntityTest, TheSdkRoleReportCarriesTheServersRoleIdAndTheZoneAsSent) {
    adapter_->tbjh_lightLoginWithGameId(std::string("778"));
    ui_.settle();
    Dictionary r = role();
    r.erase("experience");
    r.erase("describe");
    r.erase("money");
    adapter_->tbjh_superRoleUpdate(json(Value(r)));
    const auto sent = sentFields("/role/index");
    // The aggregation server is sent the page's role id and answers with its own, which the
    // adapter uses from then on.
    EXPECT_EQ(sent.at("role_id"), "page-7");
    EXPECT_EQ(sent.at("experience"), "");
    EXPECT_EQ(sent.at("describe"), "");
    EXPECT_EQ(sent.at("money"), "0");
    // The signed text is super user id, game id, service id, random text and key joined without
    // separators, so it begins with "97781". The random text is read back from the request because
    // it is not fixed here.
    EXPECT_EQ(sent.at("sign"), DUVCoreEntity::TBJHMD5WithNSString("9" + std::string("778") + "1" +
                                                                  sent.at("random") + kSignKey));

    // The code is text and the role id a number, to cover both conversions: the id is kept as
    // "42".
    const Value reply = Dictionary{{"code", "200"}, {"msg", "ok"}, {"data", Dictionary{{"role_id", 42}}}};
    answer("/role/index", reply);
    EXPECT_EQ(adapter_->roleid(), "42");
    ASSERT_EQ(host_->methods(), std::vector<std::string>{"getUpdateRoleCallBack"});
    // The host receives the reply whole, with its code and message, and not just the data.
    EXPECT_EQ(host_->told[0].value, reply);

    // The SDK report can only follow the aggregation reply, since it needs the role id found
    // there.
    const auto sdk = sdkFields("user/setRole");
    EXPECT_EQ(sdk.find("c")->asText(), "42") << "the server's role id, not the page's";
    EXPECT_EQ(sdk.find("d")->asText(), "剑客");
    EXPECT_EQ(sdk.find("e")->asText(), "12");
    EXPECT_EQ(sdk.find("f")->asText(), "1");
    EXPECT_EQ(sdk.find("x")->asText(), "一区");
    EXPECT_EQ(sdk.find("h")->asText(), "");
    answerCoded("user/setRole", Dictionary{{"code", "1"}});
    EXPECT_TRUE(log_->contains("上报角色code:1"));
    EXPECT_EQ(host_->told.size(), 1U) << "the SDK's result is only logged";
}

TEST_F(DUVCoreEntityTest, ARefusedOrUndecodableRoleReplyReachesTheHostAndShowsItsMessage) {
    adapter_->tbjh_lightLoginWithGameId(std::string("778"));
    ui_.settle();
    adapter_->tbjh_superRoleUpdate(json(Value(role())));
    answer("/role/index", Dictionary{{"code", 400}, {"msg", "角色不存在"}});
    EXPECT_EQ(toastText(), "角色不存在");
    // The role id is overwritten even by a refused reply. Without data it reads "(null)", so an
    // order placed now would stop at its first check.
    EXPECT_EQ(adapter_->roleid(), "(null)");
    clearToast();

    adapter_->tbjh_superRoleUpdate(json(Value(role())));
    answerText("/role/index", "<html>oops</html>", 500);
    EXPECT_EQ(toastText(), "(null)") << "a reply without msg shows \"(null)\"";
    // One call for each reply, the refused one included.
    ASSERT_EQ(host_->told.size(), 2U);
    EXPECT_FALSE(host_->told[1].value) << "the host hears the undecodable reply as nothing";
    // Neither of the two replies was accepted, and only an accepted one leads to the SDK's role
    // report.
    EXPECT_EQ(sentTo("user/setRole"), 0U);

    // A transport failure touches nothing.
    reportRole(Dictionary{{"code", 200}, {"data", Dictionary{{"role_id", "agg-1"}}}});
    adapter_->tbjh_superRoleUpdate(json(Value(role())));
    failRequest("/role/index");
    EXPECT_EQ(toastText(), "服务器连接失败！");
    // The id from the accepted report before it is still there, so a player can go on ordering
    // after a failed update.
    EXPECT_EQ(adapter_->roleid(), "agg-1");
    // Two calls from the replies above and one from the accepted report make three; the failure
    // adds none.
    EXPECT_EQ(host_->told.size(), 3U);
}

// ---- orders ----

TEST_F(DUVCoreEntityTest, AnOrderStopsAtTheFirstUnusableValueWithItsMessage) {
    adapter_->tbjh_lightLoginWithGameId(std::string("778"));
    ui_.settle();
    adapter_->tbjh_superOrder(json(Value(order())));
    EXPECT_EQ(toastText(), "请先调用上报角色方法") << "no role report yet";
    clearToast();
    // The order check begins with the adapter's role id, so the rows below can be reached only
    // after an accepted report.
    reportRole(Dictionary{{"code", 200}, {"data", Dictionary{{"role_id", "agg-42"}}}});
    clearToast();

    // The platform id, the game id and the package are not rows here, because they do not come
    // from the order and the page cannot leave them out.
    const struct {
        const char* field;
        const char* message;
    } rows[] = {
        {"role_id", "角色id为空"},
        {"super_user_id", "请先获取登录回调的super_user_id"},
        {"good_id", "good_id为空"},
        {"good_name", "good_name为空"},
        {"game_order_sn", "game_order_sn为空"},
        {"money", "money传入数据有误"},
        {"service_id", "service_id为空"},
        {"service_name", "service_name为空"},
        {"role_name", "role_name为空"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].field);
        Dictionary o = order();
        // With i = 4 the fields from game_order_sn to role_name are missing and the four before
        // them are good.
        for (std::size_t j = i; j < std::size(rows); ++j)
            o.erase(rows[j].field);
        adapter_->tbjh_superOrder(json(Value(o)));
        settle();
        EXPECT_EQ(toastText(), rows[i].message);
        clearToast();
    }
    Dictionary spaces = order();
    spaces["good_name"] = "   ";
    adapter_->tbjh_superOrder(json(Value(spaces)));
    settle();
    EXPECT_EQ(toastText(), "good_name为空") << "a name of spaces only";
    // None of the orders above may have been posted, the one without a role report included.
    EXPECT_EQ(sentTo("/order/index"), 0U);
}

TEST_F(DUVCoreEntityTest, AnOrderWithoutABundleIdentifierStopsAtThePackage) {
    // The plist has no CFBundleIdentifier. It must be written before anything asks for the
    // identifier, or the earlier content would stay in use.
    env_->writeBundlePlist("Info.plist", Dictionary{{"CFBundleName", "game"}}); // read on first use
    adapter_->tbjh_lightLoginWithGameId(std::string("778"));
    ui_.settle();
    // The role id and the other values must be good, or the order would stop before it reaches the
    // package.
    reportRole(Dictionary{{"code", 200}, {"data", Dictionary{{"role_id", "agg-42"}}}});
    adapter_->tbjh_superOrder(json(Value(order())));
    settle();
    EXPECT_EQ(toastText(), "package为空");
    EXPECT_EQ(sentTo("/order/index"), 0U);
}

TEST_F(DUVCoreEntityTest, AnAcceptedOrderOpensThePaymentCentreAndItsResultsCarryTheOrdersIds) {
    adapter_->tbjh_lightLoginWithGameId(std::string("778"));
    ui_.settle();
    reportRole(Dictionary{{"code", 200}, {"data", Dictionary{{"role_id", "agg-42"}}}});
    // Cleared so that the list checked at the end holds only what the orders and their payments
    // tell the host.
    host_->told.clear();

    Dictionary o = order();
    o.erase("remark");
    o["money"] = "six"; // not a number: still posted
    adapter_->tbjh_superOrder(json(Value(o)));
    const auto sent = sentFields("/order/index");
    EXPECT_EQ(sent.at("good_name"), "60钻石");
    EXPECT_EQ(sent.at("remark"), "");
    EXPECT_EQ(sent.at("money"), "six");
    EXPECT_EQ(sent.at("package"), kPackage);
    EXPECT_EQ(sent.at("platform_id"), "256");
    // The order is posted with the page's role id, while the payment centre below is given the
    // server's.
    EXPECT_EQ(sent.at("role_id"), "page-7");
    // The signed text is super user id, platform id, the game's order number, game id, random text
    // and key, again without separators: "9256G-0001778" comes first.
    EXPECT_EQ(sent.at("sign"), DUVCoreEntity::TBJHMD5WithNSString("9" + std::string("256") + "G-0001" +
                                                                  "778" + sent.at("random") + kSignKey));

    answer("/order/index", Dictionary{{"code", 200}, {"data", Dictionary{{"order_id", "AGG-1001"}}}});
    EXPECT_EQ(adapter_->order_id(), "AGG-1001");
    EXPECT_EQ(adapter_->cpOrder(), "G-0001");
    // The order is held here because the adapter moves on to a second one before the first reports
    // its results.
    const auto centre = PayCentreOrder::current();
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->roleid, "agg-42") << "the adapter's role id";
    // The amount is passed on as it came, even when it is not a number.
    EXPECT_EQ(centre->aliPayMoney, "six");
    EXPECT_EQ(centre->ServiceID, "1");
    // The cleaned name serves as both product name and description.
    EXPECT_EQ(centre->productName, "60钻石");
    EXPECT_EQ(centre->productDesc, "60钻石");
    EXPECT_EQ(centre->cpExtend, "AGG-1001") << "the aggregation order id rides along";
    EXPECT_TRUE(gameScreen_->presentedViewController());

    // A second order replaces the adapter's ids, but the first payment's results keep their own.
    Dictionary second = order();
    second["game_order_sn"] = "G-0002";
    adapter_->tbjh_superOrder(json(Value(second)));
    answer("/order/index",
           Dictionary{{"code", 300}, {"msg", "订单重复"}, {"data", Dictionary{{"order_id", "AGG-1002"}}}});
    EXPECT_EQ(toastText(), "订单重复");
    // A refused order still replaces the adapter's order id, since the reply carried one.
    EXPECT_EQ(adapter_->order_id(), "AGG-1002");

    // The results are reported on the first payment after the second order changed the adapter.
    // They must carry the ids taken when that payment opened, or the host would credit the wrong
    // order.
    centre->reportSuccess(std::string("充值成功"));
    centre->reportFailure(std::nullopt, std::string("0"));
    // Just these two calls: neither the accepted nor the refused order reply is told to the host.
    ASSERT_EQ(host_->methods(), (std::vector<std::string>{"getPaySuccessCallBack", "getPayFailCallBack"}));
    EXPECT_EQ(host_->told[0].value,
              Value(Dictionary{{"message", "充值成功"}, {"order_id", "AGG-1001"}, {"cpOrder", "G-0001"}}));
    EXPECT_EQ(host_->told[1].value,
              Value(Dictionary{{"message", ""}, {"order_id", "AGG-1001"}, {"cpOrder", "G-0001"}}))
        << "a result without a message gives the empty text";
    for (const auto& t : host_->told)
        EXPECT_TRUE(t.onMain);
}

TEST_F(DUVCoreEntityTest, AnSdkResultFromAnotherThreadReachesTheHostOnTheMainQueue) {
    adapter_->tbjh_lightLoginWithGameId(std::string("778"));
    ui_.settle();
    reportRole(Dictionary{{"code", 200}, {"data", Dictionary{{"role_id", "agg-42"}}}});
    adapter_->tbjh_superOrder(json(Value(order())));
    answer("/order/index", Dictionary{{"code", 200}, {"data", Dictionary{{"order_id", "AGG-1"}}}});
    host_->told.clear();
    const auto centre = PayCentreOrder::current();
    // Joining at once means the report has returned before the check. An empty list then shows
    // that the result was put off to the main queue, not that the thread was slow.
    std::thread([centre] { centre->reportSuccess(std::string("充值成功")); }).join();
    EXPECT_TRUE(host_->told.empty()) << "not on the reporting thread";
    // Runs the waiting main queue work, which is where the result is handed over.
    settle();
    ASSERT_EQ(host_->methods(), std::vector<std::string>{"getPaySuccessCallBack"});
    EXPECT_TRUE(host_->told[0].onMain);
}

// ---- the may-enter query ----

TEST_F(DUVCoreEntityTest, TheMayEnterQueryAnswersAHostThatHasTheMethodAndSkipsOneThatLacksIt) {
    adapter_->tbjh_canEnterGameWithServiceID(std::string("1"), std::string("一区"));
    EXPECT_EQ(toastText(), "请先获取登录回调的super_user_id");
    clearToast();
    // The registration alone supplies the super user id. The game id passed to it is not kept, so
    // the next query still fails, now at the second check.
    adapter_->tbjh_superLoginCallBackWithGame_id("778", "s", "256", "u", "1");
    answer("/login/index", Dictionary{{"code", 200}, {"data", kLoginData}});
    adapter_->tbjh_canEnterGameWithServiceID(std::string("1"), std::string("一区"));
    EXPECT_EQ(toastText(), "请先登录");
    clearToast();
    // This call sets the adapter's game id, and the query moves on to the service values.
    adapter_->tbjh_lightLoginWithGameId(std::string("778"));
    ui_.settle();
    adapter_->tbjh_canEnterGameWithServiceID(std::string("  "), std::string("一区"));
    EXPECT_EQ(toastText(), "service_id值有误");
    clearToast();
    // An absent name is rejected like an empty one.
    adapter_->tbjh_canEnterGameWithServiceID(std::string("1"), std::nullopt);
    EXPECT_EQ(toastText(), "service_name值有误");
    clearToast();
    // All four queries so far stopped before the network.
    EXPECT_EQ(sentTo("/login/enter"), 0U);

    // The game screen's kind of host lacks the answer: nothing reaches it, the rest still works.
    host_->told.clear();
    adapter_->tbjh_canEnterGameWithServiceID(std::string(" 1 "), std::string("一 区"));
    EXPECT_EQ(
        sentFields("/login/enter"),
        (std::map<std::string, std::string>{
            {"game_id", "778"}, {"super_user_id", "9"}, {"service_id", "1"}, {"service_name", "一区"}}));
    answer("/login/enter", Dictionary{{"code", 200}});
    EXPECT_TRUE(host_->told.empty());
    // The same host still gets the calls it does have, so the missing method has not cut it off.
    adapter_->tbjh_logout();
    EXPECT_EQ(host_->methods(), std::vector<std::string>{"logOutCallBack"});

    // This kind of host has the answer method. It takes the place of the first host as the
    // adapter's listener.
    auto full = std::make_shared<FullHost>();
    adapter_->tbjh_setStartLoginListener(full);
    adapter_->tbjh_canEnterGameWithServiceID(std::string("1"), std::string("一区"));
    answer("/login/enter", Dictionary{{"code", "200"}});
    adapter_->tbjh_canEnterGameWithServiceID(std::string("1"), std::string("一区"));
    answer("/login/enter", Dictionary{{"code", 403}, {"msg", "维护中"}});
    EXPECT_EQ(toastText(), "维护中");
    adapter_->tbjh_canEnterGameWithServiceID(std::string("1"), std::string("一区"));
    // A transport failure is answered too, so a host waiting for the query is not left without a
    // result.
    failRequest("/login/enter");
    EXPECT_EQ(toastText(), "服务器连接失败！");
    ASSERT_EQ(full->told.size(), 3U);
    // The answers are the texts "1" for an accepted reply and "0" for a refusal or a transport
    // failure.
    EXPECT_EQ(full->told[0].value, Value("1"));
    EXPECT_EQ(full->told[1].value, Value("0"));
    EXPECT_EQ(full->told[2].value, Value("0"));

    // A host that is gone is skipped.
    full.reset();
    adapter_->tbjh_logout();
    // The count is still the one sign-out from before the listener was replaced. The adapter does
    // not fall back to the earlier host when the later one is gone.
    EXPECT_EQ(host_->told.size(), 1U);
}

// ---- launch ----

TEST_F(DUVCoreEntityTest, TheLaunchAsksForTheNoticeAndShowsOnlyAnAcceptedOneWithATitle) {
    // The type is a number here and is read as the text "1" from the view.
    const Dictionary notice{{"notice_title", "开服公告"},
                            {"notice_type", 1},
                            {"notice_content", "今晚 20:00 开新服"},
                            {"notice_url", "http://notice.test/1"}};
    // Only the first row should show a notice. The others each break one condition: the code, the
    // content, the title, the type of the notice or the presence of data.
    const struct {
        const char* name;
        Value reply;
        bool shown;
    } cases[] = {
        {"accepted", Dictionary{{"code", 200}, {"data", Dictionary{{"notice_data", notice}}}}, true},
        {"refused", Dictionary{{"code", 500}, {"data", Dictionary{{"notice_data", notice}}}}, false},
        {"empty notice", Dictionary{{"code", "200"}, {"data", Dictionary{{"notice_data", Dictionary{}}}}},
         false},
        {"null title",
         Dictionary{{"code", "200"},
                    {"data", Dictionary{{"notice_data",
                                         Dictionary{{"notice_title", "(null)"}, {"notice_type", "1"}}}}}},
         false},
        {"notice a list",
         Dictionary{{"code", "200"}, {"data", Dictionary{{"notice_data", platform::Array{"x"}}}}}, false},
        {"no data", Dictionary{{"code", "200"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(adapter_->didFinishLaunching(*platform::Application::shared(), {}));
        // No sign-in has happened in this test, so the game id in the launch request does not come
        // from the page; it is read from the bundle.
        EXPECT_EQ(sentFields("/init"), (std::map<std::string, std::string>{
                                           {"platform_id", "256"}, {"game_id", "778"}, {"os_type", "2"}}));
        answer("/init", c.reply);
        const auto shown = ui_.findByClassName("JHTBNoticeView");
        // A count of zero also shows that no notice from an earlier pass is left over.
        ASSERT_EQ(shown.size(), c.shown ? 1U : 0U);
        if (c.shown) {
            auto view = std::dynamic_pointer_cast<JHTBNoticeView>(shown[0]);
            EXPECT_EQ(view->notice_title(), "开服公告");
            EXPECT_EQ(view->notice_type(), "1");
            EXPECT_EQ(view->notice_content(), "今晚 20:00 开新服");
            EXPECT_EQ(view->notice_url(), "http://notice.test/1");
            // The notice is placed directly in the game's window, not in the view of some screen.
            EXPECT_EQ(view->superview(), game_);
            // Closes the notice. Without this the rows that expect none would still find the one
            // from the first row.
            view->sureBtnClick();
        }
    }
}

TEST_F(DUVCoreEntityTest, WithoutAUsableGameIdInTheBundleNoLaunchRequestIsSent) {
    env_->writeBundlePlist("TBJHPLIST.plist", Dictionary{{"game_id", ""}});
    adapter_->tbSetNoticeView();
    // A bundle without the file must behave like one with an empty id.
    std::filesystem::remove(env_->bundlePath() + "/TBJHPLIST.plist");
    adapter_->tbSetNoticeView();
    EXPECT_EQ(sentTo("/init"), 0U);
}

// ---- URLs, life cycle, log ----

TEST_F(DUVCoreEntityTest, EveryUrlHandOffAnswersYesAndAReturnUrlReachesTheWallet) {
    auto& app = *platform::Application::shared();
    const std::string ret = "PorvelAliPayScheme778://safepay/?resultStatus=9000";
    // Three different entry points receive the same return URL, and each has to pass it on.
    EXPECT_TRUE(adapter_->handleOpenURL(app, ret));
    EXPECT_TRUE(adapter_->openURLFromSource(app, ret, "com.wallet", ""));
    EXPECT_TRUE(adapter_->openURL(app, ret, {}));
    EXPECT_TRUE(adapter_->openURL(app, "other://anything", {}));
    // Differs from the return URL only in the case of its scheme. It is answered with yes but not
    // passed on, so the scheme is compared exactly.
    EXPECT_TRUE(adapter_->handleOpenURL(app, "porvelalipayscheme778://safepay/?resultStatus=9000"));
    // Five calls were made and three URLs arrived: the foreign scheme and the lower-case one are
    // missing.
    EXPECT_EQ(wallet_->processedUrls(), (std::vector<std::string>{ret, ret, ret}));
    // The life-cycle events do nothing.
    adapter_->willResignActive(app);
    adapter_->didEnterBackground(app);
    adapter_->willEnterForeground(app);
    adapter_->didBecomeActive(app);
    adapter_->willTerminate(app);
    EXPECT_TRUE(host_->told.empty());
    // Neither the URLs nor the life-cycle events may cause a request.
    EXPECT_EQ(net_->count(), 0U);
}

TEST_F(DUVCoreEntityTest, TheAdaptersLogFormsAreInForceAndNoTokenOrSignIsLogged) {
    // The platform's own function is asked, not the adapter, so the form applies to values
    // described outside the adapter too.
    EXPECT_EQ(platform::description::describe(Value(Dictionary{{"a", "1"}})), "{\n\ta = 1;\n}\n");

    adapter_->tbjh_lightLoginWithGameId(std::string("778"));
    ui_.settle();
    // The test goes through sign-in, registration, role report and order, so that the password,
    // both tokens and both signs have each had a chance to reach the log.
    signInWith("player01", "secret1");
    acceptSignIn();
    answer("/login/index", Dictionary{{"code", 200}, {"data", kLoginData}});
    reportRole(Dictionary{{"code", 200}, {"data", Dictionary{{"role_id", "agg-42"}}}});
    adapter_->tbjh_superOrder(json(Value(order())));
    // The signs depend on a random text and cannot be written down beforehand, so they are taken
    // from the requests that were sent.
    const std::string roleSign = sentFields("/role/index").at("sign");
    const std::string orderSign = sentFields("/order/index").at("sign");
    answer("/order/index",
           Dictionary{{"code", 200}, {"data", Dictionary{{"order_id", "AGG-1"}, {"sign", orderSign}}}});

    EXPECT_TRUE(log_->contains("聚合请求 /login/index")) << "the request is logged";
    EXPECT_TRUE(log_->contains("聚合返回 /order/index")) << "replies are logged";
    // This is the SDK's text sent as the token of the registration; the one after it is the token
    // the server returned.
    EXPECT_TRUE(log_->never("sign1"));
    EXPECT_TRUE(log_->never("agg-token-77"));
    EXPECT_TRUE(log_->never(roleSign));
    EXPECT_TRUE(log_->never(orderSign));
    EXPECT_TRUE(log_->never("secret1"));
    EXPECT_TRUE(log_->never(kSignKey));
}

TEST_F(DUVCoreEntityTest, TheTopScreenFollowsPresentedAndNavigationScreens) {
    EXPECT_EQ(adapter_->topViewController(), gameScreen_);
    auto pushed = std::make_shared<platform::ViewController>();
    // The pushed screen is the root of the navigation screen, so finding it takes two steps: from
    // the game screen to what it presents, then into the navigation.
    auto nav = std::make_shared<platform::NavigationController>(pushed);
    gameScreen_->presentViewController(nav, false);
    ui_.settle();
    // Neither the game screen nor the navigation container is the answer, but the screen the
    // player actually sees.
    EXPECT_EQ(adapter_->topViewController(), pushed);
    auto& app = *platform::Application::shared();
    // Asked while the navigation screen is still presented over the game screen.
    EXPECT_EQ(adapter_->supportedInterfaceOrientationsForWindow(app, game_.get()),
              platform::OrientationMaskPortrait);
}

} // namespace
} // namespace entitytest
