// Property lists: both formats round-trip every kind of value; bad input gives nothing.

#include "platform/foundation/PropertyList.h"
#include "platform/testkit/TempAppEnvironment.h"

#include "HandMadePlists.h"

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
        // Values that no property list of ours can hold, so a store could not save them again.
        "<?xml version=\"1.0\"?><plist><dict><key>a</key><real>nan</real></dict></plist>",
        "<?xml version=\"1.0\"?><plist><array><real>1e400</real></array></plist>",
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
        Value("not UTF-8 \xff\xfe"),
        platform::Dictionary{{"\xc0\xaf", 1}},                           // an overlong "/"
        platform::Array{Value("\xed\xa0\x80")},                          // a surrogate written in UTF-8
        platform::Dictionary{{"k", platform::Array{Value("\xe4\xb8")}}}, // cut short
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

TEST(PropertyListTest, StringsTheLibraryCannotTakeAreRefusedNotFatal) {
    using namespace handmade;
    struct Case {
        const char* name;
        Bytes file;
    };
    const std::string longText(300, 'a');
    const Case cases[] = {
        // libplist stops the process on this one unless it is refused first.
        {"a UTF-16 key holding U+0000", oneEntry(utf16(std::u16string(u"a\0b", 3)), ascii("v"))},
        {"a UTF-16 text holding U+0000", oneEntry(ascii("k"), utf16(std::u16string(u"a\0b", 3)))},
        {"a long UTF-16 text ending in U+0000",
         oneEntry(ascii("k"), utf16(std::u16string(300, u'x') + u'\0'))},
        {"an ASCII key holding NUL", oneEntry(ascii(std::string("a\0b", 3)), ascii("v"))},
        {"a long ASCII text holding NUL", oneEntry(ascii("k"), ascii(longText + '\0' + longText))},
        {"an ASCII text that is not UTF-8", oneEntry(ascii("k"), ascii("\xff\xfe"))},
        {"an ASCII key that is not UTF-8", oneEntry(ascii("\xc3"), ascii("v"))},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(PropertyList::parse(c.file, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }

    // An offset may point into the "bplist00" header: libplist reads the "l" there as the marker of
    // a UTF-16 key of twelve units, which runs on into the objects and the zeros after them.
    std::string header = "bplist00";
    header += std::string("\xD1\x01\x02", 3) + ascii("v") + std::string(14, '\0');
    const auto table = static_cast<char>(header.size());
    header += std::string("\x08\x02\x0B", 3);
    std::string trailer(32, '\0');
    trailer[6] = 1;  // offset size
    trailer[7] = 1;  // reference size
    trailer[15] = 3; // objects
    trailer[31] = table;
    header += trailer;
    std::string error;
    EXPECT_FALSE(PropertyList::parse(platform::Bytes(header.begin(), header.end()), &error));
    EXPECT_FALSE(error.empty());

    // The same shapes with harmless strings read as they should.
    std::string manyValues;
    for (int i = 0; i < 300; ++i)
        manyValues += "值";
    EXPECT_EQ(PropertyList::parse(oneEntry(utf16(u"键"), utf16(std::u16string(300, u'值')))),
              Value(platform::Dictionary{{"键", manyValues}}));
    EXPECT_EQ(PropertyList::parse(oneEntry(ascii("k"), ascii(longText))),
              Value(platform::Dictionary{{"k", longText}}));
}

TEST(PropertyListTest, EverythingWrittenReadsBackAsWritten) {
    // Texts at the edges of what the format holds: control characters, every plane, markup.
    const Value edges(platform::Dictionary{{"\x01\x1f\x7f", "\t\r\n\x01"},
                                           {"😀𝄞", "U+FFFD \uFFFD, U+10FFFF \U0010FFFF"},
                                           {"<&>", "]]> & <!-- -->"}});
    for (auto format : {PropertyList::Format::Xml, PropertyList::Format::Binary}) {
        std::string error;
        auto bytes = PropertyList::serialize(edges, format, &error);
        ASSERT_TRUE(bytes) << error;
        EXPECT_EQ(PropertyList::parse(*bytes), edges);
    }
}
