// Replies of the SDK server against the records built from them. Each record is flattened to the
// fields it holds (absent fields are left out), so a field filled from the wrong key, or filled
// when it should stay absent, shows up as a difference.

#include "platform/foundation/Json.h"
#include "sdk/api/AlipayInfo.h"
#include "sdk/api/DiscountPayWay.h"
#include "sdk/api/GameDetail.h"
#include "sdk/api/GetMyDiscountResult.h"
#include "sdk/api/GetMyPtbResult.h"
#include "sdk/api/GetNotice.h"
#include "sdk/api/HelpQQAndTel.h"
#include "sdk/api/LoginOut.h"
#include "sdk/api/LoginResult.h"
#include "sdk/api/NotifyServer.h"
#include "sdk/api/OrderRecords.h"
#include "sdk/api/PayWay.h"
#include "sdk/api/PtbPay.h"
#include "sdk/api/QuickPay.h"
#include "sdk/api/RegisterResult.h"
#include "sdk/api/WeiXinInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using Fields = std::map<std::string, std::string>;
using platform::Value;

// Copies the text if there is one, so an absent field gives no entry at all, while an empty text
// would give an entry holding "".
void put(Fields& fields, const std::string& name, const ReplyText& text) {
    if (text)
        fields[name] = *text;
}

// Covers the two inherited fields, which are read even for records that should leave them absent,
// so that one filled by mistake shows up.
void putBase(Fields& fields, const PVBaseResponse& record, const std::string& prefix = {}) {
    put(fields, prefix + "code", record.code());
    put(fields, prefix + "mesage", record.mesage());
}

// The message comes from x in this record, but from d in a RegisterResult and from c in a PtbPay,
// so an expected row cannot simply be copied from one record to another.
Fields fieldsOf(const LoginResult& r) {
    Fields f;
    putBase(f, r);
    put(f, "userName", r.userName());
    put(f, "urserPwd", r.urserPwd());
    put(f, "sign", r.sign());
    put(f, "sinceTime", r.sinceTime());
    put(f, "rz", r.rz());
    put(f, "isCancel", r.isCancel());
    put(f, "sid", r.sid());
    return f;
}

Fields fieldsOf(const RegisterResult& r) {
    Fields f;
    putBase(f, r);
    put(f, "userName", r.userName());
    put(f, "userPwd", r.userPwd());
    return f;
}

Fields fieldsOf(const GetNotice& r) {
    Fields f;
    putBase(f, r);
    // A content that is present but null gets a marker of its own, which keeps it apart from a
    // missing key, where nothing is written. An object as content counts as absent: {"text":"x"}
    // leaves no entry.
    if (r.content())
        f["content"] = r.content()->isNull() ? "<null value>" : r.content()->asText();
    // status is not optional, so it is written without a test, and each expected GetNotice row
    // needs an entry for it, "(null)" when the reply has none.
    f["status"] = r.status();
    put(f, "noticeId", r.noticeId());
    return f;
}

// Serves PtbPay and DiscountPayWay, whose fields here are the same. Its own name keeps this open
// template apart from the fieldsOf overloads.
template <class OrderRecord> Fields fieldsOfOrder(const OrderRecord& r) {
    Fields f;
    putBase(f, r);
    put(f, "orderID", r.orderID());
    return f;
}

// Both mesage and messge are read, so the b of the reply landing in the inherited field instead of
// the record's own would show.
Fields fieldsOf(const NotifyServer& r) {
    Fields f;
    putBase(f, r);
    put(f, "messge", r.messge());
    put(f, "url", r.url());
    return f;
}

// The row for this record sends z and b as well, yet expects nothing but signStr, so code and
// mesage have to be read here to show that they stay absent.
Fields fieldsOf(const AlipayInfo& r) {
    Fields f;
    putBase(f, r);
    put(f, "signStr", r.signStr());
    return f;
}

Fields fieldsOf(const GetMyPtbResult& r) {
    Fields f;
    putBase(f, r);
    put(f, "ptb", r.ptb());
    return f;
}

Fields fieldsOf(const GetMyDiscountResult& r) {
    Fields f;
    putBase(f, r);
    put(f, "discountNum", r.discountNum());
    return f;
}

// The fields come from the nested data object, where z is the TEL and not a status. The outer z
// does not reach code, and data given as text leaves the record empty.
Fields fieldsOf(const HelpQQAndTel& r) {
    Fields f;
    putBase(f, r);
    put(f, "QQ", r.QQ());
    put(f, "TEL", r.TEL());
    put(f, "ttbRate", r.ttbRate());
    put(f, "libaoShow", r.libaoShow());
    return f;
}

