// The launch notice: its geometry, the three body types, the text fitting (centring, shrinking,
// the 8-point floor), the link tap, the page's "openurl" message, the panels of the web body,
// closing with "知道了", and the gallery pictures of each body type.

#include "adapter/JHTBNoticeView.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/Text.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/render/Gallery.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/Application.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/web/ScriptedWebEngine.h"
#include "platform/web/WebView.h"

#include <gtest/gtest.h>

using platform::Color;
using platform::Dictionary;
using platform::Point;
using platform::Rect;
using platform::Value;

namespace {

// The expected accent colour, compared with exact equality against the title bar, the button's
// title and the link text, so its components must be built by the same division by 255.
const Color kAccent = Color::rgba(246 / 255.0, 71 / 255.0, 32 / 255.0);

const char* kShortText = "欢迎来到新服！今晚 20:00 开启跨服争霸赛，祝各位大侠游戏愉快。";
// Makes a text taller than the body: a greeting line, one sentence repeated eight times with no
// break between the copies, and a closing line. Only two line breaks are explicit, so the height
// comes mainly from wrapping at the text view's width.
std::string longText() {
    std::string text = "亲爱的玩家：\n";
    for (int i = 0; i < 8; ++i)
        text +=
            "为了给大家带来更好的游戏体验，我们将于本周四 06:00 至 10:00 停服维护，维护期间无法登录游戏。";
    return text + "\n感谢您的理解与支持！";
}
// Repeats one full-width character, so every line wraps after the same number of them and a test
// can choose its line count: 112 characters at 16 to a line give seven lines.
std::string wideCharacters(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "游";
    return text;
}
// Builds the content of a type "3" notice, which is a JSON text and not the words to show. Writing
// it through the JSON library keeps quotes and line breaks in the content escaped; a failed write
// gives an empty text.
std::string linkContent(const std::string& content, const std::string& linkText, const std::string& url) {
    return platform::json::write(
               Value(Dictionary{{"content", content}, {"url_content", linkText}, {"url", url}}))
        .value_or("");
}

class NoticeViewTest : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        // Must come before the first notice is made, because the tests reach the notice's web view
        // through ScriptedWebEngine::last().
        platform::ScriptedWebEngine::install();
        // Set before the window is made, since the window copies its frame from the screen's
        // bounds on the next line.
        ui.setScreenSize({375, 667});
        game = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        game->setBackgroundColor(Color::rgba(0.16, 0.42, 0.30));
        // Lies below the pop-up, which ends at y = 186 + 295 = 481 on this screen, so a tap here
        // can be stopped by the cover alone and not by the pop-up itself.
        gameButton = std::make_shared<platform::Button>(Rect(20, 600, 120, 44));
        gameButton->addTarget(platform::Action{gameButton, gameButton.get(), "tap",
                                               [this](platform::Object&, platform::Object*) { ++gameTaps; }},
                              platform::ControlEventTouchUpInside);
        game->addSubview(gameButton);
        game->makeKeyAndVisible();
        ui.settle();
    }

    // Shows a notice and returns it laid out. The content is plain text for type "1", unused by
    // the type "2" tests, which pass a url instead, and JSON for type "3". The default url is the
    // text "(null)", not an empty one.
    std::shared_ptr<JHTBNoticeView> show(const std::string& type, const std::string& title,
                                         const std::string& content, const std::string& url = "(null)") {
        auto notice = JHTBNoticeView::make();
        notice->setNotice_type(type);
        notice->setNotice_title(title);
        notice->setNotice_content(content);
        notice->setNotice_url(url);
        notice->show();
        // Runs the pending layout, which fills and fits the body; frames, insets and page loads
        // are only worth reading after it.
        ui.settle();
        return notice;
    }

    // A point inside the character at index (a little right of its middle, so that the nearest
    // boundary follows it and the styling looked up backward is its own), in the text view.
    static Point insideCharacter(const platform::TextView& view, std::size_t index, double advance) {
        // The layout's positions start inside the line padding and the container inset, so both
        // are added back. With an advance of 18 the point lies 12.6 past the character's left
        // edge, beyond its middle at 9, so the nearest boundary is the one after it. The 8 points
        // down move it from the top edge into the line.
        const Point p = view.textLayout().pointForPosition(index);
        // Points in a scroll view's own space are content points: its bounds' origin is the offset.
        return {p.x + platform::TextView::kLinePadding + view.textContainerInset().left + advance * 0.7,
                p.y + view.textContainerInset().top + 8};
    }
    // Gives the offset in UTF-16 units, which is how attributed text is indexed; a byte offset
    // would be about three times too large for Chinese text. The part must occur in the text,
    // because the range is read without a test.
    static std::size_t unitsBefore(const std::string& text, const std::string& part) {
        return platform::text::utf16RangeOf(text, part)->location;
    }

    platform::testkit::UiDriver ui;
    std::shared_ptr<platform::Window> game;
    std::shared_ptr<platform::Button> gameButton;
    // Taps that reached the game's button; it stays 0 for as long as the cover does its work.
    int gameTaps = 0;
};

} // namespace

