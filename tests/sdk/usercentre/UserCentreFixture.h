#pragma once
// The stage for the user centre: a throw-away application whose main bundle holds the
// repository's SDK resource bundle, its settings and PV.plist; a signed-in player; a fixed wall
// clock (for the signed query); the scripted network and web engine; the game window (375 x 667,
// a plain root screen) and the floating button made the way the sign-in host makes it, through
// the class registry. The player touches the button, the menu and the page through the UI driver.

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/SystemClock.h"
#include "platform/net/Session.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/testkit/net/NetworkScript.h"
#include "platform/testkit/render/Gallery.h"
#include "platform/testkit/ui/ControllerDriver.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "platform/web/ScriptedWebEngine.h"
#include "sdk/core/ShareVale.h"
#include "sdk/ui/PVBaseNav.h"
#include "sdk/usercentre/DMNHelperBtn.h"
#include "sdk/usercentre/PVHelperVC.h"
#include "sdk/usercentre/PVUserHtmlVC.h"
#include "sdk/usercentre/SdkUserCentreClasses.h"
#include "tests/sdk/core/CodedBodies.h"
#include "tests/sdk/core/TestGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace usercentre {

inline const char* const kSignKey = "k9Sign#07";
inline constexpr double kNow = 1700000000.4; // the query carries 1700000000
inline const char* const kPayWays = "Paysec/getPayWayios";