// Flattens recursively, because each element of dataArray is itself an OrderRecords. In the
// two-order row, the orderID of the first element becomes dataArray[0].orderID with the value O1.
Fields fieldsOf(const OrderRecords& r) {
    Fields f;
    putBase(f, r);
    put(f, "orderID", r.orderID());
    put(f, "amount", r.amount());
    put(f, "Paytype", r.Paytype());
    put(f, "creatTime", r.creatTime());
    put(f, "creatSinceTime", r.creatSinceTime());
    // Without a list there is no count entry, while an empty list gives a count of "0". The count
    // also exposes elements that hold no field, such as the bare text "O1", which still takes
    // index 0.
    if (r.dataArray()) {
        f["dataArray.count"] = std::to_string(r.dataArray()->size());
        for (std::size_t i = 0; i < r.dataArray()->size(); ++i)
            for (const auto& [name, text] : fieldsOf(*r.dataArray()->at(i)))
                f["dataArray[" + std::to_string(i) + "]." + name] = text;
    }
    return f;
}

Fields fieldsOf(const LoginOut& r) {
    Fields f;
    putBase(f, r);
    return f;
}

Fields fieldsOf(const PayWay& r) {
    Fields f;
    putBase(f, r);
    f["data.count"] = std::to_string(r.data().size());
    // The elements are PayWay records too, so flattening one yields a data.count of its own; it is
    // dropped to keep data[0].data.count out of the expected rows.
    for (std::size_t i = 0; i < r.data().size(); ++i)
        for (const auto& [name, text] : fieldsOf(*r.data()[i]))
            if (name != "data.count")
                f["data[" + std::to_string(i) + "]." + name] = text;
    return f;
}

Fields fieldsOf(const QuickPay& r) {
    Fields f;
    putBase(f, r);
    put(f, "url", r.url());
    put(f, "orderID", r.orderID());
    return f;
}

Fields fieldsOf(const GameDetail& r) {
    Fields f;
    putBase(f, r);
    put(f, "iconURL", r.iconURL());
    put(f, "desc", r.desc());
    put(f, "downLoadURL", r.downLoadURL());
    put(f, "gameName", r.gameName());
    return f;
}

Fields fieldsOf(const WeiXinInfo& r) {
    Fields f;
    putBase(f, r);
    put(f, "appid", r.appid());
    put(f, "noncestr", r.noncestr());
    put(f, "package", r.package());
    put(f, "partnerid", r.partnerid());
    put(f, "prepayid", r.prepayid());
    put(f, "sign", r.sign());
    // Written without a test, as it is not optional; it reads "(null)" when data is missing or
    // holds a null timestamp.
    f["timestamp"] = r.timestamp();
    return f;
}

using Builder = std::function<Fields(const Value* reply)>;

// Hides the record type behind one signature, so that one table can hold the factories of
// different records.
template <class Record> Builder builder() {
    return [](const Value* reply) {
        std::shared_ptr<Record> record = Record::responseWithDic(reply);
        // The branch not taken is discarded at compile time, so PtbPay and DiscountPayWay need no
        // fieldsOf overload.
        if constexpr (std::is_same_v<Record, PtbPay> || std::is_same_v<Record, DiscountPayWay>)
            return fieldsOfOrder(*record);
        else
            return fieldsOf(*record);
    };
}

// Keyed by the name used in ReplyCase::record, so a new record type needs an entry here before a
// row can name it. The map is built on the first call and then reused.
const std::map<std::string, Builder>& builders() {
    static const std::map<std::string, Builder> all = {
        {"LoginResult", builder<LoginResult>()},
        {"RegisterResult", builder<RegisterResult>()},
        {"GetNotice", builder<GetNotice>()},
        {"PtbPay", builder<PtbPay>()},
        {"DiscountPayWay", builder<DiscountPayWay>()},
        {"NotifyServer", builder<NotifyServer>()},
        {"AlipayInfo", builder<AlipayInfo>()},
        {"GetMyPtbResult", builder<GetMyPtbResult>()},
        {"GetMyDiscountResult", builder<GetMyDiscountResult>()},
        {"HelpQQAndTel", builder<HelpQQAndTel>()},
        {"OrderRecords", builder<OrderRecords>()},
        {"LoginOut", builder<LoginOut>()},
        {"PayWay", builder<PayWay>()},
        {"QuickPay", builder<QuickPay>()},
        {"GameDetail", builder<GameDetail>()},
        {"WeiXinInfo", builder<WeiXinInfo>()},
    };
    return all;
}

struct ReplyCase {
    const char* record;
    const char* reply; // JSON text; nullptr for no reply at all
    Fields expected;
};

