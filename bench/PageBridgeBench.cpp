// The game page's bridge on the real web engine: the page posts a PageMessage text under
// "eventComplete", the native handler reads it with the bridge's lenient reader and answers with a
// PageCallback written and escaped as the game screen writes it, evaluated as
// CallbackFromIOS('...') in the page. Each round trip is timed here, from asking the page to post
// (evaluating ping()) until the evaluation of its CallbackFromIOS has come back, so it holds two
// hops more than the page's own round trip (whose clock, performance.now(), is too coarse for it):
// an upper bound. The counters give the median and the 99th percentile in milliseconds (target: a
// median under 2 ms). Needs a display (scripts/with-xvfb).
//
// Beside it, the bridge's own text work without the engine: reading a pay message and writing
// and escaping a payNotify answer.

#include "app/PageCallback.h"
#include "app/PageMessage.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Scheduler.h"
#include "platform/testkit/RunningProgram.h"
#include "platform/web/ScriptMessageHandler.h"
#include "platform/web/UserContentController.h"
#include "platform/web/WebView.h"
#include "platform/web/webkit/WebKitEngine.h"
#include "platform/web/webkit/WebKitRuntime.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Value;

const char* kPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head><body><script>
var t0 = 0, seq = 0;
var role = {role_id: '10086', role_name: '星海旅人', role_level: '12', service_id: '1', service_name: '一区 晨曦',
            money: '6.00', good_name: '60钻石', good_id: 'diamond_60', remark: "it's \\ fine"};
function ping() {
  role.game_order_sn = 'G' + (++seq);
  var text = JSON.stringify({action: 'pay', data: role});
  t0 = performance.now();
  window.webkit.messageHandlers.eventComplete.postMessage(text);
}
window.CallbackFromIOS = function (text) {
  var ms = performance.now() - t0;
  var message = JSON.parse(text);
  return message.data.cp_order === role.game_order_sn ? ms : -1;
};
</script></body></html>)";

// The native side: what the game screen does with a message and with the answer it sends.
class BridgeHandler : public platform::ScriptMessageHandler {
public:
    std::weak_ptr<platform::WebView> view;
    std::chrono::steady_clock::time_point asked;
    std::vector<double> roundTrips; // milliseconds
    bool waiting = false;
    bool failed = false;

    void didReceiveScriptMessage(platform::UserContentController&,
                                 const platform::ScriptMessage& message) override {
        auto page = PageMessage::fromBody(message.body);
        auto web = view.lock();
        if (!page || !web) {
            failed = true;
            waiting = false;
            return;
        }
        const std::string order = page->field("game_order_sn");
        auto json = PageCallback::jsonText(PageCallback::make(
            PageCallback::kPayNotify,
            Value(platform::Dictionary{
                {"status", "1"}, {"order_id", "AGG-1"}, {"channel_order", "AGG-1"}, {"cp_order", order}})));
        platform::Scheduler::main().post([this, web, script = PageCallback::script(*json)] {
            web->evaluateJavaScript(script,
                                    [this](const Value& result, const std::optional<platform::Error>& error) {
                                        if (error || !result.isNumber() || result.asReal() < 0)
                                            failed = true;
                                        else
                                            roundTrips.push_back(std::chrono::duration<double, std::milli>(
                                                                     std::chrono::steady_clock::now() - asked)
                                                                     .count());
                                        waiting = false;
                                    });
        });
    }
};

struct Stage {
    std::shared_ptr<BridgeHandler> handler = std::make_shared<BridgeHandler>();
    std::shared_ptr<platform::WebView> web;
    bool ready = false;
};

Stage* stage() {
    static Stage* made = [] {
        auto* s = new Stage;
        if (!std::getenv("DISPLAY"))
            return s;
        platform::log::setSink([](std::string_view) {});
        const auto folder =
            std::filesystem::temp_directory_path() / ("gh-bridge-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "bridge.html") << kPage;
        platform::WebKitRuntime::serveFolder("bench", folder.string());
        platform::WebKitEngine::install();
        platform::Scheduler::main().attachToGLibMainLoop();
        platform::WebViewConfiguration configuration;
        configuration.userContentController->addScriptMessageHandler(s->handler, PageMessage::kName);
        s->web = std::make_shared<platform::WebView>(platform::Rect(0, 0, 375, 667), configuration);
        s->handler->view = s->web;
        s->web->loadRequest(platform::WebRequest(platform::WebKitRuntime::bundleUrl("bench", "bridge.html")));
        bool loaded = false;
        // Ready once the page's function answers.
        platform::testkit::RunningProgram::runUntil(
            [&] {
                if (!loaded && s->web->engine()->evaluateText("typeof ping") == "function")
                    loaded = true;
                return loaded;
            },
            std::chrono::seconds(30));
        s->ready = loaded;
        std::filesystem::remove_all(folder);
        return s;
    }();
    return made;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::lround(p * static_cast<double>(values.size() - 1)));
    return values[std::min(index, values.size() - 1)];
}

void BM_PageBridge_RoundTrip(benchmark::State& state) {
    Stage* s = stage();
    if (!s->ready) {
        state.SkipWithError("needs a display and the WebKit engine (scripts/with-xvfb)");
        return;
    }
    s->handler->roundTrips.clear();
    s->handler->failed = false;
    while (state.KeepRunning()) {
        s->handler->waiting = true;
        s->handler->asked = std::chrono::steady_clock::now();
        s->web->evaluateJavaScript("ping()");
        platform::testkit::RunningProgram::runUntil([&] { return !s->handler->waiting; },
                                                    std::chrono::seconds(10));
        if (s->handler->failed || s->handler->waiting) {
            state.SkipWithError("a round trip did not come back");
            return;
        }
        state.SetIterationTime(s->handler->roundTrips.back() / 1000.0);
    }
    const auto& trips = s->handler->roundTrips;
    state.counters["median_ms"] = percentile(trips, 0.5);
    state.counters["p99_ms"] = percentile(trips, 0.99);
    state.counters["round_trips"] = static_cast<double>(trips.size());
}
BENCHMARK(BM_PageBridge_RoundTrip)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_PageBridge_TextsOnly(benchmark::State& state) {
    const Value body(R"({"action":"pay","data":{"role_id":"10086","role_name":"星海旅人","role_level":"12",)"
                     R"("service_id":"1","service_name":"一区 晨曦","money":"6.00","good_name":"60钻石",)"
                     R"("good_id":"diamond_60","game_order_sn":"G1","remark":"it's \\ fine"}})");
    while (state.KeepRunning()) {
        auto page = PageMessage::fromBody(body);
        auto json = PageCallback::jsonText(
            PageCallback::make(PageCallback::kPayNotify,
                               Value(platform::Dictionary{{"status", "1"},
                                                          {"order_id", "AGG-1"},
                                                          {"channel_order", "AGG-1"},
                                                          {"cp_order", page->field("game_order_sn")}})));
        benchmark::DoNotOptimize(PageCallback::script(*json));
    }
}
BENCHMARK(BM_PageBridge_TextsOnly)->Unit(benchmark::kMicrosecond);

} // namespace