TEST_F(NoticeViewTest, ThePopUpTakesItsGeometryFromTheSmallerSideOfTheScreen) {
    auto notice = show("1", "系统公告", kShortText);
    EXPECT_EQ(notice->superview(), game);
    // With S = 375 the pop-up is S - 20 = 355 wide and S - 80 = 295 high. Centring gives x = (375
    // - 355) / 2 = 10 and y = (667 - 295) / 2 = 186.
    EXPECT_EQ(notice->frame(), Rect(10, 186, 355, 295));
    EXPECT_EQ(notice->center(), (Point{187.5, 333.5}));
    EXPECT_DOUBLE_EQ(notice->layer()->cornerRadius(), 12);
    EXPECT_EQ(notice->titleView()->frame(), Rect(0, 0, 345, 44));
    // The card is 5 points smaller than the pop-up on each side, so 285 high. It splits into 44
    // for the title, a gap of 1, 195 for the body, a gap of 1 and 44 for the button, which puts
    // the body at 45 and the button at 45 + 195 + 1 = 241.
    EXPECT_EQ(notice->bodyView()->frame(), Rect(0, 45, 345, 195));
    EXPECT_EQ(notice->textView()->frame(), Rect(20, 0, 305, 195));
    EXPECT_EQ(notice->wkWebView()->frame(), Rect(0, 0, 345, 195));
    EXPECT_EQ(notice->sureButton()->frame(), Rect(0, 241, 345, 44));
    EXPECT_EQ(notice->cardView()->frame(), Rect(5, 5, 345, 285));
    EXPECT_TRUE(notice->cardView()->clipsToBounds());

    EXPECT_EQ(notice->titleView()->backgroundColor(), kAccent);
    EXPECT_EQ(notice->titleView()->textColor(), Color::white());
    EXPECT_EQ(notice->titleView()->font(), platform::Font::boldSystem(20));
    EXPECT_EQ(notice->sureButton()->currentTitle(), "知道了");
    EXPECT_EQ(notice->sureButton()->currentTitleColor(), kAccent);

    auto cover = notice->coverView();
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->frame(), game->bounds());
    const auto& under = game->subviews();
    // Later subviews are drawn above earlier ones: the pop-up is the last, so the cover has to be
    // the one just before it.
    EXPECT_EQ(under[under.size() - 2], cover) << "the pop-up lies on the cover";
    EXPECT_EQ(cover->backgroundColor(), Color::black().withAlpha(0.5));
    ASSERT_EQ(cover->subviews().size(), 1u);
    auto blur = std::dynamic_pointer_cast<platform::BlurView>(cover->subviews()[0]);
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->style(), platform::BlurView::Style::Dark);
    EXPECT_DOUBLE_EQ(blur->alpha(), 0.5);

    // A wide screen: S is the smaller side.
    notice->sureBtnClick();
    ui.setScreenSize({414, 896});
    auto wide = show("1", "公告", kShortText);
    // S is now 414: 414 - 20 = 394 and 414 - 80 = 334. The body takes what is left of the card,
    // 334 - 10 - 90 = 234. The pop-up's origin is not compared here, only its size.
    EXPECT_EQ(wide->frame().size, (platform::Size{394, 334}));
    EXPECT_EQ(wide->bodyView()->frame(), Rect(0, 45, 384, 234));
}

