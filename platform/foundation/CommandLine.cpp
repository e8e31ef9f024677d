/*
 * Keeps one process-wide copy of the arguments behind a mutex. Each set() replaces the whole list,
 * and flag() searches it afresh at every call, so a lookup sees the latest list.
 */
#include "platform/foundation/CommandLine.h"

#include <mutex>

namespace platform {

namespace {

struct State {
    std::mutex mutex;
    std::vector<std::string> arguments;
};

State& state() {
    static auto* s = new State;
    return *s;
}

} // namespace

void CommandLine::set(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc && argv && argv[i]; ++i)
        arguments.emplace_back(argv[i]);
    set(std::move(arguments));
}

void CommandLine::set(std::vector<std::string> arguments) {
    std::lock_guard lock(state().mutex);
    state().arguments = std::move(arguments);
}

std::vector<std::string> CommandLine::arguments() {
    std::lock_guard lock(state().mutex);
    return state().arguments;
}

std::optional<std::string> CommandLine::flag(std::string_view name) {
    const std::string plain = "--" + std::string(name);
    const std::string joined = plain + "=";
    std::lock_guard lock(state().mutex);
    const auto& args = state().arguments;
    std::optional<std::string> found;
    // Starts at 1 to skip the program name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == plain) {
            if (i + 1 < args.size())
                found = args[++i];
        } else if (args[i].starts_with(joined)) {
            found = args[i].substr(joined.size());
        }
    }
    return found;
}

} // namespace platform
