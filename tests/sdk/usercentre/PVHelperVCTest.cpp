// The user-centre menu: its two layouts and their constants, the balances from the pay-way
// reply, the items by tag, the box app, sign-out and closing.

#include "tests/sdk/usercentre/UserCentreFixture.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"

namespace usercentre {
namespace {

// Opens the user-centre menu by tapping the floating button, then checks what the menu shows,
// sends and does when its items are tapped. Opening leaves a balance request pending in the
// scripted network, and a test answers or fails it when it needs to. The helpers look up the
// presented menu afresh on each call, so balances() and constants() need an open menu. Loops over
// cases get rid of the menu or page before the next turn, because openMenu() starts from the
// button.
class PVHelperVCTest : public UserCentreFixture {
protected:
    // The touch lands 20 points in from the right edge and 20 down, in portrait at (355, 20), far
    // above the sheet, whose top is at y 435 or 459. The wait lets the dismissal end, so that
    // menu() is null afterwards.
    void closeMenuByTouchingOutside() {
        const platform::Rect screen = platform::Screen::main().bounds();
        ui_.tapAt({screen.width() - 20, 20});
        ui_.advance(platform::ViewController::kTransitionDuration);
    }
    void closePage() {
        const auto nav = pageNav();
        ASSERT_TRUE(nav);
        ASSERT_TRUE(platform::testkit::ControllerDriver::tapBarItem(
            *nav, *page()->navigationItem()->rightBarButtonItem()));
        ui_.advance(platform::ViewController::kTransitionDuration);
    }

public:
    // Public, as the stream operator outside the class has to name it. The fields ending in 2 come
    // from the landscape column, the others from the portrait sheet; both pairs are compared,
    // hidden or not.
    struct Shown {
        std::string ptb, ptb2, djq, djq2;
        bool operator==(const Shown&) const = default;
    };

protected:
    Shown balances() const {
        const auto m = menu();
        return {textOf(m->ptbL()), textOf(m->ptb2L()), textOf(m->djqL()), textOf(m->djq2L())};
    }
    // The expected lists are written in this order, so it must not change. A missing constraint
    // gives -1, which no expected list holds, so it fails the comparison instead of crashing.
    std::vector<double> constants() const {
        const auto m = menu();
        auto value = [](const std::shared_ptr<platform::LayoutConstraint>& c) {
            return c ? c->constant() : -1;
        };
        return {value(m->verticalViewH()), value(m->horizontalViewW()), value(m->iconLeft()),
                value(m->btnLeft()),       value(m->ptbCenterX()),      value(m->djqCenterX())};
    }
    std::string firstLoad() const {
        const auto engine = platform::ScriptedWebEngine::last();
        return engine && !engine->loads().empty() ? engine->loads().front().url : "<nothing loaded>";
    }
};

// GoogleTest finds this operator through the namespace of Shown, so a failed comparison prints
// "12/12 3/3" rather than raw bytes.
std::ostream& operator<<(std::ostream& out, const PVHelperVCTest::Shown& s) {
    return out << s.ptb << "/" << s.ptb2 << " " << s.djq << "/" << s.djq2;
}

TEST_F(PVHelperVCTest, OpeningShowsTheNameAsksForTheBalancesAndShowsThePortraitSheet) {
    openMenu();
    const auto m = menu();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->view()->backgroundColor(), platform::Color::clear()) << "the game stays visible around it";
    EXPECT_EQ(m->view()->window(), game_);
    EXPECT_EQ(textOf(m->nameL()), "player01");
    EXPECT_EQ(textOf(m->name2L()), "player01");
    EXPECT_EQ(payWaysFields(),
              (platform::Value(platform::Dictionary{
                  {"zz", "player01"}, {"z", "app-9"}, {"b", "778"}, {"bb", "chan-1"}, {"os", "ios"}})));
    EXPECT_EQ(balances(), (Shown{"--", "--", "--", "--"})) << "the scene's texts until the reply";

