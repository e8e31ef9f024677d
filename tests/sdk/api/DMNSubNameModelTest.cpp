/*
 * Feeds small JSON texts through the sub-account record and its list builder, and checks what each
 * field holds afterwards. A text passes through parse() to become a value, whose address goes to
 * initWithDictionary for one record or to modelsWithReplyData for a whole list. Absent fields stay
 * distinct from empty ones, and input of the wrong kind gives no record or an empty list.
 */
#include "sdk/api/DMNSubNameModel.h"
#include "platform/foundation/Json.h"

#include <gtest/gtest.h>

namespace {

using platform::Value;

// Bad JSON is recorded as a failure but does not stop the test, since a fatal check cannot be used
// in a function that returns a value; the caller goes on with an empty value.
Value parse(const char* text) {
    std::optional<Value> value = platform::json::read(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Value());
}

TEST(DMNSubNameModel, ReadsTheFourKeysAndIgnoresOthers) {
    Value element = parse(
        R"({"nickname":"小号1","username":"sub_001","sign":"Xabc123","login_time":1700000000,"extra":"x"})");
    auto model = DMNSubNameModel::initWithDictionary(&element);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->nickname(), "小号1");
    EXPECT_EQ(model->username(), "sub_001");
    // Reading goes through the same cut as setSign: "Xabc123" loses its X. The numeric login_time
    // comes out as text.
    EXPECT_EQ(model->sign(), "abc123");
    EXPECT_EQ(model->login_time(), "1700000000");
}

TEST(DMNSubNameModel, NullAndNonTextValuesStayAbsent) {
    Value element = parse(R"({"nickname":null,"username":["a"],"sign":null,"login_time":{"t":1}})");
    auto model = DMNSubNameModel::initWithDictionary(&element);
    ASSERT_TRUE(model);
    EXPECT_FALSE(model->nickname());
    EXPECT_FALSE(model->username());
    EXPECT_FALSE(model->sign());
    EXPECT_FALSE(model->login_time());
}

TEST(DMNSubNameModel, SetSignDropsTheFirstCharacter) {
    // An empty sign stays empty and an absent one stays absent. The last pair shows that a whole
    // character is dropped, not one byte of its encoding.
    const std::vector<std::pair<ReplyText, ReplyText>> cases = {
        {"abcde", "bcde"}, {"a", ""}, {"", ""}, {std::nullopt, std::nullopt}, {"签名ab", "名ab"},
    };
    for (const auto& [given, stored] : cases) {
        DMNSubNameModel model;
        model.setSign(given);
        EXPECT_EQ(model.sign(), stored) << given.value_or("(absent)");
    }
}

// An element that is not an object names no sub-account: it gives no record, and the list
// leaves it out rather than showing a row that would sign in with no user name.
TEST(DMNSubNameModel, ElementsThatAreNotObjectsAreLeftOut) {
    for (const char* text : {"5", "\"sub\"", "null", "[1]"}) {
        // Each text is wrapped in a list and taken out again, so it is read as a list element. The
        // copy in element outlives the temporary list, which the pointer below relies on.
        Value element = parse((std::string("[") + text + "]").c_str()).asArray().front();
        EXPECT_EQ(DMNSubNameModel::initWithDictionary(&element), nullptr) << text;
    }
    EXPECT_EQ(DMNSubNameModel::initWithDictionary(nullptr), nullptr);

    // Two of the five elements are objects; they keep their order and leave no gaps.
    Value data = parse(R"([{"username":"a"},5,"b",null,{"username":"c"}])");
    DMNSubNameModel::List models = DMNSubNameModel::modelsWithReplyData(&data);
    ASSERT_EQ(models.size(), 2U);
    EXPECT_EQ(models[0]->username(), "a");
    EXPECT_EQ(models[1]->username(), "c");
}

TEST(DMNSubNameModel, DataThatIsNotAListGivesTheEmptyList) {
    Value object = parse(R"({"username":"a"})");
    EXPECT_TRUE(DMNSubNameModel::modelsWithReplyData(&object).empty());
    EXPECT_TRUE(DMNSubNameModel::modelsWithReplyData(nullptr).empty());
    Value empty = parse("[]");
    EXPECT_TRUE(DMNSubNameModel::modelsWithReplyData(&empty).empty());
}

} // namespace
