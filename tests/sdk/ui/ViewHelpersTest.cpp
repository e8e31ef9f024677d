// Frame shorthands, layer styling, wrapped-text height, the image-above-title button, colours from
// hexadecimal integers and plain-colour button backgrounds.

#include "platform/testkit/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "sdk/ui/DMNImageTitleBtn.h"
#include "sdk/ui/UIButton+FillColor.h"
#include "sdk/ui/UIColor+RQExtention.h"
#include "sdk/ui/UIView+Extension.h"
#include "sdk/ui/UIView+LabelHeight.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::Color;
using platform::Rect;
namespace ext = UIViewExtension;

// Adds nothing to the clock fixture; it gives these tests a suite name of their own. The
// hexadecimal colour test needs no set-up and uses a plain TEST.
class ViewHelpersTest : public platform::testkit::ClockTest {};

TEST_F(ViewHelpersTest, EachSetterReplacesOneComponentOfTheFrame) {
    struct Case {
        const char* what;
        std::function<void(platform::View&)> change;
        Rect frame;
    };
    // Expected frames start from (10, 20, 30, 40). The centre setters move the origin and keep the
    // size: centre x 100 gives x = 100 - 30 / 2 = 85, and centre y 100 gives y = 100 - 40 / 2 =
    // 80.
    const Case cases[] = {
        {"x", [](platform::View& v) { ext::setX(v, 5); }, {5, 20, 30, 40}},
        {"y", [](platform::View& v) { ext::setY(v, 5); }, {10, 5, 30, 40}},
        {"width", [](platform::View& v) { ext::setWidth(v, 50); }, {10, 20, 50, 40}},
        {"height", [](platform::View& v) { ext::setHeight(v, 50); }, {10, 20, 30, 50}},
        {"size",
         [](platform::View& v) {
             ext::setSize(v, {1, 2});
         },
         {10, 20, 1, 2}},
        {"origin",
         [](platform::View& v) {
             ext::setOrigin(v, {0, 0});
         },
         {0, 0, 30, 40}},
        {"centerX", [](platform::View& v) { ext::setCenterX(v, 100); }, {85, 20, 30, 40}},
        {"centerY", [](platform::View& v) { ext::setCenterY(v, 100); }, {10, 80, 30, 40}},
    };
    for (const auto& c : cases) {
        // A new view for each row, so that one setter's change does not leak into the next
        // expectation.
        platform::View view(Rect(10, 20, 30, 40));
        c.change(view);
        EXPECT_EQ(view.frame(), c.frame) << c.what;
    }

    // Two setters on one view must add up: the width gives (10, 20, 50, 40), then the origin gives
    // (0, 0, 50, 40). The getters below read that frame, with its centre at 50 / 2 = 25 and 40 / 2
    // = 20.
    platform::View view(Rect(10, 20, 30, 40));
    ext::setWidth(view, 50);
    ext::setOrigin(view, {0, 0});
    EXPECT_EQ(view.frame(), Rect(0, 0, 50, 40));
    EXPECT_EQ(ext::x(view), 0);
    EXPECT_EQ(ext::width(view), 50);
    EXPECT_EQ(ext::centerX(view), 25);
    EXPECT_EQ(ext::centerY(view), 20);
    EXPECT_EQ(ext::size(view), (platform::Size{50, 40}));
}

TEST_F(ViewHelpersTest, LayerStyling) {
    platform::View view(Rect(0, 0, 10, 10));
    // Setting the radius also turns clipping on, so the view's content is cut to the rounded
    // corners.
    ext::setLayerCornerRadius(view, 5);
    EXPECT_EQ(view.layer()->cornerRadius(), 5);
    EXPECT_TRUE(view.clipsToBounds());

    ext::setLayerBorderWidth(view, 1, Color::gray());
    EXPECT_EQ(view.layer()->borderWidth(), 1);
    EXPECT_EQ(view.layer()->borderColor(), Color::gray());
    // An absent colour clears the gray set before instead of keeping it, while the width is still
    // applied.
    ext::setLayerBorderWidth(view, 2, std::nullopt);
    EXPECT_EQ(view.layer()->borderWidth(), 2);
    EXPECT_FALSE(view.layer()->borderColor());
}

