/*
 * Each test builds a small tree of views or layers in the fixture's window, renders it and samples
 * single points, mostly just inside and just outside an expected edge. Coordinates are window
 * points with y growing downwards, and half points such as 119.5 land right beside an edge. The
 * window itself is white, so white at a point means nothing was drawn there. Tests that change
 * state afterwards render again, because an earlier result does not follow the views.
 */
#include "RenderFixture.h"

#include "platform/gfx/ReplicatorLayer.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Application.h"
#include "platform/ui/BlurView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <numbers>

using namespace platform;

TEST_F(RenderFixture, BackgroundFillsTheFrameAndNothingOutsideIt) {
    auto box = std::make_shared<View>(Rect{20, 40, 100, 50});
    box->setBackgroundColor(Color::red());
    game->addSubview(box);
    auto faded = std::make_shared<View>(Rect{200, 40, 100, 50});
    faded->setBackgroundColor(Color::blue());
    faded->setAlpha(0.5);
    game->addSubview(faded);

    const auto p = pixels();
    EXPECT_TRUE(near(p.at({20, 40}), Color::red()));
    // The box covers x 20 to 120 and y 40 to 90, so this is its last corner, and the three points
    // after it lie half a point beyond the right, top and bottom edges.
    EXPECT_TRUE(near(p.at({119.5, 89.5}), Color::red()));
    EXPECT_TRUE(near(p.at({120.5, 60}), Color::white()));
    EXPECT_TRUE(near(p.at({60, 39.5}), Color::white()));
    EXPECT_TRUE(near(p.at({60, 90.5}), Color::white()));
    // Half-transparent blue over white gives 0.5 * 0 + 0.5 * 1 = 0.5 for red and green and leaves
    // blue at 1. The wider tolerance leaves room for rounding.
    EXPECT_TRUE(near(p.at({250, 60}), Color::rgba(0.5, 0.5, 1, 1), 0.02));
}

TEST_F(RenderFixture, HiddenViewsAndTheirSubtreesAreNotDrawn) {
    auto parent = std::make_shared<View>(Rect{0, 0, 200, 200});
    auto child = std::make_shared<View>(Rect{10, 10, 50, 50});
    child->setBackgroundColor(Color::red());
    parent->addSubview(child);
    game->addSubview(parent);
    auto hidden = std::make_shared<View>(Rect{100, 300, 50, 50});
    hidden->setBackgroundColor(Color::red());
    hidden->setHidden(true);
    game->addSubview(hidden);
    auto transparent = std::make_shared<View>(Rect{200, 300, 50, 50});
    transparent->setBackgroundColor(Color::red());
    transparent->setAlpha(0);
    game->addSubview(transparent);

    // Shows that the child is drawn at first, so the white found later is due to hiding its
    // parent; the child itself is never hidden.
    EXPECT_TRUE(near(pixels().at({20, 20}), Color::red()));
    parent->setHidden(true);
    const auto p = pixels();
    EXPECT_TRUE(near(p.at({20, 20}), Color::white()));
    EXPECT_TRUE(near(p.at({120, 320}), Color::white()));
    EXPECT_TRUE(near(p.at({220, 320}), Color::white()));
}

TEST_F(RenderFixture, CornerRadiusRoundsTheBackgroundAndClipsOnlyWhenMasking) {
    // Two rounded boxes with a child that fills them; only the masking one cuts the child's corners.
    for (bool masks : {false, true}) {
        // The boxes stand side by side, at x 20 without masking and at x 200 with it, so one
        // render serves both.
        auto box = std::make_shared<View>(Rect{masks ? 200.0 : 20.0, 100, 100, 100});
        box->setBackgroundColor(Color::blue());
        box->layer()->setCornerRadius(30);
        box->setClipsToBounds(masks);
        // Covers only the lower half, y 150 to 200 in the window, which leaves the top corners to
        // the box's own background.
        auto fill = std::make_shared<View>(Rect{0, 50, 100, 50});
        fill->setBackgroundColor(Color::red());
        box->addSubview(fill);
        game->addSubview(box);
    }
    const auto p = pixels();
    // Top corners: outside the rounding both show the window; the middle shows the box.
    EXPECT_TRUE(near(p.at({21, 101}), Color::white()));
    // The corner's arc has its centre at (230, 130) and radius 30. This point is 29 away on both
    // axes, about 41 in all, so it lies outside the rounding.
    EXPECT_TRUE(near(p.at({201, 101}), Color::white()));
    EXPECT_TRUE(near(p.at({70, 110}), Color::blue()));
    // Bottom corners: the child shows there without masking, is cut with it.
    EXPECT_TRUE(near(p.at({21, 198}), Color::red()));
    // The arc's centre is (230, 170) here, and the point is 29 and 28 away, about 40 in all, so
    // masking removes the child. The point after it lies well inside and must stay red.
    EXPECT_TRUE(near(p.at({201, 198}), Color::white()));
    EXPECT_TRUE(near(p.at({250, 180}), Color::red()));
}

