/*
 * Carries the host's calls to the SDK and the aggregation server and brings the results back to
 * the delegate. Sign-in runs from the SDK to /login/index, whereas role reports and orders go to
 * the server first and reach the SDK only when accepted. The ids stored from one reply feed later
 * steps: the sign-in's game id goes into role reports, orders and enter queries, super_user_id
 * into enter queries, and the role id into orders. Callbacks hold the adapter weakly and end
 * quietly when it is gone.
 */
#include "adapter/DUVCoreEntity.h"

#include "adapter/AdapterText.h"
#include "adapter/AggregationAPI.h"
#include "adapter/AggregationServer.h"
#include "adapter/AggregationSign.h"
#include "adapter/JHTBNoticeView.h"
#include "adapter/NSDictionary+TBJHLog.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessSingleton.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Scheduler.h"
#include "platform/kit/ErrorToast.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "sdk/facade/PvelSDK.h"

namespace {

using AdapterText::isUsable;

platform::ProcessSingleton<DUVCoreEntity> instance;

// The SDK calls back on the main thread; one that does not is moved there first.
void onMain(std::function<void()> work) {
    // On the main thread the work runs at once, before the SDK's callback returns; from another
    // thread it is queued and the callback returns first.
    if (platform::Scheduler::main().isMainThread())
        work();
    else
        platform::Scheduler::main().post(std::move(work));
}

std::string textOf(const DUVCoreEntity::Text& text) {
    // "(null)" is a form isUsable rejects, so a text that was never set fails a check just as an
    // empty one does.
    return text.value_or("(null)");
}

// A JSON text from the host; one that does not parse counts as an empty object.
platform::Value objectOf(const std::string& json) {
    // The parse failure is already logged at this point, and callers simply find the members
    // missing.
    return DUVCoreEntity::dictionaryWithJsonString(json).value_or(platform::Value(platform::Dictionary{}));
}

std::optional<platform::Value> present(const platform::Value* value) {
    // JSON null and a missing member become the same empty optional, so the delegate has one form
    // of "no data" to handle.
    if (!value || value->isNull())
        return std::nullopt;
    return *value;
}

} // namespace

std::shared_ptr<DUVCoreEntity> DUVCoreEntity::sharedInstance() {
    // The log forms are installed inside the creating function, before the object exists, so they
    // are in place before the adapter can log anything.
    return instance.get([] {
        TBJHLog::installForms();
        return std::make_shared<DUVCoreEntity>(Token{});
    });
}

std::shared_ptr<DUVCoreEntity> DUVCoreEntity::self() {
    // Needs an object already owned by a shared_ptr, as make_shared in sharedInstance provides, so
    // it can't be used in the constructor.
    return std::static_pointer_cast<DUVCoreEntity>(shared_from_this());
}

template <class M, class... A> void DUVCoreEntity::tell(M method, A&&... args) const {
    // The locked pointer keeps the delegate alive for the whole call. When the host has gone it is
    // null, and callOptional receives that null.
    const auto delegate = delegate_.lock();
    platform::callOptional(delegate.get(), method, std::forward<A>(args)...);
}

void DUVCoreEntity::tbjh_setStartLoginListener(const std::shared_ptr<DUVCoreEntityDelegate>& delegate) {
    // tell looks the delegate up at the time of each call, so results of operations already under
    // way go to the new delegate.
    delegate_ = delegate;
}

// ---- sign-in ----

void DUVCoreEntity::tbjh_lightLoginWithGameId(const Text& gameId) {
    // The presence test has to come first, since reading an empty optional is undefined behaviour.
    if (!gameId || !isUsable(*gameId)) {
        platform::ErrorToast::show("聚合游戏ID为空");
        return;
    }
    // Role reports, orders and enter queries read this field when they are made, so after a second
    // sign-in call they use the newer id even if the first sign-in completes later.
    tbjhgameid_ = gameId;
    // The SDK may keep the callbacks for a long time; a weak reference stops them from keeping the
    // adapter alive.
    std::weak_ptr<DUVCoreEntity> weak = self();
    PvelSDK::loadLoginViewResultSuccess(
        // A later sign-in's id does not change this one's.
        [weak, signInGameId = *gameId](const Text& loginTime, const Text& userName, const Text& sign) {
            // The texts are copied because the references may have ended when queued work runs.
            // The SDK's sign goes on as token, the user name as uid and the login time as
            // channel_code; an absent one is passed as "(null)".
            onMain([weak, signInGameId, loginTime, userName, sign] {
                if (auto adapter = weak.lock())
                    adapter->tbjh_superLoginCallBackWithGame_id(signInGameId, textOf(sign),
                                                                AggregationServer::platformId(),
                                                                textOf(userName), textOf(loginTime));
            });
        },
        [weak](std::int64_t code, const Text& /*message*/) {
            if (code != kSdkLoginOutCode)
                return;
            onMain([weak] {
                if (auto adapter = weak.lock()) {
                    // Cleared before the delegate is told, so a host that reads roleid inside
                    // logOutCallBack sees the empty text.
                    adapter->roleid_ = std::string();
                    adapter->tell(&DUVCoreEntityDelegate::logOutCallBack, std::string(kLogOutResult));
                }
            });
        });
}