TEST_F(NoticeViewTest, AShortTextNoticeSitsInTheMiddleOfTheBody) {
    auto notice = show("1", "系统公告", kShortText);
    auto text = notice->textView();
    EXPECT_EQ(notice->titleView()->text(), "系统公告");
    EXPECT_TRUE(platform::testkit::UiDriver::isShown(*text));
    EXPECT_TRUE(notice->wkWebView()->isHidden());
    EXPECT_EQ(text->text(), kShortText);
    const auto attributes = text->attributedText().attributesAt(0);
    EXPECT_EQ(attributes.font, platform::Font::system(18));
    ASSERT_TRUE(attributes.paragraphStyle);
    EXPECT_DOUBLE_EQ(attributes.paragraphStyle->lineSpacing, 5);
    const double content = text->contentSize().height;
    // The free height is halved and used as the top inset. A content 95 points high, for example,
    // would get (195 - 95) / 2 = 50.
    EXPECT_DOUBLE_EQ(text->contentInset().top, (195 - content) / 2);
    // Guards against a text that fills the body, where the formula above would hold with next to
    // no centring: more than 40 means the content is under 115 points high.
    EXPECT_GT(text->contentInset().top, 40);
    // A scroll view at rest under a top inset has a negative offset of the same size; an offset of
    // 0 would push the text back up to the edge.
    EXPECT_DOUBLE_EQ(text->contentOffset().y, -text->contentInset().top);
    // The web view exists for a text notice too, only hidden, so there is an engine to ask; it
    // must not have been given a page.
    EXPECT_TRUE(platform::ScriptedWebEngine::last()->loads().empty());
    platform::testkit::Gallery::capture("adapter-notice-text-short");
}

TEST_F(NoticeViewTest, ALongTextNoticeStaysAtTheTopAndScrolls) {
    auto notice = show("1", "停服维护公告", longText());
    auto text = notice->textView();
    // Taller than the body even without centring, so the inset stays 0 and the reader scrolls.
    // Showing such a text leaves the font at 18; shrinking on show belongs to the narrow case of
    // the next test.
    EXPECT_GT(text->contentSize().height, 195);
    EXPECT_DOUBLE_EQ(text->contentInset().top, 0);
    EXPECT_DOUBLE_EQ(text->contentOffset().y, 0);
    EXPECT_EQ(text->attributedText().attributesAt(0).font, platform::Font::system(18)) << "not shrunk";
    EXPECT_TRUE(text->isScrollEnabled());
    platform::testkit::Gallery::capture("adapter-notice-text-long");
}

TEST_F(NoticeViewTest, ATextThatOnlyTheInsetsPushOverTheBodyShrinksUntilItFits) {
    // Seven lines of 16 wide characters: 181.2 points of text, 197.2 with the text view's insets.
    auto notice = show("1", "公告", wideCharacters(112));
    auto text = notice->textView();
    // One step down from 18 is enough here. Shrinking also replaces the system font by a named
    // one, so both the family and the size show that it ran.
    EXPECT_EQ(text->font(), platform::Font::named("Helvetica Neue", 17));
    EXPECT_LE(text->contentSize().height, 195);
    EXPECT_DOUBLE_EQ(text->contentInset().top, 0);
}