    EXPECT_EQ(m->screenFlag(), 1);
    EXPECT_FALSE(m->verticalView()->isHidden());
    EXPECT_TRUE(m->horizontalView()->isHidden());
    EXPECT_EQ(constants(), (std::vector<double>{200, 150, 10, 0, 0, 0}));
    // The width is 375 less a margin of 8 on both sides, 359; the height of 200 and the lower
    // margin put the top at 667 - 8 - 200 = 459.
    EXPECT_EQ(m->verticalView()->frame(), platform::Rect(8, 459, 359, 200));
    // Seven items in the sheet, each shown and inside it.
    for (int tag = 10; tag <= 16; ++tag) {
        const auto view = item(tag);
        ASSERT_TRUE(view) << tag;
        EXPECT_TRUE(view->isDescendantOf(*m->verticalView())) << tag;
    }
    capture("menu-portrait-loading");
}

TEST_F(PVHelperVCTest, TheLargerLayoutConstantsNeedVersionElevenAndABottomInset) {
    struct Case {
        const char* os;
        double bottomInset;
        std::vector<double> constants;
    };
    const std::vector<double> larger{224, 174, 24, 24, 18, 6.5};
    const std::vector<double> smaller{200, 150, 10, 0, 0, 0};
    // The first two cases each miss one condition: 10.3 has the inset but too low a version, 12
    // has the version but no inset. Version 11 itself passes, and insets of 34 and 21 give the
    // same constants.
    const Case cases[] = {
        {"10.3", 34, smaller}, {"12", 0, smaller}, {"11", 34, larger}, {"14.2", 21, larger}};
    for (const Case& c : cases) {
        platform::DeviceInfo::overrideOsVersion(c.os);
        ui_.setSafeAreaInsets({0, 0, c.bottomInset, 0});
        openMenu();
        ASSERT_TRUE(menu()) << c.os;
        EXPECT_EQ(constants(), c.constants) << c.os << " inset " << c.bottomInset;
        const double height = c.constants[0];
        // The larger sheet grows upwards: its top is 667 - 8 - 224 = 435, while its bottom stays
        // at 659 whatever the inset.
        EXPECT_EQ(menu()->verticalView()->frame(), platform::Rect(8, 667 - 8 - height, 359, height)) << c.os;
        if (c.constants == larger && c.bottomInset == 34)
            capture("menu-portrait-safe-area");
        closeMenuByTouchingOutside();
        ASSERT_FALSE(menu());
    }
}

TEST_F(PVHelperVCTest, TheBalancesShowWhateverTheReplyCarriesAndNothingChangesWithoutOne) {
    struct Case {
        const char* name;
        // A function rather than a value, because answering needs the request that opening the
        // menu sends, and the table is built before this test opens a menu.
        std::function<void()> answer;
        Shown shown;
    };
    const Case cases[] = {
        {"numbers",
         [this] {
             answerPayWays(platform::Dictionary{{"code", "1"}, {"ttb", 12}, {"djq", 3}});
         },
         {"12", "12", "3", "3"}},
        {"a refusal without djq",
         [this] {
             answerPayWays(platform::Dictionary{{"code", "0"}, {"msg", "账号异常"}, {"ttb", "50"}});
         },
         {"50", "50", "(null)", "(null)"}},
        {"undecodable", [this] { answerPayWaysUndecodable(); }, {"--", "--", "--", "--"}},
        {"unreachable", [this] { failPayWays(); }, {"--", "--", "--", "--"}},
    };
    for (const Case& c : cases) {
        openMenu();
        ASSERT_TRUE(menu()) << c.name;
        // The menu is new in each turn, so the last two cases, which bring no usable reply, must
        // show "--" and not the 50 of an earlier turn. A refusal with code 0 still fills the
        // labels, and a missing djq reads "(null)".
        c.answer();
        EXPECT_EQ(balances(), c.shown) << c.name;
        EXPECT_TRUE(ui_.findByText("账号异常").empty()) << "no message: " << c.name;
        closeMenuByTouchingOutside();
    }
}

TEST_F(PVHelperVCTest, TheBalancesInBothLayoutsAndTheLandscapeColumn) {
    openMenu();
    answerPayWays(platform::Dictionary{{"code", "1"}, {"ttb", "1280"}, {"djq", "30.5"}});
    capture("menu-portrait-balances");

    ASSERT_TRUE(ui_.rotate(platform::Orientation::LandscapeLeft));
    const auto m = menu();
    ASSERT_TRUE(m) << "turning keeps the menu up";
    EXPECT_EQ(m->screenFlag(), 0);
    EXPECT_TRUE(m->verticalView()->isHidden());
    EXPECT_FALSE(m->horizontalView()->isHidden());
    EXPECT_EQ(m->horizontalView()->frame(), platform::Rect(8, 8, 150, 359));
    // The reply came in portrait, while this column was hidden. Its labels were filled then, so
    // turning needs no second answer.
    EXPECT_EQ(textOf(m->ptb2L()), "1280");
    EXPECT_EQ(textOf(m->djq2L()), "30.5");
    // The landscape column offers page 4 under 15 (105 has no item) and the others under 10x.
    for (int tag : {100, 101, 102, 103, 104, 15, 106}) {
        // Tag 15 exists in both layouts. item() skips views that are not shown, so here it finds
        // the one in the column and not its twin in the hidden sheet.
        const auto view = item(tag);
        ASSERT_TRUE(view) << tag;
        EXPECT_TRUE(view->isDescendantOf(*m->horizontalView())) << tag;
    }
    capture("menu-landscape-balances");

    ASSERT_TRUE(ui_.rotate(platform::Orientation::Portrait));
    EXPECT_EQ(m->screenFlag(), 1);
    EXPECT_FALSE(m->verticalView()->isHidden());
    EXPECT_TRUE(m->horizontalView()->isHidden());
}

TEST_F(PVHelperVCTest, TheLandscapeColumnBeforeTheBalancesArrive) {
    ASSERT_TRUE(ui_.rotate(platform::Orientation::LandscapeLeft));
    replaceButton();
    openMenu();
    ASSERT_TRUE(menu());
    EXPECT_FALSE(menu()->horizontalView()->isHidden());
    EXPECT_EQ(textOf(menu()->ptb2L()), "--");
    capture("menu-landscape-loading");
}

TEST_F(PVHelperVCTest, WithABottomInsetTheLandscapeColumnWidensAndItsContentMovesIn) {
    // The fixture's version 12 and this inset of 21 together meet both conditions for the larger
    // constants, so the column is 174 wide instead of 150.
    ui_.setSafeAreaInsets({0, 0, 21, 0});
    ASSERT_TRUE(ui_.rotate(platform::Orientation::LandscapeLeft));
    replaceButton();
    openMenu();
    answerPayWays(platform::Dictionary{{"code", "1"}, {"ttb", "1280"}, {"djq", "30.5"}});
    const auto m = menu();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->horizontalView()->frame(), platform::Rect(8, 8, 174, 359));
    EXPECT_EQ(m->name2L()->superview()->frame().minX(), 24) << "the header follows iconLeft";
    EXPECT_EQ(item(100)->superview()->frame().minX(), 24) << "the items follow btnLeft";
    capture("menu-landscape-safe-area");
}

