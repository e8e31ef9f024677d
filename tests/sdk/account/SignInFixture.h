#pragma once
// The stage for the sign-in host and panel: a throw-away application whose main bundle holds the
// real SDK resource bundle, its settings and PV.plist; the game's full-screen key window; the
// scripted network; the account classes and a small floating button of the test's own registered
// under the floating button's name; the facade's sign-out hook counted; and what the two
// callbacks of each opened sign-in screen received.

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Json.h"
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
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/web/ScriptedWebEngine.h"
#include "sdk/account/DMNSubNameVC.h"
#include "sdk/account/PVAlterLoginVC.h"
#include "sdk/account/PVLoginView.h"
#include "sdk/account/SdkAccountClasses.h"
#include "sdk/core/RememberedAccounts.h"
#include "sdk/core/ShareVale.h"
#include "sdk/ui/LoginOutCarrier.h"
#include "tests/sdk/core/CodedBodies.h"
#include "tests/sdk/core/TestGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace signin {

using Text = std::optional<std::string>;

// The floating button as the tests know it: a plain button carrying the sign-out action.
class TestHelperButton : public platform::Button, public LoginOutCarrier {
public:
    static inline int made = 0;
    TestHelperButton() : platform::Button(platform::Rect(0, 200, 50, 50)) { ++made; }
    std::string_view className() const override { return kHelperButtonClassName; }
    const std::function<void()>& loginOutBlock() const override { return block_; }
    void setLoginOutBlock(std::function<void()> block) override { block_ = std::move(block); }

private:
    std::function<void()> block_;
};

// What the callbacks of one sign-in screen received, in order.
struct Results {
    struct Success {
        Text loginTime, userName, sign;
    };
    struct Failure {
        Text message, code;
    };
    std::vector<Success> successes;
    std::vector<Failure> failures;
};

// ---- replies of the SDK server ----
inline platform::Value loginAccepted(const std::string& name = "player01",
                                     const std::string& password = "secret1", const std::string& rz = "0",
                                     const std::string& ic = "0") {
    return platform::Dictionary{
        {"z", "1"},        {"b", name}, {"c", password}, {"d", "account-sign"}, {"e", "1700000000"},
        {"sid", "sid-42"}, {"rz", rz},  {"ic", ic},      {"x", "登录成功"}};
}
inline platform::Value loginRefused(const std::string& message = "密码错误", const std::string& code = "-2") {
    return platform::Dictionary{{"z", code}, {"x", message}};
}
inline platform::Value subAccount(int n) {
    const std::string number = std::to_string(n);
    return platform::Dictionary{{"nickname", "小号" + number},
                                {"username", "player01_sub" + number},
                                {"sign", "xsign" + number},
                                {"login_time", "17000000" + number}};
}
inline platform::Value subAccountList(int count) {
    platform::Array list;
    for (int n = 1; n <= count; ++n)
        list.push_back(subAccount(n));
    return platform::Dictionary{{"code", "1"}, {"data", list}};
}
inline platform::Value notice(const platform::Value& status, const platform::Value& id,
                              const std::optional<platform::Value>& content) {
    platform::Dictionary data{{"status", status}, {"id", id}};
    if (content)
        data["content"] = *content;
    return platform::Dictionary{{"code", "1"}, {"data", data}};
}

class SignInFixture : public platform::testkit::ClockTest {
protected:
    static constexpr const char* kSignIn = "login/dologin";
    static constexpr const char* kNotice = "Sdkmsg/indexios";
    static constexpr const char* kSubAccounts = "login/iosxiaohao";