TEST_F(NoticeViewTest, ShrinkingStopsAtEightPoints) {
    auto notice = show("1", "公告", longText() + longText() + longText());
    auto text = notice->textView();
    // Called directly, because showing a text this tall does not shrink it. The loop has to end at
    // the minimum size even though the text never fits.
    notice->contentSizeToFit();
    EXPECT_EQ(text->font(), platform::Font::named("Helvetica Neue", JHTBNoticeView::kMinimumFontSize));
    EXPECT_GT(text->contentSize().height, 195) << "still too tall at the floor";
    EXPECT_DOUBLE_EQ(text->contentInset().top, 0);

    // An empty text is left alone.
    auto empty = show("1", "公告", "");
    // A font that the shrinking would not leave behind: it sets a named family, so finding the
    // system font at 12 afterwards proves that the empty text returned early.
    empty->textView()->setFont(platform::Font::system(12));
    empty->contentSizeToFit();
    EXPECT_EQ(empty->textView()->font(), platform::Font::system(12));
}

TEST_F(NoticeViewTest, AWebNoticeLoadsItsPageInTheBodyOnEveryLayoutPass) {
    auto notice = show("2", "活动公告", "", "https://game.example/notice/42");
    EXPECT_EQ(notice->titleView()->text(), "活动公告");
    EXPECT_TRUE(notice->textView()->isHidden());
    EXPECT_TRUE(platform::testkit::UiDriver::isShown(*notice->wkWebView()));
    EXPECT_EQ(notice->wkWebView()->scrollView().contentInsetAdjustmentBehavior(),
              platform::ContentInsetAdjustment::Never);
    // The page can only talk to the notice through this name; the scripted page's postMessage in
    // the next tests uses the same one.
    EXPECT_TRUE(notice->wkWebView()->configuration().userContentController->handler("eventComplete"));
    auto engine = platform::ScriptedWebEngine::last();
    // An assertion that stops the test, because the next line reads the first load.
    ASSERT_EQ(engine->loads().size(), 1u);
    EXPECT_EQ(engine->loads()[0].url, "https://game.example/notice/42");
    platform::testkit::Gallery::capture("adapter-notice-web");

    // Layout is what starts the load, so any change that causes more layout passes also causes
    // more page loads.
    notice->setNeedsLayout();
    ui.layout();
    EXPECT_EQ(engine->loads().size(), 2u) << "a second pass loads the page again";
}

TEST_F(NoticeViewTest, ThePageOpensALinkWithItsOpenUrlMessage) {
    platform::testkit::LogCapture log;
    auto notice = show("2", "活动公告", "", "https://game.example/notice/42");
    auto engine = platform::ScriptedWebEngine::last();
    ASSERT_TRUE(engine->finishLoad());
    EXPECT_TRUE(log.contains("页面加载完成"));

    const std::string link = "https://game.example/gift?id=7";
    // The message is JSON inside JSON: the data member holds a text that is itself a JSON object,
    // so it is written out first and then escaped into the outer message.
    const std::string dataText = platform::json::write(Value(Dictionary{{"link", link}})).value();
    struct Case {
        const char* what;
        Value body;
        bool opens;
    };
    // One body that opens the link and four near misses, each differing from it in one respect:
    // the type of data, the action, the type of the body, or a body that does not parse at all.
    const Case cases[] = {
        {"data as a JSON text",
         platform::json::write(Value(Dictionary{{"action", "openurl"}, {"data", dataText}})).value(), true},
        {"data as an object",
         platform::json::write(Value(Dictionary{{"action", "openurl"}, {"data", Dictionary{{"link", link}}}}))
             .value(),
         false},
        {"another action",
         platform::json::write(Value(Dictionary{{"action", "close"}, {"data", dataText}})).value(), false},
        {"the body as an object", Value(Dictionary{{"action", "openurl"}, {"data", dataText}}), false},
        {"a body that is not JSON", Value("openurl"), false},
    };
    for (const auto& c : cases) {
        // The list of opened addresses belongs to the application and keeps growing over the loop,
        // so each case is judged by the difference.
        const auto before = platform::Application::shared()->openedURLs().size();
        // The return value only says that a handler took the message; it is true for the refused
        // bodies as well.
        EXPECT_TRUE(engine->postMessage("eventComplete", c.body)) << c.what;
        ui.settle();
        const auto& opened = platform::Application::shared()->openedURLs();
        EXPECT_EQ(opened.size(), before + (c.opens ? 1 : 0)) << c.what;
        // The count above does not stop the test when it fails, so the list is checked again
        // before its last entry is read.
        if (c.opens && !opened.empty()) {
            EXPECT_EQ(opened.back(), link);
        }
    }
    EXPECT_TRUE(log.contains("eventComplete  function=eventComplete   params="));
    EXPECT_TRUE(log.contains("function=" + link + " "));
}