TEST_F(ViewHelpersTest, LabelHeightWrapsAtTheWidth) {
    const auto font = platform::Font::system(10); // narrow characters 5 wide, lines 12 high
    // A width of 30 holds six characters. Two words with their space need 9 × 5 = 45, so each word
    // takes its own line: 3 × 12 = 36.
    EXPECT_DOUBLE_EQ(LabelHeight::getLabelHeightByWidth(30, "aaaa aaaa aaaa", font), 36);
    // 14 characters × 5 = 70 fit in 200, which leaves one line.
    EXPECT_DOUBLE_EQ(LabelHeight::getLabelHeightByWidth(200, "aaaa aaaa aaaa", font), 12);
    // The line break counts even though the width would hold both letters: 2 × 12 = 24.
    EXPECT_DOUBLE_EQ(LabelHeight::getLabelHeightByWidth(200, "a\nb", font), 24);
    // Empty text has no height at all, not the height of one empty line.
    EXPECT_DOUBLE_EQ(LabelHeight::getLabelHeightByWidth(200, "", font), 0);
}

TEST_F(ViewHelpersTest, ImageTitleButtonPutsTheTitleUnderTheImage) {
    auto button = std::make_shared<DMNImageTitleBtn>(Rect(0, 0, 100, 80));
    button->setImage(platform::Image::filled(Color::red(), {20, 20}));
    button->setTitle("Go");
    // The image's expected insets below are derived from this size, so the check does not depend
    // on fixed text metrics.
    const platform::Size title = button->titleLabel()->intrinsicContentSize();

    // Called by hand because this button is built in code. The image and title are set before it,
    // since the insets follow from their sizes.
    button->awakeFromNib();
    // For the 20 x 20 image the title moves left by 20 and down by 20 + 5. The image in turn moves
    // up by the title's height plus 5 and right by the title's width.
    EXPECT_EQ(button->titleEdgeInsets(), (platform::EdgeInsets{0, -20, -25, 0}));
    EXPECT_EQ(button->imageEdgeInsets(), (platform::EdgeInsets{-(title.height + 5), 0, 0, -title.width}));

    const Rect image = button->imageView()->frame();
    const Rect label = button->titleLabel()->frame();
    EXPECT_DOUBLE_EQ(image.midX(), 50);
    EXPECT_DOUBLE_EQ(label.midX(), 50);
    EXPECT_DOUBLE_EQ(label.minY() - image.maxY(), 5);
    EXPECT_EQ(button->className(), "DMNImageTitleBtn");
}

TEST(ColourHelpers, FromHexValues) {
    struct Case {
        const char* what;
        Color color;
        Color expected;
    };
    // In the long form a top byte of 0 counts as opaque, so a plain six-digit value works, and
    // 0x80 gives 128 / 255. Short values have one digit per component, divided by 15: 0x5A3 is 5,
    // 10 and 3. The comparison is exact, so expected components are divided as float: 51 / 255 as
    // a float is not the double 0.2.
    const Case cases[] = {
        {"top byte 0 is opaque", RQExtention::fromHexValue(0x00FF0000), {1, 0, 0, 1}},
        {"top byte 128", RQExtention::fromHexValue(0x80FF0000), {1, 0, 0, 128.0 / 255.0}},
        {"top byte 255", RQExtention::fromHexValue(0xFF0000FF), {0, 0, 1, 1}},
        {"alpha given, high bits ignored", RQExtention::fromHexValueAlpha(0x7F00FF00, 0.5), {0, 1, 0, 0.5}},
        {"components in single precision",
         RQExtention::fromHexValueAlpha(0x336699, 1),
         {static_cast<float>(0x33) / 255.0F, static_cast<float>(0x66) / 255.0F,
          static_cast<float>(0x99) / 255.0F, 1}},
        {"short F00", RQExtention::fromShortHexValue(0xF00), {1, 0, 0, 1}},
        {"short 0F0 with alpha", RQExtention::fromShortHexValueAlpha(0x0F0, 0.25), {0, 1, 0, 0.25}},
        {"short digits over 15",
         RQExtention::fromShortHexValue(0x5A3),
         {static_cast<float>(5) / 15.0F, static_cast<float>(10) / 15.0F, static_cast<float>(3) / 15.0F, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.color, c.expected) << c.what;
}

TEST_F(ViewHelpersTest, FillColourFollowsTheButtonState) {
    auto image = FillColor::imageWithColor(Color::blue());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (platform::Size{1, 1}));
    EXPECT_EQ(image->scale(), 1);
    EXPECT_EQ(image->fill(), Color::blue());

    auto button = std::make_shared<platform::Button>(Rect(0, 0, 50, 20));
    // One background per state, both set before the state changes. Highlighting alone then
    // switches from red to gray, without another call to the helper.
    FillColor::setBackgroundColor(*button, Color::red(), platform::ControlStateNormal);
    FillColor::setBackgroundColor(*button, Color::gray(), platform::ControlStateHighlighted);
    EXPECT_EQ(button->currentBackgroundImage()->fill(), Color::red());
    button->setHighlighted(true);
    EXPECT_EQ(button->currentBackgroundImage()->fill(), Color::gray());
}

} // namespace
