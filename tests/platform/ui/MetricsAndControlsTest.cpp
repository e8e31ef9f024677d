/*
 * Checks label and button geometry against sizes worked out by hand. Labels are compared both with
 * literal numbers and with TextMetrics, so the control and the text model cannot drift apart
 * unnoticed. The button test builds on the same model: the title's size decides the centred
 * layout, which edge insets then shift.
 */
#include "UiFixture.h"

#include "platform/gfx/TextMetrics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace platform;

TEST_F(UiFixture, LabelsMeasureWithThePublishedModel) {
    // The toast's label: one line, bold 16, never wrapped even past the screen's width.
    struct Case {
        std::string text;
        Size size;
    };
    // A Chinese character advances by the full point size and a 'w' by half of it; bold adds a
    // tenth, and a line is 1.2 times the size high. Four characters at bold 16 give 4 * 16 * 1.1 =
    // 70.4 by 19.2, and empty text has no height at all.
    const Case toasts[] = {{"", {0, 0}},
                           {"网络错误", {4 * 16 * 1.1, 16 * 1.2}},
                           {std::string(100, 'w'), {100 * 8 * 1.1, 16 * 1.2}}};
    for (const Case& c : toasts) {
        auto label = std::make_shared<Label>();
        label->setText(c.text);
        label->setFont(Font::boldSystem(16));
        label->sizeToFit();
        EXPECT_NEAR(label->frame().width(), c.size.width, 1e-9) << c.text; // a sum of 100 advances
        EXPECT_DOUBLE_EQ(label->frame().height(), c.size.height) << c.text;
        EXPECT_EQ(label->frame().size, TextMetrics::measure(c.text, Font::boldSystem(16)));
    }

    // Height for a width: lines 0 wraps at the frame's width.
    auto label = std::make_shared<Label>(Rect{0, 0, 100, 0});
    label->setNumberOfLines(0);
    label->setFont(Font::system(10));
    label->setText("一二三四五六七八九十一二三四五六七八九十一");
    label->sizeToFit();
    // 21 characters of 10 points, at ten to a 100-point line, need three lines of 12.
    EXPECT_EQ(label->frame().height(), 3 * 12);
    EXPECT_EQ(label->frame().height(), TextMetrics::heightForWidth(label->text(), Font::system(10), 100));
}

TEST_F(UiFixture, ButtonContentFollowsStatesAndEdgeInsets) {
    auto button = std::make_shared<Button>(Rect{0, 0, 100, 100});
    button->setTitle("登录");
    button->setTitle("选中", ControlStateSelected);
    button->setTitleColor(Color::red(), ControlStateNormal);
    button->setImage(Image::filled(Color::black(), {20, 20}));
    button->titleLabel()->setFont(Font::system(10));
    button->layoutIfNeeded();

    EXPECT_EQ(button->currentTitle(), "登录");
    EXPECT_EQ(button->titleLabel()->textColor(), Color::red());
    // Side by side, centred: 20 + 20 wide.
    EXPECT_EQ(button->imageView()->frame(), (Rect{30, 40, 20, 20}));
    EXPECT_EQ(button->titleLabel()->frame(), (Rect{50, 44, 20, 12}));

    // Image above title with spacing 10 (the image-title button's insets).
    const Size image = button->imageView()->frame().size;
    button->setTitleEdgeInsets({0, -image.width, -(image.height + 5), 0});
    const Size title = button->titleLabel()->intrinsicContentSize();
    // The content is centred in the inset area, so an inset shifts it by half its amount. The
    // title moves down 12.5 to start at 56.5 and the image up 8.5 to end at 51.5, which leaves 5
    // between them; sideways each moves 10 towards x = 50.
    button->setImageEdgeInsets({-(title.height + 5), 0, 0, -title.width});
    EXPECT_EQ(button->imageView()->frame().midX(), 50);
    EXPECT_EQ(button->titleLabel()->frame().midX(), 50);
    EXPECT_EQ(button->titleLabel()->frame().minY() - button->imageView()->frame().maxY(), 5);

    button->setSelected(true);
    EXPECT_EQ(button->titleLabel()->text(), "选中");
    EXPECT_EQ(button->titleLabel()->textColor(), Color::red()); // falls back to the normal state

    auto bare = std::make_shared<Button>();
    EXPECT_EQ(bare->currentImage(), nullptr);
    EXPECT_EQ(bare->intrinsicContentSize(), (Size{0, 0}));
}
