/*
 * Each test puts text-bearing views into the fixture's `game` window, renders it with pixels() and
 * judges the result by counting pixels in chosen rectangles. countDifferent against white measures
 * ink of whatever colour, while count measures one colour within a tolerance. A render shows the
 * views as they were when pixels() ran, so each change needs a new call before it can be checked.
 * Thresholds are loose lower bounds or exact zeros, so the tests fix where text falls and in which
 * colour, not the shape of its glyphs.
 */
#include "RenderFixture.h"

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

using namespace platform;

namespace {

// The frame grown by `margin`, less the frame itself, as four bands.
std::vector<Rect> ringAround(const Rect& r, double margin) {
    // The top and bottom bands take the corners and the side bands stop at the frame's height, so
    // no pixel is counted twice. For {60, 100, 150, 40} and margin 30 they are {30, 70, 210, 30},
    // {30, 140, 210, 30}, {30, 100, 30, 40} and {210, 100, 30, 40}.
    return {{r.minX() - margin, r.minY() - margin, r.width() + 2 * margin, margin},
            {r.minX() - margin, r.maxY(), r.width() + 2 * margin, margin},
            {r.minX() - margin, r.minY(), margin, r.height()},
            {r.maxX(), r.minY(), margin, r.height()}};
}

// Relies on a white window with nothing else within 30 points of the frame; ink farther out is not
// noticed.
int inkOutside(const platform::testkit::ScreenPixels& p, const Rect& frame) {
    int n = 0;
    for (const Rect& band : ringAround(frame, 30))
        n += p.countDifferent(band, Color::white());
    return n;
}

} // namespace

