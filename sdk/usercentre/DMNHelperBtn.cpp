/*
 * Drives a draggable button from three pieces of state: how far the current touch has got
 * (touchCount_), whether a drag is under way (isMoving_) and whether the button rests on an edge
 * or is out (status_). Movements raise the count until the button follows the finger; the touch-up
 * in endDo resets it and then snaps, opens the menu or pulls the button out. After init, status
 * changes go through setStatus, which stores the value before running the pull-in check that reads
 * it. That check compares the centre with exact edge coordinates, so the snap has to land on them
 * precisely.
 */
#include "sdk/usercentre/DMNHelperBtn.h"

#include "platform/foundation/Log.h"
#include "platform/gfx/Image.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/Storyboard.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "sdk/core/NSString+URLEncode.h"
#include "sdk/ui/HelperButtonVisibility.h"
#include "sdk/usercentre/PVHelperVC.h"
#include "sdk/usercentre/SdkUserCentreClasses.h"

#include <cmath>

using platform::Point;

std::shared_ptr<DMNHelperBtn> DMNHelperBtn::self() {
    return std::static_pointer_cast<DMNHelperBtn>(shared_from_this());
}

// Construction and init are separate because init calls self(), and shared_from_this needs a
// shared_ptr that already owns the object.
std::shared_ptr<DMNHelperBtn> DMNHelperBtn::loadHelperBtn() {
    auto button = std::make_shared<DMNHelperBtn>();
    button->init();
    return button;
}

void DMNHelperBtn::init() {
    const double width = platform::Screen::main().bounds().width();
    // Half the width lies beyond the right edge, which puts the centre exactly on it: on a screen
    // 390 wide the frame starts at 360 and the centre is (390, 130). The first pull-in relies on
    // that equality.
    setFrame(platform::Rect(width - kSize / 2, kOriginY, kSize, kSize));
    setBackgroundImage(platform::Image::named(URLEncode::getImagePath(kImageName)),
                       platform::ControlStateNormal);
    status_ = Resting;
    setShowsTouchWhenHighlighted(true);
    addTarget(platform::makeAction(self(), "endDo", &DMNHelperBtn::endDo),
              platform::ControlEventTouchUpInside);
    recordScreenStatus();
}

void DMNHelperBtn::setStatus(int status) {
    status_ = status;
    moveWhenTouchToChangesStatus();
}

// ---- touches ----

void DMNHelperBtn::endDo() {
    // The next gesture has to pass the drag threshold again.
    touchCount_ = 0;
    // Refreshes screenFlag_ before startAnimation reads it to choose where a snap to the top ends.
    recordScreenStatus();
    if (isMoving_) {
        isMoving_ = false;
        btnAnimations_ = checkingDirection();
        startAnimation(btnAnimations_);
    } else if (status_ == Out) {
        doShowHelperVC();
    } else {
        // On the first tap setStatus finds the centre on the edge and pulls it in, for example
        // from x = 390 to 340.
        setStatus(Out);
    }
}

void DMNHelperBtn::touchesMoved(const platform::TouchSet& touches, const platform::Event* /*event*/) {
    if (touches.empty())
        return;
    const auto& touch = touches.front();
    const auto parent = superview();
    // Taken in the superview's coordinates, the same space as center(), so the two can be compared
    // and the point used as the new centre.
    const Point point = touch->locationInView(parent.get());
    if (touchCount_ == 0) {
        touchCount_ = 1; // the first movement never moves the button
        return;
    }
    // The distance runs from the button's centre, not from where the touch began. With the centre
    // at (390, 130), a finger at (370, 140) is about 22 points away and ignored; at (355, 140) it
    // is about 36 away and the drag starts. From then on the count stays 2 and small movements are
    // followed too, until endDo.
    if (touchCount_ == 1) {
        const Point centre = center();
        if (std::hypot(point.x - centre.x, point.y - centre.y) < kDragThreshold)
            return; // may still end as a tap
        touchCount_ = 2;
    }
    if (touch->view().get() == this) {
        isMoving_ = true;
        btnAnimations_ = Stay;
        starMoveToCenter(point);
    }
}

// ---- edges ----

int DMNHelperBtn::checkingDirection() const {
    // The side zones are tested first, and inside them a strictly nearer top or bottom wins, so a
    // tie goes to the side. On a 390 by 844 screen a centre at (360, 20) is 30 from the right and
    // 20 from the top, giving Top; (370, 20) ties and gives Right. Exactly 50 points still counts
    // as near a side, but not as near the top or bottom.
    const platform::Rect screen = platform::Screen::main().bounds();
    const Point c = center();
    const double right = screen.width() - c.x;
    const double bottom = screen.height() - c.y;
    const double left = c.x;
    const double top = c.y;
    if (right <= kEdgeZone) {
        if (bottom < right)
            return Bottom;
        if (top < right)
            return Top;
        return Right;
    }
    if (left <= kEdgeZone) {
        if (top < left)
            return Top;
        if (bottom < left)
            return Bottom;
        return Left;
    }
    if (bottom < kEdgeZone)
        return Bottom;
    if (top < kEdgeZone)
        return Top;
    return Stay;
}

