#include "platform/gfx/AttributedText.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(AttributedText, RunsSplitMergeAndAnswerByUtf16Index) {
    AttributedText text("点击这里 link",
                        TextAttributes{Font::system(14), Color::black(), {}, {}, {}, {}, {}});
    EXPECT_EQ(text.length(), 9u);

    TextAttributes link;
    link.link = "wenzilianjie://";
    link.underlineStyle = LineStyle::Single;
    text.addAttributes({5, 4}, link);
    ASSERT_EQ(text.runs().size(), 2u);

    TextRange effective;
    const TextAttributes at = text.attributesAt(6, &effective);
    EXPECT_EQ(effective, (TextRange{5, 4}));
    EXPECT_EQ(at.link, "wenzilianjie://");
    EXPECT_EQ(at.font, Font::system(14)); // merged over, not replaced
    EXPECT_FALSE(text.attributesAt(2).link);

    // Replacing the link range with the base attributes merges the runs back into one.
    text.setAttributes({5, 4}, TextAttributes{Font::system(14), Color::black(), {}, {}, {}, {}, {}});
    EXPECT_EQ(text.runs().size(), 1u);

    // Ranges past the end are clipped; outside ones change nothing.
    text.addAttributes({7, 100}, link);
    text.addAttributes({50, 2}, link);
    EXPECT_EQ(text.runs().back().range, (TextRange{7, 2}));
    EXPECT_EQ(text.attributesAt(99), TextAttributes{});
}

TEST(AttributedText, SurrogatePairsCountTwoUnitsAndAppendKeepsRuns) {
    AttributedText text("a\xF0\x9F\x98\x80"); // "a" and one emoji outside the basic plane
    EXPECT_EQ(text.length(), 3u);
    std::size_t length = 0;
    EXPECT_EQ(codePointAt(text.units(), 1, length), U'\U0001F600');
    EXPECT_EQ(length, 2u);

    TextAttributes red;
    red.foregroundColor = Color::red();
    text.append(AttributedText("b", red));
    EXPECT_EQ(text.text(), "a\xF0\x9F\x98\x80"
                           "b");
    EXPECT_EQ(text.attributesAt(3).foregroundColor, Color::red());
}
