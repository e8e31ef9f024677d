// Property lists: both formats round-trip every kind of value; bad input gives nothing.

#include "platform/foundation/PropertyList.h"
#include "platform/testkit/TempAppEnvironment.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

Value sample() {
    platform::Dictionary nested{{"list", platform::Array{1, "two", 3.5, false}},
                                {"empty", platform::Dictionary{}}};
    return platform::Dictionary{
        {"text", "支付完成 & <tag>"},
        {"emptyText", ""},
        {"negative", -42},
        {"big", 1LL << 40},
        {"real", 6.5},
        {"yes", true},
        {"no", false},
        {"data", Bytes{0x00, 0xFF, 0x10}},
        {"nested", nested},
        {"emptyList", platform::Array{}},
    };
}

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

} // namespace

TEST(PropertyListTest, EveryKindOfValueSurvivesBothFormats) {
    for (auto format : {PropertyList::Format::Xml, PropertyList::Format::Binary}) {
        auto bytes = PropertyList::serialize(sample(), format);
        ASSERT_TRUE(bytes);
        auto back = PropertyList::parse(*bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, sample()) << (format == PropertyList::Format::Xml ? "xml" : "binary");
    }
}

TEST(PropertyListTest, ReadsAHandWrittenXmlFile) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>PORVEL_GAMEID</key>
	<string>1001</string>
	<key>count</key>
	<integer>-7</integer>
	<key>on</key>
	<true/>
</dict>
</plist>
)";
    auto value = PropertyList::parse(bytesOf(xml));
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, Value(platform::Dictionary{{"PORVEL_GAMEID", "1001"}, {"count", -7}, {"on", true}}));
}

TEST(PropertyListTest, BadInputGivesNothingWithAReason) {
    const std::string cases[] = {
        "",
        "not a property list",
        "<plist><dict><key>a</key>",
        "bplist00\x01\x02",
        "<?xml version=\"1.0\"?><plist><dict><key>a</key><string>unterminated",
    };
    for (const auto& input : cases) {
        std::string error;
        EXPECT_FALSE(PropertyList::parse(bytesOf(input), &error)) << input;
        EXPECT_FALSE(error.empty()) << input;
    }
}

TEST(PropertyListTest, ValuesWithoutAPropertyListFormAreRefused) {
    const Value cases[] = {
        Value(),
        platform::Dictionary{{"a", platform::Array{1, Value()}}},
        Value(std::string("a\0b", 3)),
        platform::Dictionary{{std::string("k\0", 2), 1}},
        Value(1.0 / 0.0),
    };
    for (const auto& value : cases) {
        std::string error;
        EXPECT_FALSE(PropertyList::serialize(value, PropertyList::Format::Binary, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(PropertyListTest, FilesRoundTripAndAMissingFileGivesNothing) {
    testkit::TempAppEnvironment app;
    const std::string path = app.root() + "/sample.plist";
    std::string error;
    EXPECT_FALSE(PropertyList::readFile(path, &error));
    EXPECT_EQ(error, "missing");

    ASSERT_TRUE(PropertyList::writeFile(path, sample(), PropertyList::Format::Binary));
    auto back = PropertyList::readFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, sample());

    // A folder where a file should be is unreadable, not a crash.
    EXPECT_FALSE(PropertyList::readFile(app.root(), &error));
}
