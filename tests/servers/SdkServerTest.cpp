// The stand-in SDK server: its codec against the SDK's coder, and its HTTP behaviour seen from a
// plain HTTP client on loopback.

#include "servers/SdkServer.h"
#include "servers/SdkWireCodec.h"

#include "platform/foundation/Json.h"
#include "sdk/core/DecodeGzipBase64.h"
#include "sdk/core/GzipCodec.h"

#include "tests/servers/base/RawHttpClient.h"

#include <gtest/gtest.h>

#include <thread>

using platform::Bytes;
using platform::Dictionary;
using platform::Value;
using servers::SdkReply;
using servers::SdkServer;
using servers::SdkWireCodec;

namespace {

// Makes 41 entries: 40 strings that mix multi-byte text with a slash, such as field1 = 值/7919, and
// the number 4 under n. A round trip over it shows that non-ASCII text survives and that a number
// does not come back as a string.
Dictionary largeDictionary() {
    Dictionary d;
    for (int i = 0; i < 40; ++i)
        d["field" + std::to_string(i)] = "值/" + std::to_string(i * 7919);
    d["n"] = 4;
    return d;
}

std::string asText(const Bytes& b) {
    return {b.begin(), b.end()};
}

} // namespace

TEST(SdkWireCodec, ReadsWhatTheSdkCodesAndWritesWhatItDecodes) {
    for (const Dictionary& fields : {Dictionary{}, Dictionary{{"z", "u"}, {"b", "p"}}, largeDictionary()}) {
        // The two implementations are crossed: the SDK's coder feeds the server's reader, then
        // each server writer feeds the SDK reader that belongs to it. A change to one side alone
        // breaks the equality.
        EXPECT_EQ(SdkWireCodec::decodeRequest(*DecodeGzipBase64::codingJSON(fields)), fields);
        EXPECT_EQ(DecodeGzipBase64::decodingJSON(SdkWireCodec::encodeReply(Value(fields))), Value(fields));
        EXPECT_EQ(DecodeGzipBase64::dmn_decodingJSON(SdkWireCodec::encodeGzipJson(Value(fields))),
                  Value(fields));
    }
}

TEST(SdkWireCodec, RefusesBodiesThatAreNotCodedRequests) {
    // Real gzip made by the SDK's own compressor, so these bodies unpack and the refusal has to
    // come from the text inside.
    auto gz = [](std::string_view t) { return *GzipCodec::compress(Bytes(t.begin(), t.end())); };
    // The first two bodies are not gzip at all. Refusal means no value, which differs from an
    // empty dictionary: that one is a valid request in the test above.
    for (const Bytes& body :
         {Bytes{}, Bytes{'{', '}'}, gz(""), gz("xy"), gz("x12_y"), gz("x-1y"), gz("x00001y"), gz("x1_2_3_4")})
        EXPECT_FALSE(SdkWireCodec::decodeRequest(body));
}

TEST(SdkWireCodec, ReadsFormFields) {
    // The split at & comes before the decoding, so %26 ends up inside z instead of starting a new
    // field. Both "b=" and a bare "c" give an empty string.
    EXPECT_EQ(SdkWireCodec::decodeForm("z=a+b%26c&b=&c"), (Dictionary{{"z", "a b&c"}, {"b", ""}, {"c", ""}}));
}

class SdkServerTest : public ::testing::Test {
protected:
    SdkServer server;

    void SetUp() override {
        // The port is known only after start(). A fatal failure here keeps the test body from
        // running.
        ASSERT_TRUE(server.start());
        ASSERT_GT(server.port(), 0);
    }
    // Adds the /sdkapi/ prefix, so a path passed here is spelled as in server.on() and
    // lastRequest().
    std::optional<servertest::RawReply> post(const std::string& path, const Bytes& body,
                                             const char* type = "text/html") {
        return servertest::post(server.port(), "/sdkapi/" + path, asText(body), type);
    }
};