TEST_F(PVHelperVCTest, AReplyAfterTheMenuClosedFindsNoMenu) {
    openMenu();
    // Weak, so that the test itself does not keep the menu alive. The extra second after closing
    // lets running animations drop their views before the check.
    std::weak_ptr<PVHelperVC> closed = menu();
    closeMenuByTouchingOutside();
    ui_.advance(1);
    EXPECT_TRUE(closed.expired()) << "nothing keeps a closed menu, the pending request neither";
    // The request is still pending although the menu has gone; this helper fails if it is not. The
    // reply must then run through with no labels to fill.
    answerPayWays(platform::Dictionary{{"code", "1"}, {"ttb", 12}, {"djq", 3}});
    EXPECT_TRUE(buttonShown());
}

TEST_F(PVHelperVCTest, EachPageItemHidesTheButtonClosesTheMenuAndPresentsItsPage) {
    struct Case {
        int tag;
        bool landscape;
        int style;
        const char* path;
    };
    // Portrait cases come first because the loop turns the screen once and does not turn it back.
    // Tag 15 serves both layouts, while the other pages have a pair of tags such as 10 and 100.
    const Case cases[] = {
        {10, false, 0, "/Appview/User/sdkuser"}, {11, false, 1, "/Appview/Gift/sdkgift"},
        {13, false, 2, "/Appview/user/gg"},      {14, false, 3, "/Appview/Kefu/kefu"},
        {15, false, 4, "/Appview/user/gl"},      {100, true, 0, "/Appview/User/sdkuser"},
        {101, true, 1, "/Appview/Gift/sdkgift"}, {103, true, 2, "/Appview/user/gg"},
        {104, true, 3, "/Appview/Kefu/kefu"},    {15, true, 4, "/Appview/user/gl"},
    };
    for (const Case& c : cases) {
        if (c.landscape && platform::Screen::main().orientation() == platform::Orientation::Portrait) {
            ASSERT_TRUE(ui_.rotate(platform::Orientation::LandscapeLeft));
            replaceButton();
        }
        openMenu();
        ASSERT_TRUE(menu()) << c.tag;
        tapItem(c.tag);
        EXPECT_FALSE(menu()) << c.tag;
        ASSERT_TRUE(page()) << c.tag;
        EXPECT_EQ(pageNav()->modalPresentationStyle(), platform::PresentationStyle::FullScreen);
        EXPECT_EQ(page()->htmlStyle(), c.style) << c.tag;
        EXPECT_FALSE(buttonShown()) << c.tag;
        const std::string url = firstLoad();
        EXPECT_EQ(url.substr(0, url.find('?')), std::string("http://sdk.test") + c.path) << c.tag;
        closePage();
        ASSERT_FALSE(page()) << c.tag;
        EXPECT_TRUE(buttonShown()) << c.tag;
    }
}

