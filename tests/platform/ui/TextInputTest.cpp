#include "UiFixture.h"

#include "platform/ui/Application.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

using namespace platform;

namespace {

// A screen as delegate: logs the questions it is asked, answers from its settings.
class Screenish : public TextFieldDelegate {
public:
    bool textFieldShouldChangeCharacters(TextField&, TextRange range, const std::string& text) override {
        log.push_back("change " + std::to_string(range.location) + " [" + text + "]");
        return text != "\n" || allowNewline;
    }
    bool textFieldShouldReturn(TextField&) override {
        log.push_back("return");
        return true;
    }
    std::vector<std::string> log;
    bool allowNewline = true;
};

// Implements only should-return.
class ReturnOnly : public TextFieldDelegate {
public:
    bool textFieldShouldReturn(TextField&) override {
        ++returns;
        return false;
    }
    int returns = 0;
};

class LinkDelegate : public TextViewDelegate {
public:
    bool textViewShouldInteractWithURL(TextView&, const std::string& url, TextRange) override {
        urls.push_back(url);
        return answer;
    }
    std::vector<std::string> urls;
    bool answer = true;
};

} // namespace

TEST_F(UiFixture, ReturnKeyOffersTheNewlineFirstThenAsksShouldReturn) {
    auto field = std::make_shared<TextField>(Rect{10, 10, 200, 30});
    game->addSubview(field);
    auto screen = std::make_shared<Screenish>();
    field->setDelegate(screen);

    ui.type(field, "a确");
    ui.pressReturn(field);
    EXPECT_EQ(screen->log,
              (std::vector<std::string>{"change 0 [a]", "change 1 [确]", "change 2 [\n]", "return"}));
    EXPECT_EQ(field->text(), "a确"); // a one-line field never inserts the newline

    screen->log.clear();
    screen->allowNewline = false;
    ui.pressReturn(field);
    EXPECT_EQ(screen->log, std::vector<std::string>{"change 2 [\n]"}); // "no" stops there

    // Pasting offers the whole text at once and keeps it unchanged.
    screen->log.clear();
    ui.paste(field, "x\ny");
    EXPECT_EQ(screen->log, std::vector<std::string>{"change 2 [x\ny]"});
    EXPECT_EQ(field->text(), "a确x\ny");

    // A delegate without should-change still hears the return key.
    auto other = std::make_shared<ReturnOnly>();
    field->setDelegate(other);
    ui.pressReturn(field);
    EXPECT_EQ(other->returns, 1);
    EXPECT_FALSE(callOptional(other.get(), &TextFieldDelegate::textFieldShouldChangeCharacters, *field,
                              TextRange{}, std::string("x")));
}

TEST_F(UiFixture, FirstResponderIsPerWindowAndEndEditingResignsIt) {
    auto panel = std::make_shared<View>(Rect{0, 0, 375, 300});
    auto name = std::make_shared<TextField>(Rect{10, 10, 200, 30});
    auto password = std::make_shared<TextField>(Rect{10, 50, 200, 30});
    game->addSubview(panel);
    panel->addSubview(name);
    panel->addSubview(password);

    ui.tap(name);
    EXPECT_TRUE(name->isFirstResponder());
    EXPECT_TRUE(name->isEditing());
    ui.tap(password);
    EXPECT_FALSE(name->isEditing());
    EXPECT_EQ(game->firstResponder(), password);

    EXPECT_TRUE(panel->endEditing(true));
    EXPECT_FALSE(password->isFirstResponder());
    EXPECT_FALSE(panel->endEditing(true));

    auto detached = std::make_shared<TextField>(Rect{0, 0, 10, 10});
    EXPECT_FALSE(detached->becomeFirstResponder()); // not in a window
}

TEST_F(UiFixture, TextViewPositionsStylingAndLinksComeFromOneLayout) {
    // Body 200 wide: text width 200 - 2 x 5 padding = 190; size 10 gives 38 narrow characters a line.
    auto body = std::make_shared<TextView>(Rect{20, 100, 200, 100});
    body->setEditable(false);
    body->setFont(Font::system(10));
    AttributedText text("notice text 点击这里");
    TextAttributes link;
    link.link = "wenzilianjie://";
    text.addAttributes({12, 4}, link);
    body->setAttributedText(text);
    game->addSubview(body);

    EXPECT_EQ(body->contentSize(), (Size{200, 12 + 16}));
    // Inside the container: x = 5 + 6 characters x 5 points lands between "notice" and " ".
    EXPECT_EQ(body->closestPosition({5 + 30, 8 + 6}), 6u);
    EXPECT_EQ(body->attributesAt(13).link, "wenzilianjie://"); // the character before 13 is in the link
    EXPECT_FALSE(body->attributesAt(12).link);
    EXPECT_EQ(body->attributesAt(0).font, Font::system(10));

    Application::shared()->declareOpenableScheme("wenzilianjie");
    auto delegate = std::make_shared<LinkDelegate>();
    body->setDelegate(delegate);
    const std::size_t hit = ui.tapText(body, {5 + 60 + 15, 8 + 6}); // on the second CJK character
    EXPECT_EQ(hit, 13u);
    EXPECT_EQ(delegate->urls, std::vector<std::string>{"wenzilianjie://"});
    EXPECT_EQ(Application::shared()->openedURLs(), std::vector<std::string>{"wenzilianjie://"});

    delegate->answer = false;
    ui.tapText(body, {5 + 60 + 15, 8 + 6});
    EXPECT_EQ(Application::shared()->openedURLs().size(), 1u);
}