TEST_F(NoticeViewTest, ThePagesPanelsAreAnsweredAtOnce) {
    platform::testkit::LogCapture log;
    // The returned notice is dropped at once; the window's view tree keeps it alive for the rest
    // of the test.
    show("2", "活动公告", "", "https://game.example/notice/42");
    auto engine = platform::ScriptedWebEngine::last();
    engine->finishLoad();
    auto confirm = engine->runConfirm("领取奖励？");
    auto alert = engine->runAlert("已领取");
    auto prompt = engine->runPrompt("兑换码", "ABC");
    // Each panel has to be answered without anyone tapping, otherwise the page's script would go
    // on waiting. A confirm is answered with yes.
    EXPECT_TRUE(confirm->answered && confirm->confirmed);
    EXPECT_TRUE(alert->answered);
    EXPECT_TRUE(prompt->answered);
    // The prompt is answered with no text at all, not with the "ABC" that was passed along with
    // the question.
    EXPECT_EQ(prompt->text, std::nullopt);
    EXPECT_TRUE(log.contains("message=已领取"));
    EXPECT_TRUE(log.contains("message=兑换码"));
}

TEST_F(NoticeViewTest, ATapOnTheLinkTextOpensTheLinkAndATapElsewhereOpensNothing) {
    const std::string content = "双倍经验活动已开启，详情请点击这里查看活动规则。";
    auto notice = show("3", "活动公告", linkContent(content, "点击这里", "https://game.example/act"));
    auto text = notice->textView();
    EXPECT_EQ(text->text(), content);
    EXPECT_EQ(notice->contentStr(), "点击这里");
    EXPECT_EQ(notice->contentUrl(), "https://game.example/act");
    EXPECT_FALSE(text->isSelectable());
    EXPECT_FALSE(text->isScrollEnabled());
    EXPECT_FALSE(text->isEditable());
    EXPECT_EQ(text->linkTextAttributes().foregroundColor, kAccent);
    // Thirteen characters come before the link words, so the link covers units 13 to 16 and unit
    // 17 is plain again, which the three checks below pin down.
    const std::size_t at = unitsBefore(content, "点击这里");
    // The styled link carries only a fixed marker address. The real one is kept in contentUrl and
    // is what a tap opens.
    EXPECT_EQ(text->attributedText().attributesAt(at).link, "wenzilianjie://");
    EXPECT_EQ(text->attributedText().attributesAt(at + 3).link, "wenzilianjie://");
    EXPECT_EQ(text->attributedText().attributesAt(at + 4).link, std::nullopt);
    EXPECT_EQ(text->attributedText().attributesAt(0).paragraphStyle, std::nullopt) << "no line spacing";
    platform::testkit::Gallery::capture("adapter-notice-link-short");

    // The first character lies outside the link. The 18 passed along is the width taken for one
    // full-width character.
    ui.tapText(text, insideCharacter(*text, 0, 18));
    EXPECT_TRUE(platform::Application::shared()->openedURLs().empty());
    ASSERT_EQ(text->gestureRecognizers().size(), 0u) << "the recogniser moved to the pop-up";
    ASSERT_EQ(notice->gestureRecognizers().size(), 1u);

    // The second character of the link. The tap still works although the recogniser now sits on
    // the pop-up and not on the text view.
    ui.tapText(text, insideCharacter(*text, at + 1, 18));
    EXPECT_EQ(platform::Application::shared()->openedURLs(),
              std::vector<std::string>{"https://game.example/act"});
    // With the recogniser on the pop-up, a tap on the title can reach it too; the count must stay
    // at 1.
    ui.tap(notice->titleView());
    EXPECT_EQ(platform::Application::shared()->openedURLs().size(), 1u);

    // A second layout pass adds one more recogniser.
    notice->setNeedsLayout();
    ui.layout();
    // The sum over both views is checked, so it does not matter which of them holds the new
    // recogniser.
    EXPECT_EQ(text->gestureRecognizers().size() + notice->gestureRecognizers().size(), 2u);
}