TEST_F(PVHelperVCTest, AnUnknownTagDoesNothing) {
    openMenu();
    const auto m = menu();
    ASSERT_TRUE(m);
    platform::Button stray;
    stray.setTag(17);
    m->doSomething(&stray);
    ui_.advance(1);
    EXPECT_EQ(menu(), m);
    EXPECT_FALSE(buttonShown());
    EXPECT_TRUE(opened().empty());
}

TEST_F(PVHelperVCTest, TheBoxAppOpensWhenInstalledElseItsDownloadPageWithTheChannel) {
    struct Case {
        const char* name;
        std::string channel;
        std::vector<std::string> opened;
        int tag;
        bool installed;
    };
    // Installed last: a scheme once declared stays openable.
    const Case cases[] = {
        {"not installed", "chan-1", {"http://sdk.test/cdcloud/welcome/box?ag=chan-1"}, 12, false},
        {"a channel that makes no URL", "chan 1", {}, 12, false},
        {"installed", "chan-1", {"garoBox://"}, 12, true},
        {"installed, landscape", "chan-1", {"garoBox://"}, 102, true},
    };
    for (const Case& c : cases) {
        ShareVale::sharedInstance()->setChanelid(c.channel);
        if (c.installed)
            platform::Application::shared()->declareOpenableScheme("garoBox");
        if (c.tag > 100 && platform::Screen::main().orientation() == platform::Orientation::Portrait) {
            ASSERT_TRUE(ui_.rotate(platform::Orientation::LandscapeLeft));
        }
        // The list of opened addresses grows through the whole test, so its length before the tap
        // marks where this case's own entries begin. The first installed case starts at index 1,
        // after the download page.
        const std::size_t before = opened().size();

        openMenu();
        ASSERT_TRUE(menu()) << c.name;
        tapItem(c.tag);
        EXPECT_FALSE(menu()) << c.name;
        EXPECT_TRUE(buttonShown()) << c.name;
        EXPECT_EQ(
            std::vector<std::string>(opened().begin() + static_cast<std::ptrdiff_t>(before), opened().end()),
            c.opened)
            << c.name;
        EXPECT_FALSE(page()) << c.name;
    }
}

TEST_F(PVHelperVCTest, SignOutClosesTheMenuLeavesTheButtonHiddenAndRunsTheAction) {
    openMenu();
    tapItem(16); // no action set: only closes
    EXPECT_FALSE(menu());
    EXPECT_FALSE(buttonShown());

    int signOuts = 0;
    button_->setLoginOutBlock([&signOuts] { ++signOuts; });
    // openMenu() taps the button, which the first sign-out left hidden, so it is shown by hand
    // first.
    button_->setHidden(false);
    ASSERT_TRUE(ui_.rotate(platform::Orientation::LandscapeLeft));
    openMenu();
    tapItem(106);
    EXPECT_FALSE(menu());
    EXPECT_FALSE(buttonShown());
    EXPECT_EQ(signOuts, 1);
    EXPECT_FALSE(page());
}

} // namespace
} // namespace usercentre
