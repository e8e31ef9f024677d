#pragma once
// The stage for the request builders' tests: a throw-away application with its settings and
// PV.plist, the scripted network, a full-screen key window for the toasts, the captured log, and
// what each callback saw.

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Json.h"
#include "platform/net/Session.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/testkit/net/NetworkScript.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/Window.h"
#include "sdk/api/ReplyValue.h"
#include "tests/sdk/core/CodedBodies.h"
#include "tests/sdk/core/TestGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace requesttest {

inline const std::string apiRoot = "http://sdk.test/sdkapi/";
inline const std::string advertisingId = "6D1A2B3C-0000-4000-8000-00000000AD1D";

// How the server answers (or does not).
enum class Answer { Accepted, Refused, Undecodable, Unreachable };

inline const char* nameOf(Answer answer) {
    switch (answer) {
    case Answer::Accepted:
        return "accepted";
    case Answer::Refused:
        return "refused";
    case Answer::Undecodable:
        return "undecodable";
    case Answer::Unreachable:
        return "unreachable";
    }
    return "?";
}

// What the callbacks of one request saw.
struct Seen {
    int successes = 0;
    int failures = 0;
    ReplyText message;
    ReplyText code;

    int calls() const { return successes + failures; }
    void failed(const ReplyText& m, const ReplyText& c = std::nullopt) {
        ++failures;
        message = m;
        code = c;
    }
};

class RequestFixture : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        testgame::writeGameFiles(env_);
        platform::DeviceInfo::overrideAdvertisingIdentifier(advertisingId);
        platform::DeviceInfo::overrideOsVersion("12");
        window_ = std::make_shared<platform::Window>(platform::Rect(0, 0, 375, 667));
        window_->makeKeyAndVisible();
    }

    // The fields of the latest request: a coded body, or form fields for the HTTP client.
    platform::Value lastFields() const {
        auto request = net_.lastRequest();
        if (request.headers().get("Content-Type") == "application/x-www-form-urlencoded")
            return codedbodies::formFields(net_.bodyText(net_.count() - 1));
        return codedbodies::decodeRequest(request.body()).value_or(platform::Value());
    }
    std::string lastUrl() const { return net_.lastRequest().url(); }

    // Answers the latest request of the main transport (coded reply) and runs what is due.
    void answerCoded(Answer answer, const platform::Value& accepted, const platform::Value& refused) {
        answerWith(answer, codedbodies::codedReply(accepted), codedbodies::codedReply(refused), "text/html");
    }
    // The sub-account transport: gzip JSON replies.
    void answerGzip(Answer answer, const platform::Value& accepted, const platform::Value& refused) {
        answerWith(answer, codedbodies::gzipJson(accepted), codedbodies::gzipJson(refused), "text/html");
    }
    // The HTTP client: plain JSON; its "no reply" is an empty accepted body (anything that is not
    // JSON is a failure there).
    void answerJson(Answer answer, const platform::Value& accepted, const platform::Value& refused) {
        auto text = [](const platform::Value& v) {
            auto json = *platform::json::write(v);
            return platform::Bytes(json.begin(), json.end());
        };
        answerWith(answer, text(accepted), text(refused), "application/json");
    }

    bool toastShown(const std::string& text) const { return !ui_.findByText(text).empty(); }

    platform::testkit::TempAppEnvironment env_;
    platform::testkit::NetworkScript net_;
    platform::testkit::LogCapture log_;
    platform::testkit::UiDriver ui_;
    std::shared_ptr<platform::Window> window_;

private:
    void answerWith(Answer answer, const platform::Bytes& accepted, const platform::Bytes& refused,
                    std::string_view type) {
        switch (answer) {
        case Answer::Accepted:
            net_.reply(net_.last(), 200, type, accepted);
            break;
        case Answer::Refused:
            net_.reply(net_.last(), 200, type, refused);
            break;
        case Answer::Undecodable:
            if (type == "application/json")
                net_.reply(net_.last(), 200, type, {});
            else
                net_.replyText(net_.last(), 500, "text/html", "<html><body>Internal error</body></html>");
            break;
        case Answer::Unreachable:
            net_.fail(net_.last(), platform::urlLoading::cannotConnectToHost);
            break;
        }
        // The HTTP client hands its outcome over on the session's own queue first.
        platform::net::Session::shared()->delegateQueue().drain();
        platform::testkit::runDue();
    }
};

} // namespace requesttest