TEST_F(NoticeViewTest, ALinkTextThatDoesNotOccurLeavesThePlainText) {
    const std::string content = "今日签到可领取元宝。";
    auto notice = show("3", "公告", linkContent(content, "活动页面", "https://game.example/act"));
    auto text = notice->textView();
    // Looks at every unit, so a link placed on the wrong words would be found as well as one
    // placed on the whole text.
    for (std::size_t i = 0; i < text->attributedText().length(); ++i)
        ASSERT_EQ(text->attributedText().attributesAt(i).link, std::nullopt);
    ui.tapText(text, insideCharacter(*text, 2, 18));
    EXPECT_TRUE(platform::Application::shared()->openedURLs().empty());
}

TEST_F(NoticeViewTest, ALongLinkNoticeKeepsItsLinkAndDoesNotScroll) {
    std::string content = longText() + "更多活动请查看官方活动页面。";
    auto notice = show("3", "活动公告", linkContent(content, "官方活动页面", "https://game.example/events"));
    // The link words stand near the very end, after the eight repeated sentences, so the offset is
    // looked up in a text that wraps over many lines.
    const std::size_t at = unitsBefore(content, "官方活动页面");
    EXPECT_EQ(notice->textView()->attributedText().attributesAt(at).link, "wenzilianjie://");
    platform::testkit::Gallery::capture("adapter-notice-link-long");
}

TEST_F(NoticeViewTest, ANoticeWhoseJsonDoesNotParseReadsNull) {
    platform::testkit::LogCapture log;
    // Cut off after the colon, so the parser fails and neither the content nor the address can be
    // read; both then show as the text "(null)".
    auto notice = show("3", "公告", "{\"content\":");
    EXPECT_TRUE(log.contains("json解析失败："));
    EXPECT_EQ(notice->textView()->text(), "(null)");
    EXPECT_EQ(notice->contentUrl(), "(null)");
    EXPECT_EQ(JHTBNoticeView::dictionaryWithJsonString(std::nullopt), std::nullopt);
    // Tabs, carriage returns and line feeds are taken out before parsing, inside strings too: the
    // value written as b, CR, LF comes back as "b". JSON does not allow them raw inside a string,
    // so the parse would fail otherwise.
    EXPECT_EQ(JHTBNoticeView::dictionaryWithJsonString("{\"a\":\t\"b\r\n\"}"), Value(Dictionary{{"a", "b"}}));
}

TEST_F(NoticeViewTest, TheCoverBlocksTheGameUntilKnowItClosesTheNotice) {
    // Weak pointers declared outside the block, so they can tell after it whether anything still
    // owns the notice or its cover.
    std::weak_ptr<JHTBNoticeView> weak;
    std::weak_ptr<platform::View> cover;
    {
        // Uses the web type, so the web view and its message handler are part of what has to be
        // let go. The block ends the test's own strong references, to the notice and to the
        // touched view; without it the notice could not expire.
        auto notice = show("2", "活动公告", "", "https://game.example/notice/42");
        weak = notice;
        cover = notice->coverView();
        const auto touched = ui.tap(gameButton);
        ASSERT_TRUE(touched);
        EXPECT_TRUE(touched->isDescendantOf(*cover.lock())) << "the cover takes the touch";
        EXPECT_EQ(gameTaps, 0);
        ui.tap(notice->sureButton());
        EXPECT_EQ(notice->superview(), nullptr);
    }
    EXPECT_TRUE(cover.expired());
    EXPECT_TRUE(weak.expired()) << "closing releases the notice and its page";
    // The same tap as before, which now reaches the button because the cover is gone.
    ui.tap(gameButton);
    EXPECT_EQ(gameTaps, 1);
}
