#include "sdk/core/NetWorkManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ProcessScope.h"
#include "sdk/core/DecodeGzipBase64.h"

#include <mutex>

namespace {
std::mutex instanceMutex;
std::shared_ptr<NetWorkManager> instance;
bool resetHookRegistered = false;
} // namespace

std::shared_ptr<NetWorkManager> NetWorkManager::sharedInstance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) {
        instance = std::make_shared<NetWorkManager>(Token{});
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

void NetWorkManager::distroyInstance() {
    std::shared_ptr<NetWorkManager> dropped;
    std::lock_guard lock(instanceMutex);
    dropped = std::move(instance);
}

std::string NetWorkManager::relaceurlString(const std::string& urlString) const {
    std::string identifier;
    if (auto bundle = platform::Bundle::main()) {
        for (char c : bundle->identifier().value_or(""))
            if (c != '.')
                identifier += c;
    }
    std::string out;
    const std::string pattern = "qzsdk";
    std::size_t from = 0;
    for (std::size_t at; (at = urlString.find(pattern, from)) != std::string::npos;
         from = at + pattern.size())
        out += urlString.substr(from, at - from) + identifier;
    out += urlString.substr(from);
    return out;
}

std::optional<platform::Value> NetWorkManager::decode(const platform::Bytes& body) const {
    return DecodeGzipBase64::decodingJSON(body);
}