void DMNHelperBtn::startAnimation(int edge) {
    // Dropped away from the edges: the button stays there and counts as out, so the next tap opens
    // the menu.
    if (edge == Stay) {
        setStatus(Out);
        return;
    }
    const platform::Rect screen = platform::Screen::main().bounds();
    const Point c = center();
    const bool portraitTop = edge == Top && screenFlag_ == 1;
    Point to;
    switch (edge) {
    case Left:
        // Only the coordinate across the edge changes; the button keeps its place along it.
        to = {0, c.y};
        break;
    case Right:
        to = {screen.width(), c.y};
        break;
    case Bottom:
        to = {c.x, screen.height()};
        break;
    case Top:
        // In portrait the top edge is left to the status bar: the button stops 50 points below it, out.
        to = {c.x, portraitTop ? kEdgeZone : 0};
        break;
    // An unknown edge value changes neither position nor status.
    default:
        return;
    }
    platform::ViewAnimation::animate(kSnapSeconds, [this, to] {
        setCenter(to);
        btnAnimations_ = Stay;
    });
    // Resting makes the pull-in check return at once, leaving the button half hidden on its edge.
    // The portrait top stop is already in view, so one tap there opens the menu.
    setStatus(portraitTop ? Out : Resting);
}

void DMNHelperBtn::recordScreenStatus() {
    const platform::Rect screen = platform::Screen::main().bounds();
    // A square screen counts as 0, like landscape.
    screenFlag_ = screen.height() > screen.width() ? 1 : 0;
    moveWhenTouchToChangesStatus();
}

void DMNHelperBtn::moveWhenTouchToChangesStatus() {
    if (status_ != Out)
        return;
    const platform::Rect screen = platform::Screen::main().bounds();
    // Exact equalities: they hold for a centre that a snap (or init) put on an edge.
    if (center().x == 0)
        starMoveToCenter({kEdgeZone, center().y});
    // Each test reads the centre afresh, and a corner can match on both axes.
    if (center().x == screen.width())
        starMoveToCenter({screen.width() - kEdgeZone, center().y});
    if (center().y == screen.height())
        starMoveToCenter({center().x, screen.height() - kEdgeZone});
    if (center().y == 0)
        starMoveToCenter({center().x, kEdgeZone});
}

void DMNHelperBtn::starMoveToCenter(Point point) {
    const Point from = center();
    const double distance = std::hypot(point.x - from.x, point.y - from.y);
    // The duration grows with the distance to keep the speed constant: 50 points take about 0.08
    // seconds, and no distance takes none.
    platform::ViewAnimation::animate(distance / kSpeed, [this, point] { setCenter(point); });
}

// ---- the menu ----

void DMNHelperBtn::doShowHelperVC() {
    HelperButtonVisibility::setHidden(true);
    const auto storyboard = platform::Storyboard::load(kStoryboardName, URLEncode::getBundlePath());
    // A missing storyboard, or a scene that is not a PVHelperVC, ends as null and is handled below
    // together with a missing root.
    const auto menu =
        storyboard ? std::dynamic_pointer_cast<PVHelperVC>(storyboard->instantiateViewController(kMenuScene))
                   : nullptr;
    const auto gameWindow = window();
    const auto root = gameWindow ? platform::ViewController::rootViewController(*gameWindow) : nullptr;
    if (!menu || !root) {
        // Nothing opens, so the button does not stay hidden.
        platform::log::write("user centre: the menu cannot be opened");
        HelperButtonVisibility::setHidden(false);
        return;
    }
    menu->setModalPresentationStyle(platform::PresentationStyle::Custom);
    menu->setModalTransitionStyle(platform::TransitionStyle::CrossDissolve);
    // The menu keeps this callback, so a strong pointer here would keep the button alive as long
    // as the menu. The action is looked up when sign-out is tapped, so one set after the menu
    // opened is the one that runs.
    std::weak_ptr<DMNHelperBtn> weak = self();
    menu->setLoginOutBlock([weak] {
        const auto button = weak.lock();
        if (!button || !button->loginOutBlock_)
            return;
        const auto action = button->loginOutBlock_; // the action may replace itself while it runs
        action();
    });
    root->presentViewController(menu, true);
}

std::shared_ptr<platform::ViewController> DMNHelperBtn::theTopviewControler() {
    const auto delegate = platform::Application::shared()->delegate();
    const auto mainWindow = delegate ? delegate->window() : nullptr;
    if (!mainWindow)
        return nullptr;
    auto top = platform::ViewController::rootViewController(*mainWindow);
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    // Unwraps nested navigation controllers; an empty one is returned itself.
    while (auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(top)) {
        auto inside = navigation->topViewController();
        if (!inside)
            break;
        top = inside;
    }
    return top;
}

// The factory goes through loadHelperBtn, so a button created by class name has its frame, image
// and touch action too.
void DMNHelperBtn::registerClass() {
    platform::ClassRegistry::shared()
        .add<DMNHelperBtn>(kHelperButtonClassName, "Button")
        .factory([](platform::CreationMode) -> std::shared_ptr<platform::Object> { return loadHelperBtn(); });
}

void SdkUserCentreClasses::registerDMNHelperBtn() {
    DMNHelperBtn::registerClass();
}
