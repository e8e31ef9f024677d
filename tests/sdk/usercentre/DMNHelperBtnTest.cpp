// The floating button: resting half hidden, the two taps, dragging with its 30-point threshold,
// the choice of edge and the snap, rotation, and the sign-out callback it hands to the menu.

#include "tests/sdk/usercentre/UserCentreFixture.h"

#include <cmath>

namespace usercentre {
namespace {

using platform::Point;

class DMNHelperBtnTest : public UserCentreFixture {
protected:
    // The button's latest move, as a (from, to, duration) record of its position.
    std::shared_ptr<platform::LayerAnimation> lastMove() const {
        // The loop runs on after a match, so the last position record in the list wins. The result
        // is null when no move is in flight; callers read it before advancing the clock, while the
        // animation still runs.
        std::shared_ptr<platform::LayerAnimation> found;
        for (const auto& flight : ui_.animationsInFlight())
            if (flight.view == button_ && flight.record->keyPath == "position")
                found = flight.record;
        return found;
    }
    // The straight-line length from which a drag's expected duration is worked out at 600 points a
    // second.
    static double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
    // A touch on the transparent area around the menu's layouts closes it.
    void closeMenuByTouchingOutside() {
        // The point near the top right corner must stay clear of the menu's layouts in both
        // orientations. The clock then runs through the transition, so that the menu is gone when
        // the caller looks.
        const platform::Rect screen = platform::Screen::main().bounds();
        ui_.tapAt({screen.width() - 20, 20});
        ui_.advance(platform::ViewController::kTransitionDuration);
    }
};

TEST_F(DMNHelperBtnTest, ANewButtonRestsOnTheRightEdgeTheFirstTapPullsItInTheSecondOpensTheMenu) {
    // The screen is 375 wide, so a frame from 345 to 405 puts the centre on the edge and half of
    // the button's 60 points outside.
    EXPECT_EQ(button_->frame(), platform::Rect(345, 100, 60, 60));
    EXPECT_EQ(button_->center(), (Point{375, 130}));
    EXPECT_EQ(button_->status(), DMNHelperBtn::Resting);
    EXPECT_EQ(button_->screenFlag(), 1);
    EXPECT_TRUE(button_->showsTouchWhenHighlighted());
    ASSERT_TRUE(button_->backgroundImage());
    EXPECT_EQ(button_->backgroundImage()->source(),
              env_->bundlePath() + "/ZIDEZ.bundle/PV_HelpBtn_WaitIcon@2x.png");
    EXPECT_EQ(button_->backgroundImage()->size(), (platform::Size{60, 60}));
    capture("button-resting-right");

    tapButton();
    // The tap moves the centre 50 points inwards, from 375 to 325, which at 600 points a second
    // takes 50 / 600, about 0.083 s.
    EXPECT_EQ(button_->center(), (Point{325, 130}));
    EXPECT_EQ(button_->status(), DMNHelperBtn::Out);
    const auto move = lastMove();
    ASSERT_TRUE(move);
    EXPECT_DOUBLE_EQ(move->duration, 50.0 / 600);
    EXPECT_FALSE(menu());
    capture("button-pulled-in");

    // The button is now out, so the same gesture opens the menu instead of moving it, and the
    // button is hidden.
    tapButton();
    const auto opened = menu();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->modalPresentationStyle(), platform::PresentationStyle::Custom);
    EXPECT_EQ(opened->modalTransitionStyle(), platform::TransitionStyle::CrossDissolve);
    EXPECT_FALSE(buttonShown());
    EXPECT_EQ(button_->status(), DMNHelperBtn::Out) << "the next tap after the menu opens it at once";
}

// Every release point names the centre where the finger lifts (the button follows the finger).
struct DropCase {
    const char* name;
    // When true, the test turns the screen and makes a new button before the drag.
    bool landscape;
    Point drop;
    // Stay means that no snap is expected. The other values lead to one common check of the snap;
    // which edge was taken shows in the expected centre.
    int edge;
    Point centre;
    // Resting when the centre ends on an edge, Out when it ends inside the screen. It also decides
    // what the test expects of the next tap.
    int status;
    Point pulledIn; // where the next tap puts a resting button
    // Null means that no picture is captured for this case.
    const char* picture = nullptr;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// DropCase. With it a failure names the case instead of dumping the bytes of the struct.
void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.name;
}

class EdgeChoiceTest : public DMNHelperBtnTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(EdgeChoiceTest, ReleaseChoosesTheEdgeAndTheNextTapPullsInOrOpensTheMenu) {
    const DropCase& c = GetParam();
    if (c.landscape) {
        // Turning the screen leaves an existing button where it was, so the case starts from a new
        // one placed for the landscape screen.
        ASSERT_TRUE(ui_.rotate(platform::Orientation::LandscapeLeft));
        replaceButton();
    }
    dragButtonTo(c.drop);
    // Holds for every row, whichever edge was chosen, so this value cannot tell where the button
    // went; the centre and the last move do that.
    EXPECT_EQ(button_->btnAnimations(), DMNHelperBtn::Stay) << "the snap leaves 4 behind";
    EXPECT_EQ(button_->center(), c.centre);
    EXPECT_EQ(button_->status(), c.status);
    EXPECT_FALSE(button_->isMoving());
    EXPECT_EQ(button_->touchCount(), 0);
    const auto move = lastMove();
    ASSERT_TRUE(move);
    // Without a snap the latest record is still the drag's, ending at the finger. With one it runs
    // from the drop point to the edge in a fixed 0.1 s, however far that is.
    if (c.edge == DMNHelperBtn::Stay) {
        EXPECT_EQ(std::get<Point>(move->to), c.drop) << "the last move is the drag's";
    } else {
        EXPECT_DOUBLE_EQ(move->duration, 0.1);
        EXPECT_EQ(std::get<Point>(move->from), c.drop);
        EXPECT_EQ(std::get<Point>(move->to), c.centre);
    }
    if (c.picture)
        capture(c.picture);