// Keys that a record ignores are left out of expected, so reading one by mistake fails the row.
// The times of an order are easy to swap: create_time fills creatSinceTime and d fills creatTime.
const std::vector<ReplyCase> replyCases = {
    // Numbers become their decimal text, booleans "1"/"0"; null, objects and lists are absent.
    {"LoginResult",
     R"({"z":"1","b":"alice","c":"pw1","d":"sig","e":1700000000,"x":"登录成功","sid":12345,"rz":null,"ic":"0"})",
     {{"code", "1"},
      {"userName", "alice"},
      {"urserPwd", "pw1"},
      {"sign", "sig"},
      {"sinceTime", "1700000000"},
      {"mesage", "登录成功"},
      {"sid", "12345"},
      {"isCancel", "0"}}},
    {"LoginResult",
     R"({"z":1,"b":{"name":"alice"},"c":["pw"],"x":6.5,"ic":true,"rz":false})",
     {{"code", "1"}, {"mesage", "6.5"}, {"isCancel", "1"}, {"rz", "0"}}},
    {"LoginResult", R"({"unknown":"x"})", {}},
    {"LoginResult", R"(["z","1"])", {}},
    {"LoginResult", nullptr, {}},
    {"RegisterResult",
     R"({"z":"0","b":"bob","c":"pw2","d":"用户名已存在"})",
     {{"code", "0"}, {"userName", "bob"}, {"userPwd", "pw2"}, {"mesage", "用户名已存在"}}},

    // The notice: "status" is always text, "content" keeps a null apart from a missing key.
    {"GetNotice",
     R"({"code":"1","msg":"ok","data":{"content":"维护公告","status":1,"id":7}})",
     {{"code", "1"}, {"mesage", "ok"}, {"content", "维护公告"}, {"status", "1"}, {"noticeId", "7"}}},
    {"GetNotice", R"({"code":"1","msg":"ok"})", {{"code", "1"}, {"mesage", "ok"}, {"status", "(null)"}}},
    {"GetNotice",
     R"({"code":"1","data":{"content":null,"status":null,"id":null}})",
     {{"code", "1"}, {"content", "<null value>"}, {"status", "(null)"}}},
    {"GetNotice", R"({"data":{"status":"0","id":"n2"}})", {{"status", "0"}, {"noticeId", "n2"}}},
    {"GetNotice", R"({"data":{"content":{"text":"x"}}})", {{"status", "(null)"}}},
    {"GetNotice",
     R"({"code":1,"data":[{"content":"x","status":"1"}]})",
     {{"code", "1"}, {"status", "(null)"}}},
    {"GetNotice", R"({"code":"1","data":"notice"})", {{"code", "1"}, {"status", "(null)"}}},
    {"GetNotice", nullptr, {{"status", "(null)"}}},

    {"PtbPay",
     R"({"z":"1","c":"支付成功","b":"PT1001"})",
     {{"code", "1"}, {"mesage", "支付成功"}, {"orderID", "PT1001"}}},
    {"DiscountPayWay", R"({"z":"0","c":"代金券不足","b":null})", {{"code", "0"}, {"mesage", "代金券不足"}}},
    // Its own "messge"; the inherited "mesage" stays absent.
    {"NotifyServer",
     R"({"b":"下单成功","z":"1","c":"http://pay.example/p?id=1","x":"other"})",
     {{"messge", "下单成功"}, {"code", "1"}, {"url", "http://pay.example/p?id=1"}}},
    {"AlipayInfo", R"({"z":"1","c":"app_id=1&sign=abc","b":"m"})", {{"signStr", "app_id=1&sign=abc"}}},
    {"GetMyPtbResult", R"({"z":"1","b":100,"c":"ok"})", {{"code", "1"}, {"ptb", "100"}, {"mesage", "ok"}}},
    {"GetMyDiscountResult", R"({"z":"1","b":"3"})", {{"code", "1"}, {"discountNum", "3"}}},
    {"HelpQQAndTel",
     R"({"z":"1","data":{"b":12345,"z":"400-100-200","d":"客服时间","c":"10","e":"1"}})",
     {{"QQ", "12345"},
      {"TEL", "400-100-200"},
      {"mesage", "客服时间"},
      {"ttbRate", "10"},
      {"libaoShow", "1"}}},
    {"HelpQQAndTel", R"({"z":"1","b":"x","data":"x"})", {}},
    {"LoginOut", R"({"z":"1","b":"退出成功"})", {{"code", "1"}, {"mesage", "退出成功"}}},
    {"QuickPay",
     R"({"z":"1","b":"http://q.example","c":"ok","d":55})",
     {{"code", "1"}, {"url", "http://q.example"}, {"mesage", "ok"}, {"orderID", "55"}}},
    {"GameDetail",
     R"({"z":"1","data":{"z":"http://i.example/a.png","b":"desc","e":"http://d.example","f":"游戏"}})",
     {{"iconURL", "http://i.example/a.png"},
      {"desc", "desc"},
      {"downLoadURL", "http://d.example"},
      {"gameName", "游戏"}}},
    {"WeiXinInfo",
     R"({"data":{"appid":"wx1","noncestr":"n","package":"Sign=WXPay","partnerid":10,"prepayid":"p","sign":"s","timestamp":1700000000}})",
     {{"appid", "wx1"},
      {"noncestr", "n"},
      {"package", "Sign=WXPay"},
      {"partnerid", "10"},
      {"prepayid", "p"},
      {"sign", "s"},
      {"timestamp", "1700000000"}}},
    {"WeiXinInfo", R"({"data":{"timestamp":null}})", {{"timestamp", "(null)"}}},
    {"WeiXinInfo", R"({"appid":"top-level"})", {{"timestamp", "(null)"}}},

    // The list records.
    {"OrderRecords",
     R"({"z":"1","data":[{"z":"O1","b":6,"paytype":"1","create_time":"2024-01-01","d":"1天前"},{"z":"O2","b":"12.5"}]})",
     {{"dataArray.count", "2"},
      {"dataArray[0].orderID", "O1"},
      {"dataArray[0].amount", "6"},
      {"dataArray[0].Paytype", "1"},
      {"dataArray[0].creatSinceTime", "2024-01-01"},
      {"dataArray[0].creatTime", "1天前"},
      {"dataArray[1].orderID", "O2"},
      {"dataArray[1].amount", "12.5"}}},
    {"OrderRecords", R"({"z":"1","data":{"z":"O1"}})", {}},
    {"OrderRecords", R"({"z":"1"})", {}},
    {"OrderRecords", R"({"data":[]})", {{"dataArray.count", "0"}}},
    {"OrderRecords",
     R"({"data":["O1",{"z":"O2"}]})",
     {{"dataArray.count", "2"}, {"dataArray[1].orderID", "O2"}}},
    {"PayWay",
     R"({"code":"1","msg":"ok","data":[{"z":"zfb","b":"支付宝"},{"z":2}]})",
     {{"code", "1"},
      {"mesage", "ok"},
      {"data.count", "2"},
      {"data[0].code", "zfb"},
      {"data[0].mesage", "支付宝"},
      {"data[1].code", "2"}}},
    {"PayWay", R"({"code":"0"})", {{"code", "0"}, {"data.count", "0"}}},
    {"PayWay", R"({"data":{"z":"zfb"}})", {{"data.count", "0"}}},
};