TEST_F(RenderFixture, BorderLiesOnTheInsideOfTheEdgeAboveTheSubviews) {
    auto box = std::make_shared<View>(Rect{50, 50, 100, 100});
    box->layer()->setBorderWidth(4);
    box->layer()->setBorderColor(Color::black());
    // Fills the box completely, so black near the edge can only appear if the border is drawn
    // after the subviews.
    auto fill = std::make_shared<View>(Rect{0, 0, 100, 100});
    fill->setBackgroundColor(Color::red());
    box->addSubview(fill);
    game->addSubview(box);
    const auto p = pixels();
    // With width 4 the border takes x 50 to 54 and 146 to 150. The points 51 and 148 fall inside
    // those strips, and 49 shows that nothing is drawn beyond the frame.
    EXPECT_TRUE(near(p.at({51, 100}), Color::black()));
    EXPECT_TRUE(near(p.at({148, 100}), Color::black()));
    EXPECT_TRUE(near(p.at({100, 100}), Color::red()));
    EXPECT_TRUE(near(p.at({49, 100}), Color::white()));
}

TEST_F(RenderFixture, TransformsMoveScaleAndFlattenAboutTheCentre) {
    auto moved = std::make_shared<View>(Rect{0, 0, 40, 40});
    moved->setBackgroundColor(Color::red());
    // Moves only the drawing: the square appears at x 100 to 140, y 200 to 240, and its
    // untransformed place at (20, 20) stays white.
    moved->setTransform(AffineTransform::translation(100, 200));
    game->addSubview(moved);
    auto doubled = std::make_shared<View>(Rect{200, 400, 40, 40}); // centre (220, 420)
    doubled->setBackgroundColor(Color::blue());
    // Doubling about (220, 420) gives x 180 to 260 and y 380 to 460. Scaling from the top left
    // corner would start at 200 and leave (182, 382) white.
    doubled->setTransform(AffineTransform::scale(2, 2));
    game->addSubview(doubled);
    auto flat = std::make_shared<View>(Rect{300, 100, 40, 40});
    flat->setBackgroundColor(Color::red());
    // A scale of zero has no inverse, so drawing must cope with such a matrix and leave nothing
    // behind.
    flat->setTransform(AffineTransform::scale(0, 0));
    game->addSubview(flat);

    const auto p = pixels();
    EXPECT_TRUE(near(p.at({20, 20}), Color::white()));
    EXPECT_TRUE(near(p.at({120, 220}), Color::red()));
    EXPECT_TRUE(near(p.at({182, 382}), Color::blue()));
    EXPECT_TRUE(near(p.at({258, 458}), Color::blue()));
    EXPECT_TRUE(near(p.at({178, 420}), Color::white()));
    EXPECT_TRUE(near(p.at({320, 120}), Color::white()));
}

TEST_F(RenderFixture, ImagesAreStretchedToTheirFrame) {
    const auto green = Image::fromFile(writePng("green.png", 4, 4, Color::rgba(0, 1, 0, 1)));
    ASSERT_TRUE(green);
    // The square image has to fill a 40 x 30 frame. Kept in proportion it would be 30 x 30, from x
    // 55 to 85, and the corner samples at 50.5 and 89.5 would be white.
    auto view = std::make_shared<ImageView>(Rect{50, 60, 40, 30});
    view->setImage(green);
    game->addSubview(view);
    auto filled = std::make_shared<ImageView>(Rect{150, 60, 20, 20});
    filled->setImage(Image::filled(Color::blue()));
    game->addSubview(filled);

    const auto p = pixels();
    EXPECT_TRUE(near(p.at({50.5, 60.5}), Color::rgba(0, 1, 0, 1)));
    EXPECT_TRUE(near(p.at({89.5, 89.5}), Color::rgba(0, 1, 0, 1)));
    EXPECT_TRUE(near(p.at({49.5, 75}), Color::white()));
    EXPECT_TRUE(near(p.at({70, 90.5}), Color::white()));
    EXPECT_TRUE(near(p.at({160, 70}), Color::blue()));
}

TEST_F(RenderFixture, ButtonsShowTheImagesOfTheirCurrentState) {
    const auto red = Image::fromFile(writePng("red.png", 2, 2, Color::red()));
    const auto blue = Image::fromFile(writePng("blue.png", 2, 2, Color::blue()));
    const auto dot = Image::fromFile(writePng("dot.png", 10, 10, Color::black()));
    auto button = std::make_shared<Button>(Rect{100, 100, 120, 40});
    // Given without a state, this serves the normal state; the next two calls add images for the
    // selected state only. That is why the centre is still plain red in the first render.
    button->setBackgroundImage(red);
    button->setBackgroundImage(blue, ControlStateSelected);
    button->setImage(dot, ControlStateSelected);
    game->addSubview(button);

    auto p = pixels();
    EXPECT_TRUE(near(p.at({101, 101}), Color::red()));
    EXPECT_TRUE(near(p.at({160, 120}), Color::red()));
    button->setSelected(true);
    p = pixels();
    EXPECT_TRUE(near(p.at({101, 101}), Color::blue()));
    EXPECT_TRUE(near(p.at({160, 120}), Color::black())); // the selected image, centred
    // The dot is 10 points wide around x 160, so it ends at 155. Blue at 150 shows that the
    // button's image keeps its size while the background is stretched.
    EXPECT_TRUE(near(p.at({150, 120}), Color::blue()));
}