    void SetUp() override {
        ClockTest::SetUp();
        env_ = std::make_unique<platform::testkit::TempAppEnvironment>();
        testgame::copySdkBundle(*env_);
        testgame::writeGameFiles(*env_);
        platform::DeviceInfo::overrideOsVersion("12");
        platform::ScriptedWebEngine::install();
        SdkAccountClasses::registerClasses();
        platform::ClassRegistry::shared().add<TestHelperButton>(LoginOutCarrier::kHelperButtonClassName,
                                                                "Button");
        TestHelperButton::made = 0;
        PVAlterLoginVC::setLoginOutHandler([this] { ++sdkLoginOuts_; });

        game_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        game_->setBackgroundColor(platform::Color::rgba(0.16, 0.42, 0.30, 1)); // the game behind the panel
        platform::ViewController::setRootViewController(*game_, std::make_shared<platform::ViewController>());
        game_->makeKeyAndVisible();
        ui_.settle();
    }
    void TearDown() override {
        PVAlterLoginVC::setLoginOutHandler({});
        releaseScreens();
        game_.reset();
        env_.reset();
        ClockTest::TearDown();
    }

    // A screen that is still open keeps itself through its window, and the screen that made the
    // floating button is kept by it for the rest of the run: let them go, so the test ends clean.
    void releaseScreens() {
        // Animations under way (the window's fade holds the screen until it ends) end now.
        // Their completions may take views out of the tree: collect first.
        std::vector<std::shared_ptr<platform::View>> views;
        for (const auto& window : platform::Application::shared()->windows())
            for (const auto& view : ui_.findAll([](const platform::View&) { return true; }, window))
                views.push_back(view);
        for (const auto& view : views)
            view->layer()->removeAllAnimations();
        for (const auto& window : platform::Application::shared()->windows()) {
            auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(
                platform::ViewController::rootViewController(*window));
            if (auto screen = navigation
                                  ? std::dynamic_pointer_cast<PVAlterLoginVC>(navigation->topViewController())
                                  : nullptr)
                screen->setKeyWindow(nullptr);
        }
        if (game_)
            for (const auto& view : game_->subviews())
                if (auto button = std::dynamic_pointer_cast<TestHelperButton>(view))
                    button->setLoginOutBlock({});
    }

    // ---- opening ----
    // Opens a sign-in screen as the facade does; its callbacks write into `results`.
    void open(Results& results) {
        PVAlterLoginVC::loadAlterLoginVCResultSuccess(
            [&results](const Text& time, const Text& name, const Text& sign) {
                results.successes.push_back({time, name, sign});
            },
            [&results](const Text& message, const Text& code) {
                results.failures.push_back({message, code});
            });
        ui_.settle();
    }
    // Opens one and lets the dimming and the panel's entry end.
    void openAndSettle(Results& results) {
        open(results);
        ui_.advance(0.6);
    }
    std::shared_ptr<platform::Window> loginWindow() const {
        for (const auto& window : ui_.windows())
            if (window->windowLevel() == platform::Window::kLevelAlert && window->isVisible())
                return window;
        return nullptr;
    }
    std::shared_ptr<PVAlterLoginVC> host() const {
        auto window = loginWindow();
        auto navigation = window ? std::dynamic_pointer_cast<platform::NavigationController>(
                                       platform::ViewController::rootViewController(*window))
                                 : nullptr;
        return navigation ? std::dynamic_pointer_cast<PVAlterLoginVC>(navigation->topViewController())
                          : nullptr;
    }
    std::shared_ptr<PVLoginView> panel() const {
        auto screen = host();
        return screen ? screen->loginView() : nullptr;
    }
    // The rest of an accepted sign-in, from the sign-in reply to the closed panel: no notice to
    // show, the chooser with two sub-accounts, the first picked.
    void acceptSignIn() {
        ASSERT_TRUE(answerCoded(kSignIn, loginAccepted()));
        ui_.advance(1.5);
        ASSERT_TRUE(answerJson(kNotice, notice("1", "1", platform::Value())));
        platform::testkit::ControllerDriver::waitForTransitions();
        ASSERT_TRUE(answerGzip(kSubAccounts, subAccountList(2)));
        ui_.settle();
        auto screen = host();
        ASSERT_TRUE(screen);
        auto chooser = std::dynamic_pointer_cast<DMNSubNameVC>(screen->presentedViewController());
        ASSERT_TRUE(chooser);
        ASSERT_TRUE(platform::testkit::ControllerDriver::selectRow(*chooser->tableView(), 0));
        ui_.advance(0.6); // the panel's way down, then the report
    }