class UserCentreFixture : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        env_ = std::make_unique<platform::testkit::TempAppEnvironment>();
        testgame::copySdkBundle(*env_);
        testgame::writeGameFiles(*env_, {{"UserCentreSignKey", kSignKey}});
        platform::DeviceInfo::overrideOsVersion("12");
        platform::SystemClock::setSource([] { return kNow; });
        auto store = ShareVale::sharedInstance();
        store->setUserName("player01");
        store->setSid("sid-42");

        net_ = std::make_unique<platform::testkit::NetworkScript>();
        log_ = std::make_unique<platform::testkit::LogCapture>();
        platform::ScriptedWebEngine::install();
        SdkUserCentreClasses::registerClasses();

        ui_.setScreenSize({375, 667});
        game_ = std::make_shared<platform::Window>(platform::Screen::main().bounds());
        platform::ViewController::setRootViewController(*game_, gameRoot_);
        gameRoot_->view()->setBackgroundColor(platform::Color::rgba(0.16, 0.42, 0.30, 1)); // the game
        game_->makeKeyAndVisible();
        ui_.settle();
        button_ = makeButton();
    }
    void TearDown() override {
        ui_.advance(1); // animations in flight hold their views until they end
        button_.reset();
        game_.reset();
        gameRoot_.reset();
        ClockTest::TearDown();
        platform::SystemClock::setSource({});
        log_.reset();
        net_.reset();
        env_.reset();
    }

    // A new floating button in the game window, made as the sign-in host makes it.
    std::shared_ptr<DMNHelperBtn> makeButton() {
        auto made = platform::ClassRegistry::shared().create(LoginOutCarrier::kHelperButtonClassName,
                                                             platform::CreationMode::FromCode);
        auto button = std::dynamic_pointer_cast<DMNHelperBtn>(made);
        EXPECT_TRUE(button) << "the registry makes the user centre's button";
        if (button)
            game_->addSubview(button);
        return button;
    }
    // Takes the button away and makes a new one (at the current screen size).
    void replaceButton() {
        button_->removeFromSuperview();
        button_ = makeButton();
    }

    // ---- the player ----
    // A tap on the part of the button that shows: its centre may lie on the screen's edge.
    void tapButton() {
        const platform::Point at = visiblePointOf(*button_);
        auto touch = ui_.touchDown(at);
        ui_.touchUp(touch, at);
    }
    static platform::Point visiblePointOf(const platform::View& view) {
        const platform::Rect screen = platform::Screen::main().bounds();
        const platform::Rect frame = view.frame();
        const double x =
            std::clamp(frame.midX(), frame.minX() + 2, std::min(frame.maxX(), screen.width()) - 2);
        const double y =
            std::clamp(frame.midY(), frame.minY() + 2, std::min(frame.maxY(), screen.height()) - 2);
        return {std::max(x, 2.0), std::max(y, 2.0)};
    }
    // Puts a finger on the button, moves it a little (the first movement never counts), drags it
    // to `to` and lifts it there.
    void dragButtonTo(platform::Point to) {
        const platform::Point from = visiblePointOf(*button_);
        auto touch = ui_.touchDown(from);
        ui_.touchMove(touch, {from.x - 1, from.y});
        ui_.touchMove(touch, to);
        ui_.touchUp(touch, to);
    }
    // Two taps: out, then the menu.
    void openMenu() {
        if (button_->status() != DMNHelperBtn::Out)
            tapButton();
        tapButton();
        ui_.advance(platform::ViewController::kTransitionDuration);
    }
    std::shared_ptr<PVHelperVC> menu() const {
        return std::dynamic_pointer_cast<PVHelperVC>(gameRoot_->presentedViewController());
    }
    std::shared_ptr<PVBaseNav> pageNav() const {
        return std::dynamic_pointer_cast<PVBaseNav>(gameRoot_->presentedViewController());
    }
    std::shared_ptr<PVUserHtmlVC> page() const {
        const auto nav = pageNav();
        if (!nav || nav->viewControllers().empty())
            return nullptr;
        return std::dynamic_pointer_cast<PVUserHtmlVC>(nav->viewControllers().front());
    }
    // The shown item of the menu with that tag.
    std::shared_ptr<platform::View> item(int tag) const {
        const auto screen = menu();
        if (!screen)
            return nullptr;
        for (const auto& view :
             ui_.findAll([tag](const platform::View& v) { return v.tag() == tag; }, screen->view()))
            if (platform::testkit::UiDriver::isShown(*view))
                return view;
        return nullptr;
    }
    void tapItem(int tag) {
        const auto view = item(tag);
        ASSERT_TRUE(view) << "no shown item " << tag;
        ui_.tap(view);
        ui_.advance(platform::ViewController::kTransitionDuration);
    }

    // ---- the SDK server ----
    void answerPayWays(const platform::Value& reply) {
        const auto id = net_->pending(kPayWays);
        ASSERT_TRUE(id) << "no balance request";
        net_->reply(*id, 200, "text/html", codedbodies::codedReply(reply));
        settle();
    }
    void answerPayWaysUndecodable() {
        const auto id = net_->pending(kPayWays);
        ASSERT_TRUE(id) << "no balance request";
        net_->replyText(*id, 200, "text/html", "<html>busy</html>");
        settle();
    }
    void failPayWays() {
        const auto id = net_->pending(kPayWays);
        ASSERT_TRUE(id) << "no balance request";
        net_->fail(*id, platform::urlLoading::cannotConnectToHost);
        settle();
    }
    platform::Value payWaysFields() const {
        for (std::size_t i = net_->count(); i-- > 0;)
            if (net_->request(i).url().ends_with(kPayWays))
                return codedbodies::decodeRequest(net_->request(i).body()).value_or(platform::Value());
        return {};
    }
    void settle() {
        platform::net::Session::shared()->delegateQueue().drain();
        platform::testkit::runDue();
        ui_.settle();
    }

    // ---- looking ----
    bool buttonShown() const { return !button_->isHidden(); }
    static std::string textOf(const std::shared_ptr<platform::Label>& label) {
        return label ? label->text() : "<no label>";
    }
    static const std::vector<std::string>& opened() { return platform::Application::shared()->openedURLs(); }
    void capture(const std::string& name) {
        ui_.advance(1.0);
        platform::testkit::Gallery::capture("usercentre-" + name);
    }

    std::unique_ptr<platform::testkit::TempAppEnvironment> env_;
    std::unique_ptr<platform::testkit::NetworkScript> net_;
    std::unique_ptr<platform::testkit::LogCapture> log_;
    platform::testkit::UiDriver ui_;
    std::shared_ptr<platform::ViewController> gameRoot_ = std::make_shared<platform::ViewController>();
    std::shared_ptr<platform::Window> game_;
    std::shared_ptr<DMNHelperBtn> button_;
};

} // namespace usercentre
