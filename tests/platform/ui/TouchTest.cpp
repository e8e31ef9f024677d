#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapRecognizer.h"
#include "platform/ui/Touch.h"

using namespace platform;

namespace {

// Records what reaches it; optionally keeps touches from going further (no call to the base).
class Recorder : public View {
public:
    Recorder(const Rect& frame, std::vector<std::string>& log, std::string name, bool stops = false)
        : View(frame), log_(log), name_(std::move(name)), stops_(stops) {}
    void touchesBegan(const TouchSet& touches, const Event* event) override {
        log_.push_back(name_ + " began");
        if (!stops_)
            View::touchesBegan(touches, event);
    }
    void touchesEnded(const TouchSet& touches, const Event* event) override {
        log_.push_back(name_ + " ended");
        if (!stops_)
            View::touchesEnded(touches, event);
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool stops_;
};

class Handler : public Object {
public:
    void tapped(Control* sender) { senders.push_back(sender); }
    void recognised(GestureRecognizer* r) { recognisers.push_back(r); }
    std::vector<Control*> senders;
    std::vector<GestureRecognizer*> recognisers;
};

// The floating button's kind of override: moves without calling the base.
class DraggableButton : public Button {
public:
    void touchesMoved(const TouchSet& touches, const Event*) override {
        setCenter(touches.front()->locationInView(superview().get()));
    }
};

} // namespace

TEST_F(UiFixture, HitTestingNeedsThePointInsideEveryAncestor) {
    // A section collapsed to height 0 keeps its buttons' frames, but they cannot be reached.
    auto panel = std::make_shared<View>(Rect{0, 100, 375, 300});
    auto open = std::make_shared<View>(Rect{0, 0, 375, 50});
    auto closed = std::make_shared<View>(Rect{0, 50, 375, 0});
    auto reachable = std::make_shared<Button>(Rect{10, 5, 100, 40});
    auto unreachable = std::make_shared<Button>(Rect{10, 5, 100, 40});
    game->addSubview(panel);
    panel->addSubview(open);
    panel->addSubview(closed);
    open->addSubview(reachable);
    closed->addSubview(unreachable);
    EXPECT_EQ(ui.tap(reachable), reachable);
    EXPECT_EQ(ui.tap(unreachable), panel);

    struct Case {
        const char* what;
        std::function<void(View&)> change;
    };
    const Case skipped[] = {{"hidden", [](View& v) { v.setHidden(true); }},
                            {"transparent", [](View& v) { v.setAlpha(0.005); }},
                            {"no interaction", [](View& v) { v.setUserInteractionEnabled(false); }}};
    for (const Case& c : skipped) {
        auto cover = std::make_shared<Button>(Rect{0, 0, 375, 50});
        open->addSubview(cover);
        EXPECT_EQ(ui.tap(reachable), cover) << c.what;
        c.change(*cover);
        EXPECT_EQ(ui.tap(reachable), reachable) << c.what;
        cover->removeFromSuperview();
    }
    // Labels take no touches by default: the button under one still gets the tap.
    auto label = std::make_shared<Label>(Rect{10, 5, 100, 40});
    open->addSubview(label);
    EXPECT_EQ(ui.tap(reachable), reachable);

    // A window in front catches taps even where it shows nothing.
    auto signIn = std::make_shared<Window>(Screen::main().bounds());
    signIn->setWindowLevel(Window::kLevelAlert);
    signIn->setHidden(false);
    EXPECT_EQ(ui.tap(reachable), signIn);
}

TEST_F(UiFixture, TouchesTravelUpTheChainUntilAnOverrideStopsThem) {
    std::vector<std::string> log;
    auto host = std::make_shared<Recorder>(Screen::main().bounds(), log, "host");
    auto panel = std::make_shared<Recorder>(Rect{0, 100, 300, 300}, log, "panel", /*stops=*/true);
    auto inner = std::make_shared<Recorder>(Rect{0, 0, 100, 100}, log, "inner");
    game->addSubview(host);
    host->addSubview(panel);
    panel->addSubview(inner);

    ui.tapAt({50, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"inner began", "panel began", "inner ended", "panel ended"}));
    log.clear();
    ui.tapAt({350, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"host began", "host ended"}));

    // A controller set as a root view's owner is next after the view.
    std::vector<std::string> controllerLog;
    auto controller = std::make_shared<Recorder>(Rect{}, controllerLog, "controller", true);
    inner->setOwningController(controller);
    log.clear();
    ui.tapAt({50, 150});
    EXPECT_EQ(controllerLog, (std::vector<std::string>{"controller began", "controller ended"}));
    EXPECT_EQ(log, (std::vector<std::string>{"inner began", "inner ended"}));
}

