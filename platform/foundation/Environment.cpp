/*
 * Looks a name up in a process-wide table of overrides first and asks getenv when the table has no
 * entry for it. get(), override() and clearOverride() share that table under one mutex, which
 * get() releases before it reaches getenv.
 */
#include "platform/foundation/Environment.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace platform {

namespace {

struct State {
    std::mutex mutex;
    std::map<std::string, std::optional<std::string>, std::less<>> overrides;
};

State& state() {
    static auto* s = new State;
    return *s;
}

} // namespace

std::optional<std::string> Environment::get(std::string_view name) {
    {
        std::lock_guard lock(state().mutex);
        auto it = state().overrides.find(name);
        if (it != state().overrides.end()) {
            // A stored nullopt also ends the search here and hides the real variable, unlike a
            // name with no entry.
            if (it->second && it->second->empty())
                return std::nullopt;
            return it->second;
        }
    }
    // getenv needs a terminating zero byte, which a string_view need not have, hence the copy.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

void Environment::override(std::string_view name, std::optional<std::string> value) {
    std::lock_guard lock(state().mutex);
    state().overrides[std::string(name)] = std::move(value);
}

void Environment::clearOverride(std::string_view name) {
    std::lock_guard lock(state().mutex);
    auto it = state().overrides.find(name);
    if (it != state().overrides.end())
        state().overrides.erase(it);
}

} // namespace platform
