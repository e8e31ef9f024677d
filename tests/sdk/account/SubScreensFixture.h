#pragma once
// The stage for the sign-in chain's sub-screens (real-name form, sub-account chooser, notice page,
// agreement and forgotten-password pages): a throw-away application whose main bundle holds the
// real SDK resource bundle, its settings and PV.plist, a signed-in user, the scripted network and
// web engine, a full-screen key window with a host screen, the account classes registered, and
// helpers that answer the SDK server's requests the way it would.

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Json.h"
#include "platform/net/Session.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/testkit/net/NetworkScript.h"
#include "platform/testkit/render/Gallery.h"
#include "platform/testkit/ui/ControllerDriver.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/ScriptedWebEngine.h"
#include "sdk/account/SdkAccountClasses.h"
#include "sdk/core/ShareVale.h"
#include "tests/sdk/core/CodedBodies.h"
#include "tests/sdk/core/TestGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace subscreens {

inline const std::string kUserName = "zhangsan";
inline const std::string kApiRoot = "http://sdk.test/sdkapi/";

// A sub-account as the server lists it.
inline platform::Value subAccount(int n) {
    const std::string number = std::to_string(n);
    return platform::Dictionary{{"nickname", "小号" + number},
                                {"username", kUserName + "_778_" + number},
                                {"sign", "s" + number + "sign"},
                                {"login_time", "17000000" + number}};
}
inline platform::Value subAccounts(int count) {
    platform::Array list;
    for (int n = 1; n <= count; ++n)
        list.push_back(subAccount(n));
    return list;
}

class SubScreensFixture : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        env_ = std::make_unique<platform::testkit::TempAppEnvironment>();
        testgame::copySdkBundle(*env_);
        testgame::writeGameFiles(*env_);
        platform::DeviceInfo::overrideOsVersion("12");
        ShareVale::sharedInstance()->setUserName(kUserName);
        platform::ScriptedWebEngine::install();
        SdkAccountClasses::registerClasses();

        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        host_ = std::make_shared<platform::ViewController>();
        platform::ViewController::setRootViewController(*window_, host_);
        window_->makeKeyAndVisible();
        ui_.settle();
    }
    void TearDown() override {
        // Fades and toasts end (their completions hold the views they animate).
        ui_.advance(3);
        window_.reset();
        host_.reset();
        env_.reset();
        ClockTest::TearDown();
    }

    // ---- answering the SDK server ----
    // The latest request's fields (a coded body).
    platform::Value lastFields() const {
        return codedbodies::decodeRequest(net_.lastRequest().body()).value_or(platform::Value());
    }
    std::string lastUrl() const { return net_.lastRequest().url(); }
    // The requests sent so far whose URL ends with the path.
    std::size_t sentTo(const std::string& path) const { return net_.countEndingWith(path); }
    // Answers the earliest pending request to the path; false when there is none.
    bool answerCoded(const std::string& path, const platform::Value& reply) {
        return answer(path, codedbodies::codedReply(reply));
    }
    bool answerGzip(const std::string& path, const platform::Value& reply) {
        return answer(path, codedbodies::gzipJson(reply));
    }
    // A reply that decodes to nothing (the server's error page).
    bool answerUndecodable(const std::string& path) {
        auto id = net_.pending(path);
        if (!id)
            return false;
        net_.replyText(*id, 500, "text/html", "<html><body>Internal error</body></html>");
        platform::testkit::runDue();
        return true;
    }
    bool failTransport(const std::string& path) {
        auto id = net_.pending(path);
        if (!id)
            return false;
        net_.fail(*id, platform::urlLoading::cannotConnectToHost);
        platform::testkit::runDue();
        return true;
    }

    // ---- looking ----
    // Views showing the text, toasts included (a toast's alpha is already at the end of its fade
    // in the model, so it does not count as shown there).
    std::size_t shownCount(const std::string& text) const { return ui_.findByText(text).size(); }
    bool toastShown(const std::string& text) const { return shownCount(text) > 0; }
    template <class T> std::shared_ptr<T> find(const std::string& className) const {
        const auto all = ui_.findByClassName(className);
        return all.empty() ? nullptr : std::dynamic_pointer_cast<T>(all.front());
    }

    std::unique_ptr<platform::testkit::TempAppEnvironment> env_;
    platform::testkit::NetworkScript net_;
    platform::testkit::LogCapture log_;
    platform::testkit::UiDriver ui_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<platform::ViewController> host_;

private:
    bool answer(const std::string& path, const platform::Bytes& body) {
        auto id = net_.pending(path);
        if (!id)
            return false;
        net_.reply(*id, 200, "text/html", body);
        platform::testkit::runDue();
        return true;
    }
};

} // namespace subscreens
