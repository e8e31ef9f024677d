#include "sdk/core/DMNNetTool.h"

#include "platform/foundation/ProcessScope.h"
#include "sdk/core/DecodeGzipBase64.h"

#include <mutex>

namespace {
std::mutex instanceMutex;
std::shared_ptr<DMNNetTool> instance;
bool resetHookRegistered = false;
} // namespace

std::shared_ptr<DMNNetTool> DMNNetTool::sharedInstance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) {
        instance = std::make_shared<DMNNetTool>(Token{});
        if (!resetHookRegistered) {
            resetHookRegistered = true;
            platform::ProcessScope::onReset([] {
                distroyInstance();
                std::lock_guard inner(instanceMutex);
                resetHookRegistered = false;
            });
        }
    }
    return instance;
}

void DMNNetTool::distroyInstance() {
    std::shared_ptr<DMNNetTool> dropped;
    std::lock_guard lock(instanceMutex);
    dropped = std::move(instance);
}

std::optional<platform::Value> DMNNetTool::decode(const platform::Bytes& body) const {
    return DecodeGzipBase64::dmn_decodingJSON(body);
}