void DUVCoreEntity::tbjh_superLoginCallBackWithGame_id(const std::string& game_id, const std::string& token,
                                                       const std::string& platform_id, const std::string& uid,
                                                       const std::string& channel_code) {
    // The values are matched by position and all five are strings, so two swapped arguments would
    // still compile.
    LoginIndexRequest request{game_id, token, platform_id, uid, channel_code};
    std::weak_ptr<DUVCoreEntity> weak = self();
    AggregationAPI::loginIndex(request, [weak](const AdapterReply& reply) {
        auto adapter = weak.lock();
        if (!adapter)
            return;
        // This happens for refused replies too: one without data stores "(null)" over an earlier
        // id, and the delegate is still called, with nothing as its data.
        adapter->super_user_id_ = reply.dataText("super_user_id");
        adapter->tell(&DUVCoreEntityDelegate::tbjh_LightGetChannelLoginCallBack, present(reply.data()));
    });
}

// ---- role reports and orders ----

void DUVCoreEntity::tbjh_superRoleUpdate(const std::string& roleJson) {
    const platform::Value role = objectOf(roleJson);
    const RoleIndexRequest request = RoleIndexRequest::fromRole(&role, tbjhgameid_);
    if (const auto failure = request.firstFailure()) {
        platform::ErrorToast::show(*failure);
        return;
    }
    std::weak_ptr<DUVCoreEntity> weak = self();
    // request is captured by value because the reply arrives after this method has returned, and
    // the SDK report must use the same texts that were sent.
    AggregationAPI::roleIndex(request, [weak, request](const AdapterReply& reply) {
        auto adapter = weak.lock();
        if (!adapter)
            return;
        // Stored before acceptance is tested, so a refusal without role_id replaces an earlier id
        // with "(null)", which is what the next order's check then sees.
        adapter->roleid_ = reply.dataText("role_id");
        // The delegate gets the whole reply, not only data, and hears of refusals as well as
        // accepted reports.
        adapter->tell(&DUVCoreEntityDelegate::getUpdateRoleCallBack, reply.object());
        if (!reply.isAccepted()) {
            platform::ErrorToast::show(reply.msg());
            return;
        }
        // The SDK hears the aggregation server's role id, not the page's.
        PvelSDK::SetUserInfoDataWithRoleId(
            adapter->roleid_, request.role_name, request.role_level, request.service_id, request.service_name,
            std::string(),
            [](std::int64_t result) { platform::log::write("上报角色code:" + std::to_string(result)); });
    });
}

void DUVCoreEntity::tbjh_superOrder(const std::string& orderJson) {
    const platform::Value order = objectOf(orderJson);
    const OrderIndexRequest request = OrderIndexRequest::fromOrder(
        &order, tbjhgameid_, platform::Bundle::main()->identifier().value_or("(null)"));
    // The role id is not among the values the request is built from. It is passed in for the check
    // because the payment centre is opened with it later.
    if (const auto failure = request.firstFailure(textOf(roleid_))) {
        platform::ErrorToast::show(*failure);
        return;
    }
    std::weak_ptr<DUVCoreEntity> weak = self();
    AggregationAPI::orderIndex(request, [weak, request](const AdapterReply& reply) {
        auto adapter = weak.lock();
        if (!adapter)
            return;
        // The local copy belongs to this order; the field order_id_ may be overwritten by a later
        // order while this payment is still open.
        const std::string orderId = reply.dataText("order_id");
        adapter->order_id_ = orderId;
        // Both ids are kept even when the order is refused, so they describe the last order
        // answered, not the last one accepted.
        adapter->cpOrder_ = request.game_order_sn;
        if (!reply.isAccepted()) {
            platform::ErrorToast::show(reply.msg());
            return;
        }
        // Each result carries this order's ids, whatever orders come after it.
        auto result = [orderId, cpOrder = request.game_order_sn](const Text& message) {
            // An absent message becomes "" here, not "(null)". With no message, order id "A1" and
            // host number "B2", the host gets {"message": "", "order_id": "A1", "cpOrder": "B2"}.
            return platform::Dictionary{
                {"message", message.value_or("")}, {"order_id", orderId}, {"cpOrder", cpOrder}};
        };
        // good_name fills two neighbouring parameters on purpose of position, and the server's
        // order id follows them as the last text before the callbacks.
        PvelSDK::loadToPayVCWithroleid(
            adapter->roleid_, request.money, request.service_id, request.good_name, request.good_name,
            orderId,
            [weak, result](const Text& message, const Text& /*money*/) {
                // The dictionary is built before any change of thread, while message is still
                // valid, and the queued work then owns it.
                onMain([weak, info = result(message)] {
                    if (auto a = weak.lock())
                        a->tell(&DUVCoreEntityDelegate::getPaySuccessCallBack, info);
                });
            },
            [weak, result](const Text& message, std::int64_t /*code*/, const Text& /*money*/) {
                // The SDK's code and amount are not passed on. Both outcomes carry the same three
                // members, so the host tells them apart by the method called.
                onMain([weak, info = result(message)] {
                    if (auto a = weak.lock())
                        a->tell(&DUVCoreEntityDelegate::getPayFailCallBack, info);
                });
            });
    });
}

