/*
 * Supplies views, controllers and a cell whose members are filled by name when a scene file is
 * loaded, plus the function that ties those names to the members. The classes do little beyond
 * recording what happened: flags hold whether outlets were set when a hook ran, and counters or
 * strings hold which actions and segues arrived. Tests read these afterwards, so registration must
 * come before a scene is instantiated.
 */
#pragma once
// The classes the fixture scene files name, registered as a program would register its own.

#include "platform/kit/CountDownButton.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/LayoutConstraint.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <filesystem>
#include <memory>
#include <string>

// Built from the path this header was compiled under, so the fixtures are read from the source
// tree. If the compiler was given a relative path, the working directory matters.
inline std::string fixturesPath() {
    return (std::filesystem::path(__FILE__).parent_path() / "fixtures").string();
}

class TestPanel : public platform::View {
public:
    std::string_view className() const override { return "TestPanel"; }
    std::shared_ptr<platform::Button> loginBtn;
    // Weak, unlike the outlets around it, so the view tree must keep the button alive and readers
    // have to lock it first.
    std::weak_ptr<platform::Button> registerBtn;
    std::shared_ptr<platform::TextField> registerName;
    std::shared_ptr<platform::CountDownButton> sendCodeBtn;
    std::shared_ptr<platform::LayoutConstraint> loginViewH;
    std::shared_ptr<platform::LayoutConstraint> registerH;
    bool outletsSetAtAwake = false;
    int logins = 0;
    // Kept only for comparing identity; it does not keep the button alive.
    platform::Button* lastSender = nullptr;

    // Not an override here, so it runs only because the registration passes it to `.awake`. The
    // cell below overrides a base method instead.
    void awakeFromNib() {
        outletsSetAtAwake = loginBtn && registerBtn.lock() && loginViewH && registerH && sendCodeBtn;
    }
    void login(platform::Button* sender) {
        ++logins;
        lastSender = sender;
    }
};

class TestHost : public platform::ViewController, public platform::TextFieldDelegate {
public:
    std::string_view className() const override { return "TestHost"; }
    std::shared_ptr<TestPanel> loginView;
    bool outletSetAtViewDidLoad = false;
    int registrations = 0;
    std::string segue;

    void viewDidLoad() override { outletSetAtViewDidLoad = loginView != nullptr; }
    // Takes no sender and is registered without a colon, while `login:` has one and receives the
    // button.
    void regist() { ++registrations; }
    void prepareForSegue(const std::string& identifier, platform::ViewController&,
                         platform::Object*) override {
        segue = identifier;
    }
};

class TestPage : public platform::ViewController {
public:
    std::string_view className() const override { return "TestPage"; }
};

// A game screen: the program's own controller takes the name "ViewController".
class TestGameScreen : public platform::ViewController {
public:
    std::string_view className() const override { return "ViewController"; }
    std::shared_ptr<platform::Label> titleLabel;
};

class TestCell : public platform::TableViewCell {
public:
    std::string_view className() const override { return "TestCell"; }
    std::shared_ptr<platform::Label> nickNameL;
    bool awoke = false;
    void awakeFromNib() override { awoke = nickNameL != nullptr; }
};

// The second argument of add is the registered name of the parent class, which isKindOf relies on.
// This runs before each test on a shared registry, so add may meet names it already holds.
inline void registerSceneTestClasses() {
    auto& registry = platform::ClassRegistry::shared();
    registry.add<TestPanel>("TestPanel", "View")
        .outlet("loginBtn", &TestPanel::loginBtn)
        .outlet("registerBtn", &TestPanel::registerBtn)
        .outlet("registerName", &TestPanel::registerName)
        .outlet("sendCodeBtn", &TestPanel::sendCodeBtn)
        .outlet("loginViewH", &TestPanel::loginViewH)
        .outlet("registerH", &TestPanel::registerH)
        .action("login:", &TestPanel::login)
        .awake(&TestPanel::awakeFromNib);
    registry.add<TestHost>("TestHost", "PlatformViewController")
        .outlet("loginView", &TestHost::loginView)
        .action("regist", &TestHost::regist);
    registry.add<TestPage>("TestPage", "PlatformViewController");
    // The name differs from the C++ type on purpose of lookup: a file that says "ViewController"
    // gets this class, and the platform's controller is reached as "PlatformViewController".
    registry.add<TestGameScreen>("ViewController", "PlatformViewController")
        .outlet("titleLabel", &TestGameScreen::titleLabel);
    registry.add<TestCell>("TestCell", "TableViewCell").outlet("nickNameL", &TestCell::nickNameL);
}