    tapButton();
    // A resting button needs one tap to come in and another for the menu; one left out opens the
    // menu at once. pulledIn is read in the first branch only, so rows with kOut leave it empty.
    if (c.status == DMNHelperBtn::Resting) {
        EXPECT_EQ(button_->center(), c.pulledIn);
        EXPECT_EQ(button_->status(), DMNHelperBtn::Out);
        EXPECT_FALSE(menu());
    } else {
        // The menu is checked after its transition has run, and closed again to see the button
        // return to its old place.
        ui_.advance(platform::ViewController::kTransitionDuration);
        EXPECT_TRUE(menu()) << "a button left out opens the menu at the next tap";
        closeMenuByTouchingOutside();
        EXPECT_FALSE(menu());
        EXPECT_TRUE(buttonShown());
        EXPECT_EQ(button_->center(), c.centre) << "shown again where it was";
    }
}

// The sides take a drop at a distance of 50 or less: x = 50 snaps to the left edge and x = 51
// stays. On the right of the 375-point screen, 325 snaps and 324 stays.
constexpr int kLeft = DMNHelperBtn::Left;
// Top needs less than 50, so 49 snaps and 50 stays. In portrait the button stops at y = 50 and
// counts as out; in landscape it goes to y = 0 and rests half hidden.
constexpr int kTop = DMNHelperBtn::Top;
constexpr int kRight = DMNHelperBtn::Right;
// Bottom also needs less than 50. Near a corner the nearer edge wins and a tie goes to the side:
// at (335, 647) the distances are 40 right and 20 bottom, so bottom; at (335, 627) both are 40, so
// right.
constexpr int kBottom = DMNHelperBtn::Bottom;
constexpr int kStay = DMNHelperBtn::Stay;
// A resting centre lies on the edge itself, and the next tap brings it 50 points in: (375, 333)
// becomes (325, 333), and (187, 667) becomes (187, 617).
constexpr int kRest = DMNHelperBtn::Resting;
constexpr int kOut = DMNHelperBtn::Out;

// Portrait 375 x 667, landscape 667 x 375; R, B are the distances to the right and bottom edges.
INSTANTIATE_TEST_SUITE_P(
    Drops, EdgeChoiceTest,
    ::testing::Values(
        // Portrait, near the right edge.
        DropCase{"RExactly50", false, {325, 333}, kRight, {375, 333}, kRest, {325, 333}},
        DropCase{"R51Stays", false, {324, 333}, kStay, {324, 333}, kOut, {}},
        DropCase{"RWithBottomNearer",
                 false,
                 {335, 647},
                 kBottom,
                 {335, 667},
                 kRest,
                 {335, 617},
                 "button-resting-bottom"},
        DropCase{"RWithBottomAsNear", false, {335, 627}, kRight, {375, 627}, kRest, {325, 627}},
        DropCase{"RWithTopNearer", false, {335, 39}, kTop, {335, 50}, kOut, {}, "button-portrait-top-stop"},
        DropCase{"RWithTopAsNear", false, {335, 40}, kRight, {375, 40}, kRest, {325, 40}},
        // Portrait, near the left edge.
        DropCase{"LExactly50", false, {50, 333}, kLeft, {0, 333}, kRest, {50, 333}, "button-resting-left"},
        DropCase{"L51Stays", false, {51, 333}, kStay, {51, 333}, kOut, {}},
        DropCase{"LWithTopNearer", false, {40, 20}, kTop, {40, 50}, kOut, {}},
        DropCase{"LWithBottomNearer", false, {40, 647}, kBottom, {40, 667}, kRest, {40, 617}},
        DropCase{"LWithTopAsNear", false, {40, 40}, kLeft, {0, 40}, kRest, {50, 40}},
        // Portrait, away from the sides.
        DropCase{"B49", false, {187, 618}, kBottom, {187, 667}, kRest, {187, 617}},
        DropCase{"BExactly50Stays", false, {187, 617}, kStay, {187, 617}, kOut, {}},
        DropCase{"Top49StopsAt50", false, {187, 49}, kTop, {187, 50}, kOut, {}},
        DropCase{"TopExactly50Stays", false, {187, 50}, kStay, {187, 50}, kOut, {}, "button-dropped-out"},
        // Landscape.
        DropCase{"LandscapeTop49Rests",
                 true,
                 {333, 49},
                 kTop,
                 {333, 0},
                 kRest,
                 {333, 50},
                 "button-resting-top-landscape"},
        DropCase{"LandscapeTopExactly50Stays", true, {333, 50}, kStay, {333, 50}, kOut, {}},
        DropCase{"LandscapeRExactly50",
                 true,
                 {617, 187},
                 kRight,
                 {667, 187},
                 kRest,
                 {617, 187},
                 "button-resting-right-landscape"},
        DropCase{"LandscapeR51Stays", true, {616, 187}, kStay, {616, 187}, kOut, {}},
        DropCase{"LandscapeRWithTopNearer", true, {627, 30}, kTop, {627, 0}, kRest, {627, 50}},
        DropCase{"LandscapeB49", true, {333, 326}, kBottom, {333, 375}, kRest, {333, 325}},
        DropCase{"LandscapeBExactly50Stays", true, {333, 325}, kStay, {333, 325}, kOut, {}},
        DropCase{"LandscapeLExactly50", true, {50, 187}, kLeft, {0, 187}, kRest, {50, 187}},
        DropCase{"LandscapeL51Stays", true, {51, 187}, kStay, {51, 187}, kOut, {}}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(DMNHelperBtnTest, ATouchWithinThirtyPointsOfTheCentreIsATapHoweverLongItLasts) {
    // Down 27 points left of the centre, then 31 points away from where it went down but only 20
    // from the centre: the threshold counts from the centre.
    auto touch = ui_.touchDown({348, 130});
    // Uses up the first movement, which never moves the button, so that the next one really tests
    // the threshold.
    ui_.touchMove(touch, {349, 130});
    ui_.touchMove(touch, {372, 150});
    EXPECT_EQ(button_->center(), (Point{375, 130}));
    EXPECT_EQ(button_->touchCount(), 1);
    // Five seconds on the test clock show that the length of the touch does not matter, only its
    // distance.
    ui_.advance(5);
    ui_.touchUp(touch, {372, 150});
    EXPECT_EQ(button_->center(), (Point{325, 130})) << "a tap: pulled in";
    EXPECT_EQ(button_->status(), DMNHelperBtn::Out);
    EXPECT_EQ(button_->touchCount(), 0);

    // 29 points from the centre does not move it; 31 does, at once to the finger.
    touch = ui_.touchDown({320, 130});
    // The tap above left the centre at 325, so the distances are now counted from there: 325 - 296
    // = 29 and 325 - 294 = 31.
    ui_.touchMove(touch, {321, 130});
    ui_.touchMove(touch, {296, 130});
    EXPECT_EQ(button_->center(), (Point{325, 130}));
    EXPECT_FALSE(button_->isMoving());
    ui_.touchMove(touch, {294, 130});
    EXPECT_EQ(button_->center(), (Point{294, 130}));
    EXPECT_TRUE(button_->isMoving());
    EXPECT_EQ(button_->btnAnimations(), DMNHelperBtn::Stay);
    ui_.touchUp(touch, {294, 130});
    // The button was already out, so a tap here would have opened the menu. Its absence shows that
    // the release was taken as a drag's end.
    EXPECT_FALSE(menu()) << "a drag's end is not a tap";
    EXPECT_EQ(button_->status(), DMNHelperBtn::Out);
}

TEST_F(DMNHelperBtnTest, ADragFollowsTheFingerAtSixHundredPointsASecondAndStaysWhereDropped) {
    auto touch = ui_.touchDown({360, 130});
    ui_.touchMove(touch, {359, 130}); // the first movement never moves it
    EXPECT_EQ(button_->center(), (Point{375, 130}));
    // The centre reads as the finger's position at once, while the animation is still in flight.
    // The distance is that of (75, 70), about 102.6 points, so the move lasts about 0.17 s.
    ui_.touchMove(touch, {300, 200});
    EXPECT_EQ(button_->center(), (Point{300, 200}));
    auto move = lastMove();
    ASSERT_TRUE(move);
    EXPECT_DOUBLE_EQ(move->duration, distance({375, 130}, {300, 200}) / 600);
    // The second duration counts from the previous target (300, 200), not from where the
    // unfinished animation shows the button: about 141.4 points, or 0.24 s.
    ui_.touchMove(touch, {200, 300});
    move = lastMove();
    ASSERT_TRUE(move);
    EXPECT_DOUBLE_EQ(move->duration, distance({300, 200}, {200, 300}) / 600);
    // 200 points from the left edge and 175 from the right, with top and bottom farther still, so
    // no edge takes the button.
    ui_.touchUp(touch, {200, 300});
    EXPECT_EQ(button_->center(), (Point{200, 300}));
    EXPECT_EQ(button_->status(), DMNHelperBtn::Out);
    EXPECT_EQ(button_->btnAnimations(), DMNHelperBtn::Stay);

    // One tap opens the menu; after it closes, the button is back where it was and one tap
    // opens the menu again.
    tapButton();
    ui_.advance(platform::ViewController::kTransitionDuration);
    ASSERT_TRUE(menu());
    closeMenuByTouchingOutside();
    ASSERT_FALSE(menu());
    EXPECT_TRUE(buttonShown());
    EXPECT_EQ(button_->center(), (Point{200, 300}));
    tapButton();
    ui_.advance(platform::ViewController::kTransitionDuration);
    EXPECT_TRUE(menu());
}

TEST_F(DMNHelperBtnTest, ARotationDoesNotMoveARestingButtonWhichTheNextTapMarksOutWhereItIs) {
    // The screen is now 667 x 375, so the centre that lay on the right edge is well inside it.
    ASSERT_TRUE(ui_.rotate(platform::Orientation::LandscapeLeft));
    EXPECT_EQ(button_->center(), (Point{375, 130}));
    EXPECT_EQ(button_->screenFlag(), 1) << "refreshed only at the next touch-up";

    tapButton(); // on no edge of the new screen: out, not moved
    EXPECT_EQ(button_->center(), (Point{375, 130}));
    EXPECT_EQ(button_->status(), DMNHelperBtn::Out);
    // The flag went from 1 to 0 with this touch-up, not with the rotation itself.
    EXPECT_EQ(button_->screenFlag(), 0);
    EXPECT_FALSE(menu());

    tapButton();
    ui_.advance(platform::ViewController::kTransitionDuration);
    ASSERT_TRUE(menu());
    // The menu shows its horizontal layout and hides the vertical one, matching the turned screen.
    EXPECT_TRUE(menu()->verticalView()->isHidden());
    EXPECT_FALSE(menu()->horizontalView()->isHidden());
}

TEST_F(DMNHelperBtnTest, OpeningTheMenuHidesOnlyTheFirstButtonOfTheKeyWindow) {
    const auto earlier = std::make_shared<DMNHelperBtn>();
    game_->insertSubview(earlier, 1); // after the game's own view, before this button
    openMenu();
    ASSERT_TRUE(menu());
    // The button that was tapped stays visible: the one hidden is the first in subview order, not
    // the one that opened the menu.
    EXPECT_TRUE(earlier->isHidden());
    EXPECT_TRUE(buttonShown());
}

TEST_F(DMNHelperBtnTest, TheMenusSignOutRunsTheButtonsActionOnlyWhileTheButtonLives) {
    int signOuts = 0;
    button_->setLoginOutBlock([&signOuts] { ++signOuts; });
    openMenu();
    const auto opened = menu();
    // This local reference keeps the menu and its callback usable after the button is gone.
    ASSERT_TRUE(opened);
    ASSERT_TRUE(opened->loginOutBlock());
    opened->loginOutBlock()();
    EXPECT_EQ(signOuts, 1);

    std::weak_ptr<DMNHelperBtn> weak = button_;
    // Two owners have to let go, the superview and the fixture. The weak pointer then shows
    // whether something else still holds the button.
    button_->removeFromSuperview();
    button_.reset();
    // Lets timed work that may still hold the button, such as a running animation, finish before
    // the check.
    ui_.advance(1);
    ASSERT_TRUE(weak.expired()) << "the menu does not keep the button";
    // The callback outlives the button and may still be called; it then does nothing, so the count
    // stays at 1.
    opened->loginOutBlock()();
    EXPECT_EQ(signOuts, 1);
    button_ = makeButton(); // for the fixture's tear-down
}

} // namespace
} // namespace usercentre