// ---- sign-out and the may-enter query ----

void DUVCoreEntity::tbjh_logout() {
    // The delegate is told last, so a host that starts a new sign-in from logOutCallBack finds the
    // SDK call made and the old role id already cleared.
    PvelSDK::LoginOut();
    roleid_ = std::string();
    tell(&DUVCoreEntityDelegate::logOutCallBack, std::string(kLogOutResult));
}

void DUVCoreEntity::tbjh_canEnterGameWithServiceID(const Text& serviceId, const Text& ServiceName) {
    const LoginEnterRequest request =
        LoginEnterRequest::make(textOf(super_user_id_), tbjhgameid_, textOf(serviceId), textOf(ServiceName));
    if (const auto failure = request.firstFailure()) {
        platform::ErrorToast::show(*failure);
        return;
    }
    std::weak_ptr<DUVCoreEntity> weak = self();
    // Unlike the other operations this one passes a failure handler, so a host waiting to enter
    // gets an answer after a transport failure too.
    AggregationAPI::loginEnter(
        request,
        [weak](const AdapterReply& reply) {
            auto adapter = weak.lock();
            if (!adapter)
                return;
            if (reply.isAccepted()) {
                adapter->tell(&DUVCoreEntityDelegate::canEnterListenCallBack, std::string("1"));
                return;
            }
            adapter->tell(&DUVCoreEntityDelegate::canEnterListenCallBack, std::string("0"));
            platform::ErrorToast::show(reply.msg());
        },
        [weak](const std::string& /*errorText*/) {
            // No toast is raised here because the transport has already shown its error text.
            if (auto adapter = weak.lock())
                adapter->tell(&DUVCoreEntityDelegate::canEnterListenCallBack, std::string("0"));
        });
}

// ---- texts and signs ----

std::optional<platform::Value> DUVCoreEntity::dictionaryWithJsonString(const Text& json) {
    if (!json)
        return std::nullopt;
    platform::Error error;
    // The kind of value is not tested: a JSON list comes back as a list, so callers that need an
    // object have to check.
    auto value = platform::json::read(*json, &error);
    if (!value)
        platform::log::write("json解析失败：" + error.description());
    return value;
}

std::string DUVCoreEntity::TBJHMD5WithNSString(const std::string& text) {
    return AggregationSign::TBJHMD5WithNSString(text);
}

std::string DUVCoreEntity::TBJHMD5GetRandomStr() {
    return AggregationSign::TBJHMD5GetRandomStr();
}

// ---- the launch notice ----

