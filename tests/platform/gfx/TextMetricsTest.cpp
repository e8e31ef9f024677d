#include "platform/gfx/TextMetrics.h"
#include "platform/gfx/TextLayout.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextMetrics, SizesFollowThePublishedFormulas) {
    struct Case {
        const char* text;
        Font font;
        double maxWidth;
        Size expected;
    };
    const Case cases[] = {
        {"", Font::system(16), kUnbounded, {0, 0}},
        {"abcd", Font::system(10), kUnbounded, {20, 12}},
        {"确定", Font::system(10), kUnbounded, {20, 12}},
        {"ab确定", Font::boldSystem(16), kUnbounded, {16 * 0.5 * 2 * 1.1 + 16 * 2 * 1.1, 16 * 1.2}},
        {"ab\ncdef", Font::system(10), kUnbounded, {20, 24}},
        {"a\n", Font::system(10), kUnbounded, {5, 24}},
        // Greedy: "aaaa" fits 20, " bbb" moves whole; the hanging space is not counted.
        {"aaaa bbb", Font::system(10), 20, {20, 24}},
        // A word wider than the width breaks between characters.
        {"aaaaaaaaaa", Font::system(10), 20, {20, 36}},
        // Wide characters break anywhere.
        {"一二三四五", Font::system(10), 25, {20, 36}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextMetrics::measure(c.text, c.font, c.maxWidth), c.expected) << c.text;
    }
    EXPECT_DOUBLE_EQ(TextMetrics::heightForWidth("aaaa bbb", Font::system(10), 20, 4), 28);
    EXPECT_DOUBLE_EQ(TextMetrics::width("a确", Font::system(20)), 30);
}

TEST(TextMetrics, BadTextMeasuresAsReplacementCharacters) {
    // A stray byte becomes U+FFFD, a narrow character by the model's classes; so does a lone
    // surrogate in UTF-16 input.
    EXPECT_EQ(TextMetrics::measure("x\xFF", Font::system(10)), (Size{10, 12}));
    EXPECT_EQ(AttributedText("\xFF").units(), std::u16string(1, u'\uFFFD'));
    const AttributedText lone = AttributedText::fromUtf16(std::u16string{u'a', char16_t(0xD800), u'b'});
    EXPECT_EQ(lone.units(), (std::u16string{u'a', u'\uFFFD', u'b'}));
    EXPECT_EQ(lone.text(), "a\xEF\xBF\xBD"
                           "b");
}

TEST(TextLayout, PositionsAndPointsComeFromTheSameLines) {
    // Two lines of "abcd" / "efgh" at size 10 with 5 points of line spacing.
    TextAttributes attributes;
    attributes.paragraphStyle = ParagraphStyle{5};
    const TextLayout layout(AttributedText("abcd efgh", attributes), Font::system(10), 22);
    ASSERT_EQ(layout.lines().size(), 2u);
    EXPECT_EQ(layout.lines()[1].start, 5u);
    EXPECT_DOUBLE_EQ(layout.lines()[1].y, 17);
    EXPECT_EQ(layout.usedSize(), (Size{20, 29}));

    EXPECT_EQ(layout.closestPosition({0, 0}), 0u);
    EXPECT_EQ(layout.closestPosition({11, 3}), 2u);    // between "b" and "c"
    EXPECT_EQ(layout.closestPosition({7, 20}), 6u);    // second line, after "e"
    EXPECT_EQ(layout.closestPosition({500, 500}), 9u); // past the end: the last position
    EXPECT_EQ(layout.pointForPosition(6), (Point{5, 17}));

    const TextLayout centred(AttributedText("ab"), Font::system(10), 30, TextAlignment::Center);
    EXPECT_DOUBLE_EQ(centred.lines()[0].x, 10);
    EXPECT_EQ(TextLayout(AttributedText(""), Font::system(10)).closestPosition({3, 3}), 0u);
}