TEST(ReplyRecords, EachReplyGivesItsRecord) {
    for (const ReplyCase& c : replyCases) {
        SCOPED_TRACE(std::string(c.record) + " from " + (c.reply != nullptr ? c.reply : "no reply"));
        // Has to live until the record is built, since the factory is given a pointer to it. An
        // empty optional becomes nullptr, which stands for no reply.
        std::optional<Value> reply;
        if (c.reply != nullptr) {
            reply = platform::json::read(c.reply);
            // Without this stop, a row with unreadable JSON would be handed on as nullptr and
            // could pass as if there had been no reply.
            ASSERT_TRUE(reply.has_value());
        }
        // at() throws for a name without a builder, so a mistyped row fails instead of being
        // skipped.
        EXPECT_EQ(builders().at(c.record)(reply ? &*reply : nullptr), c.expected);
    }
}

TEST(ReplyRecords, FactoriesReturnANewRecordEachTime) {
    Value reply = *platform::json::read(R"({"z":"1","b":"alice"})");
    auto first = LoginResult::responseWithDic(&reply);
    auto second = LoginResult::responseWithDic(&reply);
    EXPECT_NE(first, second);
    // Changing one record has to leave the other alone; a factory that handed out one shared
    // record would give "changed" through both pointers.
    first->setUserName("changed");
    EXPECT_EQ(second->userName(), "alice");
    EXPECT_EQ(first->className(), "LoginResult");
}

// LoginResult takes its code from z and its mesage from x, so this reply would fill both there;
// the base class leaves them absent.
TEST(ReplyRecords, BaseFactoryIgnoresTheReply) {
    Value reply = *platform::json::read(R"({"z":"1","x":"message"})");
    auto record = PVBaseResponse::responseWithDic(&reply);
    EXPECT_FALSE(record->code());
    EXPECT_FALSE(record->mesage());
}

TEST(ReplyRecords, ListElementsAreShared) {
    Value reply = *platform::json::read(R"({"data":[{"z":"a"}]})");
    auto outer = PayWay::responseWithDic(&reply);
    // Copying the list copies the pointers and not the records, so a code set through the copy is
    // seen through outer.
    PayWay::List copy = outer->data();
    copy[0]->setCode("b");
    EXPECT_EQ(outer->data()[0]->code(), "b");
}

} // namespace