    // ---- the user ----
    void tapButton(const std::shared_ptr<platform::View>& button) { ui_.tap(button); }
    std::shared_ptr<platform::Button> buttonTitled(const std::string& title) const {
        for (const auto& view : ui_.findByText(title))
            if (auto button = std::dynamic_pointer_cast<platform::Button>(view); button && visible(*button))
                return button;
        return nullptr;
    }
    // Taps the shown button with that title; fails the test when there is none.
    void tapTitled(const std::string& title) {
        auto button = buttonTitled(title);
        ASSERT_TRUE(button) << "no shown button titled " << title;
        ui_.tap(button);
    }
    void signInWith(const std::string& name, const std::string& password) {
        auto p = panel();
        ui_.type(p->loginName(), name);
        ui_.type(p->loginPwd(), password);
        tapTitled("登录");
    }

    // ---- the SDK server ----
    bool answerCoded(const std::string& path, const platform::Value& reply) {
        auto id = net_.pending(path);
        if (!id)
            return false;
        net_.reply(*id, 200, "text/html", codedbodies::codedReply(reply));
        platform::testkit::runDue();
        return true;
    }
    bool answerGzip(const std::string& path, const platform::Value& reply) {
        auto id = net_.pending(path);
        if (!id)
            return false;
        net_.reply(*id, 200, "text/html", codedbodies::gzipJson(reply));
        platform::testkit::runDue();
        return true;
    }
    // The HTTP client's requests (the notice): a JSON reply, handed over on the session's queue.
    bool answerJson(const std::string& path, const platform::Value& reply) {
        auto id = net_.pending(path);
        if (!id)
            return false;
        net_.replyJson(*id, reply);
        settleSession();
        return true;
    }
    bool answerUndecodable(const std::string& path) {
        auto id = net_.pending(path);
        if (!id)
            return false;
        net_.replyText(*id, 500, "text/html", "<html><body>Internal error</body></html>");
        settleSession();
        return true;
    }
    bool failTransport(const std::string& path) {
        auto id = net_.pending(path);
        if (!id)
            return false;
        net_.fail(*id, platform::urlLoading::cannotConnectToHost);
        settleSession();
        return true;
    }
    static void settleSession() {
        platform::net::Session::shared()->delegateQueue().drain();
        platform::testkit::runDue();
    }
    std::size_t sentTo(const std::string& path) const { return net_.countEndingWith(path); }
    platform::Value lastFields() const {
        return codedbodies::decodeRequest(net_.lastRequest().body()).value_or(platform::Value());
    }

    // ---- looking ----
    // Shown, and not inside a closed (zero-height) section.
    static bool visible(const platform::View& view) {
        if (!platform::testkit::UiDriver::isShown(view))
            return false;
        for (auto v = std::static_pointer_cast<const platform::View>(view.shared_from_this()); v;
             v = v->superview())
            if (v->bounds().height() <= 0 || v->bounds().width() <= 0)
                return false;
        return true;
    }
    bool shows(const std::string& text) const {
        for (const auto& view : ui_.findByText(text))
            if (visible(*view))
                return true;
        return false;
    }
    // Toasts fade in the model at once (alpha 0 with a record), so they are found, not "shown".
    bool toasted(const std::string& text) const { return !ui_.findByText(text).empty(); }
    // Lets every toast that is up go.
    void clearToasts() { ui_.advance(2.5); }
    double constant(const std::shared_ptr<platform::LayoutConstraint>& c) const {
        return c ? c->constant() : -1;
    }

    std::unique_ptr<platform::testkit::TempAppEnvironment> env_;
    platform::testkit::NetworkScript net_;
    platform::testkit::LogCapture log_;
    platform::testkit::UiDriver ui_;
    std::shared_ptr<platform::Window> game_;
    int sdkLoginOuts_ = 0;
};

} // namespace signin