TEST_F(RenderFixture, BlurViewDarkensWhatLiesBehindIt) {
    auto blur = std::make_shared<BlurView>(BlurView::Style::Dark);
    blur->setFrame({0, 0, 100, 100});
    game->addSubview(blur);
    const Color c = pixels().at({50, 50});
    // The window behind is white, so a red component below 0.5 must come from the dark style.
    EXPECT_LT(c.r, 0.5);
    EXPECT_TRUE(near(pixels().at({150, 50}), Color::white()));
}

TEST_F(RenderFixture, ReplicatorDrawsEachInstanceTurnedAboutItsCentre) {
    // Four dots at the top of a 100 x 100 ring: top, right, bottom, left.
    auto ring = std::make_shared<View>(Rect{100, 100, 100, 100});
    auto replicator = std::make_shared<ReplicatorLayer>();
    replicator->setFrame({0, 0, 100, 100});
    replicator->setInstanceCount(4);
    // A quarter turn about the z axis, applied once more for each further instance: 0, 90, 180 and
    // 270 degrees.
    replicator->setInstanceTransform(Transform3D::rotation(std::numbers::pi / 2, 0, 0, 1));
    auto dot = std::make_shared<Layer>();
    // The dot's centre is (50, 5), which is 45 above the middle of the layer. A quarter turn about
    // that middle takes it to (95, 50), or (195, 150) in the window. The four places are
    // symmetric, so turning the other way would pass too.
    dot->setFrame({45, 0, 10, 10});
    dot->setBackgroundColor(Color::red());
    replicator->addSublayer(dot);
    ring->layer()->addSublayer(replicator);
    game->addSubview(ring);

    const auto p = pixels();
    EXPECT_TRUE(near(p.at({150, 105}), Color::red()));
    EXPECT_TRUE(near(p.at({195, 150}), Color::red()));
    EXPECT_TRUE(near(p.at({150, 195}), Color::red()));
    EXPECT_TRUE(near(p.at({105, 150}), Color::red()));
    EXPECT_TRUE(near(p.at({150, 150}), Color::white()));
}

TEST_F(RenderFixture, WindowsComposeBackToFrontByLevelAndHiddenOnesAreLeftOut) {
    auto alert = std::make_shared<Window>(Rect{0, 0, 375, 667});
    alert->setWindowLevel(Window::kLevelAlert);
    auto panel = std::make_shared<View>(Rect{50, 50, 100, 100});
    panel->setBackgroundColor(Color::blue());
    alert->addSubview(panel);
    // Neither extra window is added to a parent; un-hiding is how the test brings it into the
    // screen.
    alert->setHidden(false);
    // A normal window shown later still lies behind the alert-level one.
    auto later = std::make_shared<Window>(Rect{0, 0, 200, 200});
    later->setBackgroundColor(Color::red());
    later->setHidden(false);

    auto p = pixels();
    EXPECT_TRUE(near(p.at({100, 100}), Color::blue()));
    // The alert window covers this point but has no background set, so the red window behind it
    // shows through. At (300, 300) the smaller red window has ended and the white one remains.
    EXPECT_TRUE(near(p.at({180, 180}), Color::red()));
    EXPECT_TRUE(near(p.at({300, 300}), Color::white()));
    alert->setHidden(true);
    later->setHidden(true);
    p = pixels();
    EXPECT_TRUE(near(p.at({100, 100}), Color::white()));
}

TEST_F(RenderFixture, SnapshotsWriteReadablePngFiles) {
    auto box = std::make_shared<View>(Rect{0, 0, 10, 10});
    box->setBackgroundColor(Color::red());
    game->addSubview(box);
    const std::string screen = ::testing::TempDir() + "screen.png";
    const std::string window = ::testing::TempDir() + "window.png";
    ASSERT_TRUE(Snapshot::writeScreen(screen, 2));
    ASSERT_TRUE(Snapshot::writeWindow(*game, window));
    // A scale of 2 doubles the 375 x 667 screen to 750 x 1334 pixels, while the window is written
    // without a scale and keeps one pixel a point. Reading the sizes back also shows that the
    // files have usable PNG headers.
    EXPECT_EQ(Image::pngPixelSize(screen), (Size{750, 1334}));
    EXPECT_EQ(Image::pngPixelSize(window), (Size{375, 667}));

    std::string error;
    // The folder does not exist, so the write must fail, return false and fill in the message.
    EXPECT_FALSE(Snapshot::writeScreen("/nonexistent-folder/x.png", 1, &error));
    EXPECT_FALSE(error.empty());
}
