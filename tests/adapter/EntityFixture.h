#pragma once
// The stage for the channel adapter: a throw-away application with the repository's SDK
// resource bundle, PV.plist, TBJHPLIST, an information list with a bundle identifier and the
// settings of both servers; the scripted network, wallet and web engine; the SDK's account and
// payment classes with a stand-in floating button under its class name; the game's key window
// with a root screen; and a delegate that records what the adapter tells it (with whether each
// call came on the main thread). The SDK's sign-in is driven through its panel and scripted
// replies, the aggregation server's replies are scripted JSON.

#include "adapter/DUVCoreEntity.h"

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/Text.h"
#include "platform/kit/ErrorToast.h"
#include "platform/net/Session.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/testkit/Clock.h"
#include "platform/testkit/LogCapture.h"
#include "platform/testkit/TempAppEnvironment.h"
#include "platform/testkit/net/NetworkScript.h"
#include "platform/testkit/ui/ControllerDriver.h"
#include "platform/testkit/ui/UiDriver.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/wallet/ScriptedWalletService.h"
#include "platform/web/ScriptedWebEngine.h"
#include "sdk/account/DMNSubNameVC.h"
#include "sdk/account/PVAlterLoginVC.h"
#include "sdk/account/PVLoginView.h"
#include "sdk/account/SdkAccountClasses.h"
#include "sdk/payment/SdkPaymentClasses.h"
#include "sdk/ui/LoginOutCarrier.h"
#include "tests/sdk/core/CodedBodies.h"
#include "tests/stage/ChannelApp.h"
#include "tests/stage/HelperButtonStandIn.h"
#include "tests/stage/SentRequests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace entitytest {

using platform::Dictionary;
using platform::Value;
using stage::formFields;
using stage::HelperButtonStandIn;

inline constexpr const char* kSignKey = "0123456789abcdef0123456789abcdef";
inline constexpr const char* kPackage = "com.example.game778";

// What the adapter told its delegate, in order.
struct Told {
    std::string method;
    std::optional<Value> value;
    bool onMain = false;
};

// A host that implements every method but the may-enter answer, as the game screen does.
class RecordingHost : public DUVCoreEntityDelegate {
public:
    void tbjh_LightGetChannelLoginCallBack(const std::optional<Value>& data) override {
        record("tbjh_LightGetChannelLoginCallBack", data);
    }
    void getUpdateRoleCallBack(const std::optional<Value>& reply) override {
        record("getUpdateRoleCallBack", reply);
    }
    void getPaySuccessCallBack(const Dictionary& result) override {
        record("getPaySuccessCallBack", Value(result));
    }
    void getPayFailCallBack(const Dictionary& result) override {
        record("getPayFailCallBack", Value(result));
    }
    void logOutCallBack(const std::string& result) override { record("logOutCallBack", Value(result)); }

    std::vector<Told> told;
    std::vector<std::string> methods() const {
        std::vector<std::string> names;
        for (const auto& t : told)
            names.push_back(t.method);
        return names;
    }

protected:
    void record(const char* method, std::optional<Value> value) {
        told.push_back({method, std::move(value), platform::Scheduler::main().isMainThread()});
    }
};

// One that answers the may-enter query too.
class FullHost : public RecordingHost {
public:
    void canEnterListenCallBack(const std::string& canEnter) override {
        record("canEnterListenCallBack", Value(canEnter));
    }
};

class EntityFixture : public platform::testkit::ClockTest {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        env_ = std::make_unique<platform::testkit::TempAppEnvironment>();
        stage::copySdkBundle(*env_);
        env_->writeSettings({{"SdkServerBaseURL", "http://sdk.test/"},
                             {"AggregationServerBaseURL", "http://agg.test/"},
                             {"AggregationSignKey", kSignKey},
                             {"AggregationPlatformId", "256"}});
        stage::writeSdkPlist(*env_);
        stage::writeChannelPlists(*env_, kPackage);
        platform::DeviceInfo::overrideOsVersion("12");
        net_ = std::make_unique<platform::testkit::NetworkScript>();
        log_ = std::make_unique<platform::testkit::LogCapture>();
        wallet_ = platform::ScriptedWalletService::install();
        platform::ScriptedWebEngine::install();
        SdkAccountClasses::registerClasses();
        SdkPaymentClasses::registerClasses();
        stage::registerHelperButtonStandIn();

