#pragma once
// The account and payment behaviour of the stand-in SDK server, called the way the server calls
// it, on a fresh database in a temporary folder, with the server's log and clock in the test's
// hands.

#include "platform/testkit/TempFolder.h"
#include "servers/SdkServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace servicestest {

class SdkServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        options_.databasePath = folder_.path() + "/sdk.sqlite";
        options_.passwordIterations = 1000; // the hash's shape, not its cost, is under test
        options_.log = [this](std::string_view line) { logLines_.emplace_back(line); };
        options_.clock = [this] { return now_; };
        options_.walletOrderSignKey = walletKey;
        options_.userCentreSignKey = userCentreKey;
        start();
    }
    void TearDown() override { services_.reset(); }

    // (Re)opens the services on the database file, as a new run of the server would.
    void start() {
        services_.reset();
        std::string error;
        services_ = servers::SdkServices::install(server_, options_, &error);
        ASSERT_TRUE(services_) << error;
    }

    static servers::SdkServerRequest request(std::string path, platform::Dictionary fields) {
        servers::SdkServerRequest r;
        r.path = std::move(path);
        r.fields = std::move(fields);
        return r;
    }
    static const platform::Value& valueOf(const servers::SdkReply& reply) { return reply.value(); }
    static std::string textOf(const servers::SdkReply& reply, std::string_view key) {
        const platform::Value* v = reply.value().find(key);
        return v ? platform::textForm(*v) : "(missing)";
    }

    // Signs up by name and signs in; answers the sign-in reply.
    servers::SdkReply signUpAndIn(const std::string& name, const std::string& password) {
        auto& accounts = services_->accounts();
        EXPECT_EQ(
            textOf(accounts.registerByName(request("login/register", {{"z", name}, {"b", password}})), "z"),
            "1");
        return accounts.signIn(request("login/dologin", {{"z", name}, {"b", password}}));
    }

    static constexpr const char* walletKey = "test-wallet-key";
    static constexpr const char* userCentreKey = "ucKey0042";

    platform::testkit::TempFolder folder_{"sdk-services"};
    servers::SdkServicesOptions options_;
    servers::SdkServer server_; // never started: the handlers are called directly
    std::unique_ptr<servers::SdkServices> services_;
    std::vector<std::string> logLines_;
    std::int64_t now_ = 1'700'000'000;
};

} // namespace servicestest