TEST_F(SdkServerTest, DecodesRoutesAndAnswersInThePathsCoding) {
    Dictionary sent{{"z", "player"}, {"b", "pw"}};
    server.on("login/dologin", [](const servers::SdkServerRequest& r) {
        return SdkReply::json(Value(Dictionary{{"z", "1"}, {"echo", r.fields ? Value(*r.fields) : Value()}}));
    });
    // Builds its reply with the same SdkReply::json as login/dologin, yet the test reads it with
    // dmn_decodingJSON: the path, not the handler, selects the coding.
    server.on("login/iosxiaohao", [](const servers::SdkServerRequest&) {
        return SdkReply::json(Value(Dictionary{{"code", "1"}}));
    });
    server.on("Sdkmsg/indexios",
              [](const servers::SdkServerRequest& r) { return SdkReply::json(Value(*r.fields)); });

    auto coded = post("login/dologin", *DecodeGzipBase64::codingJSON(sent));
    ASSERT_TRUE(coded);
    EXPECT_EQ(coded->status, 200);
    EXPECT_EQ(DecodeGzipBase64::decodingJSON(Bytes(coded->body.begin(), coded->body.end())),
              Value(Dictionary{{"z", "1"}, {"echo", Value(sent)}}));
    EXPECT_EQ(server.lastRequest("login/dologin")->fields, sent);

    auto gz = post("login/iosxiaohao", *DecodeGzipBase64::codingJSON({}));
    EXPECT_EQ(DecodeGzipBase64::dmn_decodingJSON(Bytes(gz->body.begin(), gz->body.end())),
              Value(Dictionary{{"code", "1"}}));

    auto form = servertest::post(server.port(), "/sdkapi/Sdkmsg/indexios", "z=a+b&c=1",
                                 "application/x-www-form-urlencoded");
    // rfind(text, 0) is 0 only when the header starts with the text, so a parameter after the type
    // is allowed.
    EXPECT_EQ(form->header("Content-Type").rfind("application/json", 0), 0u);
    EXPECT_EQ(platform::json::read(form->body), Value(Dictionary{{"z", "a b"}, {"c", "1"}}));
}

TEST_F(SdkServerTest, BadRepliesOnRequest) {
    server.on("error",
              [](const servers::SdkServerRequest&) { return SdkReply::html(500, "<html>boom</html>"); });
    server.on("empty", [](const servers::SdkServerRequest&) { return SdkReply::empty(); });
    server.on("pieces", [](const servers::SdkServerRequest&) {
        return SdkReply::json(Value(Dictionary{{"z", std::string(500, 'p')}})).inPieces(64, 0.01);
    });

    auto error = post("error", {});
    EXPECT_EQ(error->status, 500);
    EXPECT_EQ(error->body, "<html>boom</html>");
    auto empty = post("empty", {});
    EXPECT_EQ(empty->status, 200);
    EXPECT_TRUE(empty->body.empty());
    auto pieces = post("pieces", {});
    EXPECT_EQ(DecodeGzipBase64::decodingJSON(Bytes(pieces->body.begin(), pieces->body.end())),
              Value(Dictionary{{"z", std::string(500, 'p')}}));
    auto unknown = post("no/such/path", {});
    EXPECT_EQ(unknown->status, 404);
    // The request is recorded and its handler runs even though nothing could be decoded; only
    // fields stays without a value.
    EXPECT_FALSE(server.lastRequest("error")->fields) << "an empty body is not a coded request";
}

TEST_F(SdkServerTest, StopReleasesARequestThatIsNeverAnswered) {
    server.on("hang", [](const servers::SdkServerRequest&) { return SdkReply::none(); });
    // Needs its own thread because post() waits for a reply that the handler never gives.
    std::thread caller([this] { post("hang", {}); });
    // Waits until the server holds the request; a stop() before that could end the test without a
    // pending request to release.
    while (!server.lastRequest("hang"))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    server.stop();
    caller.join();
    // Getting past join() is the check, since the caller thread ends only once its post() has
    // returned.
    SUCCEED();
}
