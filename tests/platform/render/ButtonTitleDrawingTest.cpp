#include "RenderFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

using namespace platform;

// A button sizes its title label to the measured width of the text; glyphs that draw a little
// wider than measured (digits beside CJK) still show whole within the button.
TEST_F(RenderFixture, AButtonTitleIsDrawnWholeWithinTheButton) {
    auto reference = std::make_shared<Label>(Rect{20, 100, 300, 30});
    reference->setText("剩余30秒");
    reference->setFont(Font::system(15));
    reference->setTextColor(Color::black());
    game->addSubview(reference);

    auto button = std::make_shared<Button>(Rect{20, 200, 106, 38});
    button->setTitle(std::string("剩余30秒"));
    button->setTitleColor(Color::black());
    button->titleLabel()->setFont(Font::system(15));
    button->setTitle(std::string("剩余30秒")); // measured again with the new font
    game->addSubview(button);

    const auto p = pixels();
    const int whole = p.countDifferent(reference->frame(), Color::white(), 0.3);
    const int drawn = p.countDifferent(button->frame(), Color::white(), 0.3);
    ASSERT_GT(whole, 50);
    EXPECT_NEAR(drawn, whole, whole * 0.1) << "the title lost characters to an ellipsis";
}
