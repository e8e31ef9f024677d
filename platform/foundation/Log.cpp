#include "platform/foundation/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace platform::log {

namespace {

// Never destroyed: lines may still be written while static objects are torn down at exit.
std::mutex& sinkMutex() {
    static auto* m = new std::mutex;
    return *m;
}

Sink& currentSink() {
    static auto* sink = new Sink;
    return *sink;
}

void writeToStandardError(std::string_view line) {
    std::string withBreak(line);
    withBreak += '\n';
    std::fwrite(withBreak.data(), 1, withBreak.size(), stderr);
    std::fflush(stderr);
}

} // namespace

// The sink runs under the lock, so a capture that is being removed never sees a late line; a
// sink must therefore not write to the log itself.
void write(std::string_view line) {
    std::lock_guard lock(sinkMutex());
    if (currentSink())
        currentSink()(line);
    else
        writeToStandardError(line);
}

Sink setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

std::string maskSecret(std::string_view secret) {
    if (secret.size() < 8)
        return "****";
    std::string masked(secret.substr(0, 2));
    masked += "****";
    masked += secret.substr(secret.size() - 2);
    return masked;
}

} // namespace platform::log