TEST_F(RenderFixture, LabelTextIsDrawnInsideTheLabelsFrame) {
    struct Case {
        const char* text;
        int lines;
        TextAlignment alignment;
    };
    // The first text fits, the second is too wide for its single line, and the third, with 0 lines
    // in place of 1, overflows downwards instead of sideways.
    const Case cases[] = {
        {"测试文字 Hello", 1, TextAlignment::Left},
        {"一段很长很长的文字，比标签宽得多，必须截断 and more words", 1, TextAlignment::Center},
        {"Several words that wrap onto more lines than the label has room for, twice over", 0,
         TextAlignment::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto label = std::make_shared<Label>(Rect{60, 100, 150, 40});
        label->setText(c.text);
        label->setNumberOfLines(c.lines);
        label->setTextAlignment(c.alignment);
        label->setFont(Font::system(15));
        game->addSubview(label);
        const auto p = pixels();
        // Both checks are needed: a label that draws nothing would pass the one for ink outside.
        EXPECT_GT(p.countDifferent(label->frame(), Color::white()), 50);
        EXPECT_EQ(inkOutside(p, label->frame()), 0);
        // The cases share one frame, so a label left behind would add its ink to the next count.
        label->removeFromSuperview();
    }
}

TEST_F(RenderFixture, LabelAlignmentPlacesShortTextAtItsSide) {
    auto label = std::make_shared<Label>(Rect{0, 100, 300, 30});
    label->setText("右边");
    label->setTextAlignment(TextAlignment::Right);
    game->addSubview(label);
    auto p = pixels();
    // The label spans x 0 to 300. Right-aligned text must leave 0 to 200 blank and mark 250 to
    // 300; centred text must mark 130 to 170, around the middle at 150.
    EXPECT_EQ(p.countDifferent({0, 100, 200, 30}, Color::white()), 0);
    EXPECT_GT(p.countDifferent({250, 100, 50, 30}, Color::white()), 20);
    label->setTextAlignment(TextAlignment::Center);
    p = pixels();
    EXPECT_GT(p.countDifferent({130, 100, 40, 30}, Color::white()), 20);
    EXPECT_EQ(p.countDifferent({250, 100, 50, 30}, Color::white()), 0);
}

TEST_F(RenderFixture, AttributedRunsShowTheirColoursAndLines) {
    // "i" + spaces + "i": the middle holds only spaces, so ink there is a line through or under them.
    const std::string text = "i              i";
    // Returns the ink in the middle of a centred label. The label spans x 20 to 320, so its centre
    // is 170 and the strip from 155 to 185 falls among the spaces.
    auto lineInk = [&](const TextAttributes& extra) {
        TextAttributes a = extra;
        a.foregroundColor = Color::red();
        auto label = std::make_shared<Label>(Rect{20, 200, 300, 40});
        label->setFont(Font::system(20));
        label->setTextAlignment(TextAlignment::Center);
        label->setAttributedText(AttributedText(text, a));
        game->addSubview(label);
        const int n = pixels().countDifferent({155, 200, 30, 40}, Color::white());
        label->removeFromSuperview();
        return n;
    };
    // The zero without a line style shows that the later counts come from the lines alone.
    EXPECT_EQ(lineInk({}), 0);
    TextAttributes underline;
    underline.underlineStyle = LineStyle::Single;
    EXPECT_GT(lineInk(underline), 10);
    TextAttributes strike;
    strike.strikethroughStyle = LineStyle::Single;
    EXPECT_GT(lineInk(strike), 10);

    AttributedText mixed("红色蓝色");
    TextAttributes red, blue;
    red.foregroundColor = Color::red();
    blue.foregroundColor = Color::blue();
    // Ranges are a start and a length in characters, not UTF-8 bytes: {0, 2} covers the first two
    // characters and {2, 2} the next two.
    mixed.addAttributes({0, 2}, red);
    mixed.addAttributes({2, 2}, blue);
    auto label = std::make_shared<Label>(Rect{20, 300, 200, 40});
    label->setAttributedText(mixed);
    game->addSubview(label);
    const auto p = pixels();
    // The strips allow 17 points a character: two red ones from 20 to 54, two blue ones from 54 to
    // 88.
    EXPECT_GT(p.count({20, 300, 34, 40}, Color::red(), 0.3), 10);
    EXPECT_EQ(p.count({20, 300, 34, 40}, Color::blue(), 0.3), 0);
    EXPECT_GT(p.count({54, 300, 34, 40}, Color::blue(), 0.3), 10);
}

TEST_F(RenderFixture, TextViewsColourLinksWithTheirLinkAttributes) {
    auto view = std::make_shared<TextView>(Rect{20, 100, 300, 200});
    AttributedText text("请阅读用户协议");
    TextAttributes link;
    link.link = "https://example.invalid/agreement";
    text.addAttributes({3, 4}, link);
    view->setAttributedText(text);
    TextAttributes looks;
    looks.foregroundColor = Color::red();
    // Set after the text, so the view has to restyle links it already holds.
    view->setLinkTextAttributes(looks);
    game->addSubview(view);
    // Line padding 5 and inset 8: the first three characters (12 points each) are black, the link red.
    const auto p = pixels();
    // The text starts at x 20 + 5 = 25 and y 100 + 8 = 108. Three characters take 36 points, so
    // the link starts at 61 and its four characters take 48.
    EXPECT_EQ(p.count({25, 108, 36, 15}, Color::red(), 0.3), 0);
    EXPECT_GT(p.countDifferent({25, 108, 36, 15}, Color::white()), 10);
    EXPECT_GT(p.count({61, 108, 48, 15}, Color::red(), 0.3), 10);
}

TEST_F(RenderFixture, TextFieldsShowPlaceholderTextDotsCaretAndClearButton) {
    auto field = std::make_shared<TextField>(Rect{20, 100, 300, 40});
    field->setPlaceholder("请输入账号");
    game->addSubview(field);
    const Rect frame = field->frame();
    const Color placeholder = Color::white(0.7, 1);
    EXPECT_GT(pixels().count(frame, placeholder, 0.05), 10);

    field->setTextColor(Color::red());
    field->setText("abc");
    auto p = pixels();
    EXPECT_EQ(p.count(frame, placeholder, 0.05), 0);
    EXPECT_GT(p.count(frame, Color::red(), 0.2), 10);

    // Secure entry: every character draws as the same dot.
    field->setSecureTextEntry(true);
    // Both texts have three characters, so equal ink means the width of the letters no longer
    // matters.
    const int dots = pixels().countDifferent(frame, Color::white());
    field->setText("WMQ");
    EXPECT_EQ(pixels().countDifferent(frame, Color::white()), dots);

    const Color caret = Color::rgba(0, 0.478, 1, 1);
    EXPECT_EQ(pixels().count(frame, caret), 0);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_GT(pixels().count(frame, caret), 20);
    field->resignFirstResponder();
    EXPECT_EQ(pixels().count(frame, caret), 0);

    field->setClearButtonMode(FieldViewMode::Always);
    // The strip is the last 30 points of the field, which ends at x 320. The field still holds
    // text, so this grey cannot come from the placeholder.
    EXPECT_GT(pixels().count({290, 100, 30, 40}, placeholder, 0.05), 20);
}
