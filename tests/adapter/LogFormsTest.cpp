// The adapter's log forms of dictionaries and lists (the program's forms, nested values included),
// the text form they give lists and objects read from replies, and the null-cleaning copy.

#include "adapter/AdapterText.h"
#include "adapter/NSDictionary+TBJHDealNull.h"
#include "adapter/NSDictionary+TBJHLog.h"

#include <gtest/gtest.h>

using platform::Array;
using platform::Dictionary;
using platform::Value;

namespace {

// Installing the adapter's forms changes what describe() does for the whole process and hands back
// the pair that was in force. Each test therefore saves that pair first and TearDown puts it back,
// or later tests in the same run would read the adapter's forms.
class LogFormsTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = TBJHLog::installForms(); }
    void TearDown() override { platform::description::setForms(previous_); }

    platform::description::Forms previous_;
};

} // namespace

TEST_F(LogFormsTest, DictionariesAndListsReadAsTheAdapterWritesThem) {
    // A dictionary's text ends with a newline after its closing brace and a list's does not, which
    // matters once they are nested.
    EXPECT_EQ(platform::description::describe(Dictionary{{"code", 200}, {"msg", "成功"}}),
              "{\n\tcode = 200;\n\tmsg = 成功;\n}\n");
    EXPECT_EQ(platform::description::describe(Array{"a", 1.5}), "(\n\ta,\n\t1.5,\n)");
    EXPECT_EQ(platform::description::describe(Dictionary{}), "{\n}\n");
    EXPECT_EQ(platform::description::describe(Array{}), "(\n)");
}

TEST_F(LogFormsTest, NestedValuesUseTheSameFormsAndNullReadsAsTheNullObject) {
    const Value reply = Dictionary{{"data", Dictionary{{"list", Array{Value(), "x"}}}}};
    // The inner dictionary brings its own closing newline, so its semicolon lands on the next
    // line, while the list is followed by ");" at once. Nested entries still get a single tab,
    // whatever their depth.
    EXPECT_EQ(platform::description::describe(reply),
              "{\n\tdata = {\n\tlist = (\n\t<null>,\n\tx,\n);\n}\n;\n}\n");
}

TEST_F(LogFormsTest, AListOrObjectReadFromAReplyTakesItsLogFormAsItsText) {
    const Value data = Dictionary{{"role_id", Array{7}}, {"level", 3}, {"none", Value()}};
    EXPECT_EQ(AdapterText::member(&data, "role_id"), "(\n\t7,\n)");
    EXPECT_EQ(AdapterText::member(&data, "level"), "3");
    // A stored null and a missing key give the same text here, unlike a null inside a list, which
    // reads "<null>".
    EXPECT_EQ(AdapterText::member(&data, "none"), "(null)");
    EXPECT_EQ(AdapterText::member(&data, "missing"), "(null)");
    EXPECT_EQ(AdapterText::member(nullptr, "role_id"), "(null)");
    const Value list = Array{1};
    EXPECT_EQ(AdapterText::member(&list, "role_id"), "(null)") << "a list has no members";
}

TEST_F(LogFormsTest, InstallingHandsBackThePairThatWasInForce) {
    // SetUp has already installed the adapter's forms, so this second call returns those. TearDown
    // still restores the original pair, because previous_ is untouched.
    const auto adapters = TBJHLog::installForms();
    EXPECT_EQ(adapters.array(Array{1}), "(\n\t1,\n)");
}

TEST(DeleteNullTest, NullsAndNullTextsBecomeEmptyTextsOnTheTopLevelOnly) {
    const Dictionary dirty{{"a", Value()},
                           {"b", "(null)"},
                           {"c", "text"},
                           {"d", 0},
                           {"e", Dictionary{{"inner", Value()}}},
                           {"f", Array{Value()}},
                           {"g", ""},
                           {"h", "(NULL)"}};
    // Only a null and the exact text "(null)" change: 0 stays a number, "(NULL)" differs in case,
    // and the nulls inside "e" and "f" remain.
    EXPECT_EQ(TBJHDealNull::deleteNull(dirty), (Dictionary{{"a", ""},
                                                           {"b", ""},
                                                           {"c", "text"},
                                                           {"d", 0},
                                                           {"e", Dictionary{{"inner", Value()}}},
                                                           {"f", Array{Value()}},
                                                           {"g", ""},
                                                           {"h", "(NULL)"}}));
    EXPECT_TRUE(TBJHDealNull::deleteNull({}).empty());
}