        ui_.setScreenSize({375, 667});
        game_ = stage::showGameWindow(gameScreen_);
        adapter_ = DUVCoreEntity::sharedInstance();
        adapter_->tbjh_setStartLoginListener(host_);
        ui_.settle();
    }
    void TearDown() override {
        ui_.advance(3);
        stage::releaseHelperButtons(*game_);
        for (const auto& window : platform::Application::shared()->windows())
            if (auto screen = stage::signInScreenOf(*window))
                screen->setKeyWindow(nullptr);
        adapter_.reset();
        game_.reset();
        ClockTest::TearDown();
        log_.reset();
        net_.reset();
        env_.reset();
    }

    // ---- the network ----
    void settle() {
        platform::net::Session::shared()->delegateQueue().drain();
        platform::testkit::runDue();
        ui_.settle();
    }
    // Answers the pending aggregation request to the path with a JSON reply.
    void answer(const std::string& path, const Value& reply) {
        const auto id = net_->pending(path);
        ASSERT_TRUE(id) << "no request " << path;
        net_->replyJson(*id, reply);
        settle();
    }
    void answerText(const std::string& path, const std::string& body, int status = 200) {
        const auto id = net_->pending(path);
        ASSERT_TRUE(id) << "no request " << path;
        net_->replyText(*id, status, "text/html", body);
        settle();
    }
    void failRequest(const std::string& path) {
        const auto id = net_->pending(path);
        ASSERT_TRUE(id) << "no request " << path;
        net_->fail(*id, platform::urlLoading::cannotConnectToHost);
        settle();
    }
    void answerCoded(const std::string& path, const Value& reply) {
        const auto id = net_->pending(path);
        ASSERT_TRUE(id) << "no request " << path;
        net_->reply(*id, 200, "text/html", codedbodies::codedReply(reply));
        settle();
    }
    std::size_t sentTo(const std::string& path) const { return stage::sentTo(*net_, path); }
    // The form fields of the latest request to an aggregation path.
    std::map<std::string, std::string> sentFields(const std::string& path) const {
        return stage::sentFields(*net_, path);
    }
    // The decoded fields of the latest coded request to an SDK path.
    Value sdkFields(const std::string& path) const {
        for (std::size_t i = net_->count(); i-- > 0;)
            if (net_->request(i).url().ends_with(path))
                return codedbodies::decodeRequest(net_->request(i).body()).value_or(Value());
        return {};
    }

    // ---- the SDK's sign-in ----
    std::shared_ptr<PVAlterLoginVC> loginHost() const { return stage::shownSignInScreen(ui_); }
    // Types the account into the open panel and taps "登录".
    void signInWith(const std::string& name, const std::string& password) {
        ui_.advance(0.6);
        auto screen = loginHost();
        ASSERT_TRUE(screen);
        auto panel = screen->loginView();
        ui_.type(panel->loginName(), name);
        ui_.type(panel->loginPwd(), password);
        for (const auto& view : ui_.findByText("登录"))
            if (auto button = std::dynamic_pointer_cast<platform::Button>(view);
                button && platform::testkit::UiDriver::isShown(*button)) {
                ui_.tap(button);
                return;
            }
        FAIL() << "no 登录 button";
    }
    // The SDK's replies from the sign-in on: accepted, no notice, two sub-accounts, the first
    // picked (user name "player01_sub1", sign "sign1", login time "170000001").
    void acceptSignIn() {
        answerCoded("login/dologin", Dictionary{{"z", "1"},
                                                {"b", "player01"},
                                                {"c", "secret1"},
                                                {"d", "account-sign"},
                                                {"e", "1700000000"},
                                                {"sid", "sid-42"},
                                                {"rz", "0"},
                                                {"ic", "0"},
                                                {"x", "登录成功"}});
        ui_.advance(1.5);
        answer("Sdkmsg/indexios",
               Dictionary{{"code", "1"},
                          {"data", Dictionary{{"status", "1"}, {"id", "1"}, {"content", Value()}}}});
        platform::testkit::ControllerDriver::waitForTransitions();
        platform::Array subs;
        for (int n = 1; n <= 2; ++n)
            subs.push_back(Dictionary{{"nickname", "小号" + std::to_string(n)},
                                      {"username", "player01_sub" + std::to_string(n)},
                                      {"sign", "xsign" + std::to_string(n)},
                                      {"login_time", "17000000" + std::to_string(n)}});
        const auto id = net_->pending("login/iosxiaohao");
        ASSERT_TRUE(id);
        net_->reply(*id, 200, "text/html", codedbodies::gzipJson(Dictionary{{"code", "1"}, {"data", subs}}));
        settle();
        auto screen = loginHost();
        ASSERT_TRUE(screen);
        auto chooser = std::dynamic_pointer_cast<DMNSubNameVC>(screen->presentedViewController());
        ASSERT_TRUE(chooser);
        ASSERT_TRUE(platform::testkit::ControllerDriver::selectRow(*chooser->tableView(), 0));
        ui_.advance(1.1);
    }
    // A whole sign-in through the adapter, registered with the given reply.
    void signInAndRegister(const Value& loginIndexReply) {
        adapter_->tbjh_lightLoginWithGameId(std::string("778"));
        ui_.settle();
        signInWith("player01", "secret1");
        acceptSignIn();
        answer("/login/index", loginIndexReply);
    }
    std::shared_ptr<HelperButtonStandIn> helperButton() const {
        for (const auto& view : game_->subviews())
            if (auto button = std::dynamic_pointer_cast<HelperButtonStandIn>(view))
                return button;
        return nullptr;
    }

    // ---- the host's texts ----
    static std::string json(const Value& value) { return platform::json::write(value).value_or(""); }
    static Dictionary role(const std::string& superUserId = "9") {
        return {{"super_user_id", superUserId},
                {"service_id", "1"},
                {"service_name", "一区"},
                {"role_id", "page-7"},
                {"role_name", "剑客"},
                {"role_level", "12"},
                {"describe", ""},
                {"money", "金币"},
                {"experience", ""}};
    }
    static Dictionary order(const std::string& superUserId = "9") {
        return {{"good_id", "g1"},           {"good_name", " 60 钻石 "}, {"game_id", "778"},
                {"game_order_sn", "G-0001"}, {"role_level", "12"},       {"super_user_id", superUserId},
                {"money", "6.00"},           {"service_id", "1"},        {"service_name", "一区"},
                {"role_id", "page-7"},       {"role_name", "剑客"},      {"remark", "备注"}};
    }
    // A role report accepted by the aggregation server with the given role id.
    void reportRole(const Value& roleIndexReply) {
        adapter_->tbjh_superRoleUpdate(json(Value(role())));
        answer("/role/index", roleIndexReply);
    }

    // ---- looking ----
    // The toast up once the main queue has run (toasts move there by themselves).
    static std::string toastText() {
        platform::testkit::runDue();
        auto toast = platform::ErrorToast::current();
        return toast ? toast->label()->text() : "";
    }
    void clearToast() { ui_.advance(3); }

    std::unique_ptr<platform::testkit::TempAppEnvironment> env_;
    std::unique_ptr<platform::testkit::NetworkScript> net_;
    std::unique_ptr<platform::testkit::LogCapture> log_;
    std::shared_ptr<platform::ScriptedWalletService> wallet_;
    platform::testkit::UiDriver ui_;
    std::shared_ptr<platform::Window> game_;
    std::shared_ptr<platform::ViewController> gameScreen_ = std::make_shared<platform::ViewController>();
    std::shared_ptr<RecordingHost> host_ = std::make_shared<RecordingHost>();
    std::shared_ptr<DUVCoreEntity> adapter_;
};

} // namespace entitytest