TEST_F(UiFixture, TargetActionIsDeduplicatedAndTouchUpInsideIsJudgedAtTheEnd) {
    auto handler = std::make_shared<Handler>();
    auto button = std::make_shared<DraggableButton>();
    button->setFrame({100, 100, 60, 60});
    game->addSubview(button);
    // The host applies the same style twice: the handlers are registered twice.
    for (int i = 0; i < 2; ++i)
        button->addTarget(makeAction(handler, "tapped:", &Handler::tapped), ControlEventTouchUpInside);
    ui.tap(button);
    ASSERT_EQ(handler->senders.size(), 1u);
    EXPECT_EQ(handler->senders[0], button.get());

    // The margin is measured from the bounds at the end point; moving (the override) changes nothing.
    struct Case {
        double endX;
        bool counts;
    };
    const Case ends[] = {{130, true}, {160 + 69, true}, {160 + 70, true}, {160 + 71, false}};
    for (const Case& c : ends) {
        button->setFrame({100, 100, 60, 60});
        handler->senders.clear();
        auto touch = ui.touchDown({130, 130});
        EXPECT_TRUE(button->isHighlighted());
        auto stillDown = ui.touchDown({0, 0}); // a second finger elsewhere changes nothing
        ui.touchUp(stillDown, {0, 0});
        ui.touchUp(touch, {c.endX, 130});
        EXPECT_EQ(handler->senders.size(), c.counts ? 1u : 0u) << c.endX;
        EXPECT_FALSE(button->isHighlighted());
    }

    // Disabled and hidden controls ignore taps.
    handler->senders.clear();
    button->setFrame({100, 100, 60, 60});
    button->setEnabled(false);
    ui.tap(button);
    button->setEnabled(true);
    button->setHidden(true);
    ui.tap(button);
    EXPECT_TRUE(handler->senders.empty());
}

TEST_F(UiFixture, TapRecogniserToleratesTenPointsAndMovesBetweenViews) {
    auto handler = std::make_shared<Handler>();
    auto popup = std::make_shared<View>(Rect{10, 100, 355, 300});
    auto body = std::make_shared<View>(Rect{0, 45, 355, 200});
    auto ok = std::make_shared<Button>(Rect{0, 250, 355, 44});
    game->addSubview(popup);
    popup->addSubview(body);
    popup->addSubview(ok);
    auto tap = std::make_shared<TapRecognizer>(makeAction(handler, "recognised:", &Handler::recognised));
    body->addGestureRecognizer(tap);

    ui.drag({100, 200}, {108, 206}); // 10 points away: still a tap
    EXPECT_EQ(handler->recognisers.size(), 1u);
    EXPECT_EQ(tap->locationInView(body.get()), (Point{98, 61}));
    ui.drag({100, 200}, {111, 200}); // 11 points: no tap
    EXPECT_EQ(handler->recognisers.size(), 1u);

    ui.tapAt({100, 120}); // on the pop-up, outside the body
    EXPECT_EQ(handler->recognisers.size(), 1u);
    popup->addGestureRecognizer(tap); // moves it
    EXPECT_TRUE(body->gestureRecognizers().empty());
    EXPECT_EQ(tap->view(), popup);
    ui.tapAt({100, 120});
    EXPECT_EQ(handler->recognisers.size(), 2u);

    // A button inside keeps its own taps.
    ok->addTarget(makeAction(handler, "tapped:", &Handler::tapped), ControlEventTouchUpInside);
    ui.tap(ok);
    EXPECT_EQ(handler->senders.size(), 1u);
    EXPECT_EQ(handler->recognisers.size(), 2u);
}