void DUVCoreEntity::tbSetNoticeView() {
    const auto path = platform::Bundle::main()->pathForResource(kPlistName, kPlistType);
    // A missing file, an unreadable one and a missing game_id all end as "(null)" and stop at the
    // check below, without a message to the player.
    const auto plist = path ? platform::PropertyList::readFile(*path) : std::nullopt;
    const std::string gameId = AdapterText::member(plist ? &*plist : nullptr, "game_id");
    if (!isUsable(gameId))
        return;
    // The handler touches no adapter state, so it captures nothing and needs no weak reference.
    AggregationAPI::init(InitRequest{gameId}, [](const AdapterReply& reply) {
        const platform::Value* data = reply.data();
        const platform::Value* notice = data && data->isObject() ? data->find("notice_data") : nullptr;
        // The order matters: the pointer is tested before it is used, and the kind before asObject
        // is called. A reply whose notice_data is {} ends here, as does one whose code is not
        // accepted.
        if (!notice || !notice->isObject() || notice->asObject().empty() || !reply.isAccepted() ||
            !isUsable(AdapterText::member(notice, "notice_title")))
            return;
        // The texts are set before show. Only the title has been checked, so the address, type and
        // content may still be "(null)" when the view receives them.
        auto view = JHTBNoticeView::make();
        view->setNotice_url(AdapterText::member(notice, "notice_url"));
        view->setNotice_type(AdapterText::member(notice, "notice_type"));
        view->setNotice_content(AdapterText::member(notice, "notice_content"));
        view->setNotice_title(AdapterText::member(notice, "notice_title"));
        view->show();
    });
}

// ---- the application delegate's events ----

bool DUVCoreEntity::didFinishLaunching(platform::Application& /*application*/,
                                       const LaunchOptions& /*options*/) {
    // The reply is handled later on the main queue, so launching doesn't wait for the notice.
    tbSetNoticeView();
    return true;
}

bool DUVCoreEntity::openURL(platform::Application& application, const std::string& url,
                            const std::map<std::string, std::string>& options) {
    // The SDK's own verdict on the URL is not consulted; the answer is the same for URLs that have
    // nothing to do with it.
    PvelSDK::openURL(application, url, options);
    return true;
}

bool DUVCoreEntity::openURLFromSource(platform::Application& application, const std::string& url,
                                      const std::string& sourceApplication, const std::string& annotation) {
    PvelSDK::openURLFromSource(application, url, sourceApplication, annotation);
    return true;
}

bool DUVCoreEntity::handleOpenURL(platform::Application& application, const std::string& url) {
    PvelSDK::handleOpenURL(application, url);
    return true;
}

void DUVCoreEntity::willResignActive(platform::Application& /*application*/) {}
void DUVCoreEntity::didEnterBackground(platform::Application& /*application*/) {}
void DUVCoreEntity::willEnterForeground(platform::Application& /*application*/) {}
void DUVCoreEntity::didBecomeActive(platform::Application& /*application*/) {}
void DUVCoreEntity::willTerminate(platform::Application& /*application*/) {}
void DUVCoreEntity::didRegisterForRemoteNotificationsWithDeviceToken(platform::Application& /*application*/,
                                                                     const platform::Bytes& /*deviceToken*/) {
}
void DUVCoreEntity::didFailToRegisterForRemoteNotificationsWithError(platform::Application& /*application*/,
                                                                     const platform::Error& /*error*/) {}
void DUVCoreEntity::didReceiveRemoteNotification(platform::Application& /*application*/,
                                                 const platform::Dictionary& /*userInfo*/) {}

unsigned DUVCoreEntity::supportedInterfaceOrientationsForWindow(platform::Application& application,
                                                                const platform::Window* /*window*/) const {
    const auto orientation = application.statusBarOrientation();
    // Upside down shares the portrait mask. Whatever is not one of these two values, including an
    // undetermined orientation, falls through to landscape.
    if (orientation == platform::Orientation::Portrait ||
        orientation == platform::Orientation::PortraitUpsideDown)
        return platform::OrientationMaskPortrait;
    return platform::OrientationMaskLandscape;
}

std::shared_ptr<platform::ViewController> DUVCoreEntity::topViewController() const {
    const auto window = platform::Application::shared()->keyWindow();
    // A missing window is caught here because rootViewController needs a window to dereference.
    return window ? topViewControllerWithRootViewController(
                        platform::ViewController::rootViewController(*window))
                  : nullptr;
}

std::shared_ptr<platform::ViewController> DUVCoreEntity::topViewControllerWithRootViewController(
    const std::shared_ptr<platform::ViewController>& root) {
    auto top = root;
    // Bounded: each step goes one screen further up a finite chain.
    for (int step = 0; top && step < 64; ++step) {
        if (auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(top)) {
            auto visible = navigation->visibleViewController();
            // A navigation controller that names itself as visible would use up every step without
            // moving; the comparison lets it go on to the presented screen instead.
            if (visible && visible != top) {
                top = visible;
                continue;
            }
        }
        // Also reached by a navigation controller with no visible screen, so something presented
        // over it is still found.
        auto presented = top->presentedViewController();
        if (!presented)
            break;
        top = presented;
    }
    // Null only when the given root was null, since top is replaced only by screens that exist.
    return top;
}
