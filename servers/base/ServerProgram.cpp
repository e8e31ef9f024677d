/*
 * Turns the command line into a port, a database path and calls to the program's own flag
 * callbacks, then carries a server from start to stop signal. Flags must be added before parse(),
 * which looks them up as it reads. The stop signals are blocked next, before any thread starts;
 * once the server listens, its address goes to standard output and the calling thread sleeps in
 * sigwait. Log lines and usage go to standard error.
 */
#include "servers/base/ServerProgram.h"

#include "platform/foundation/CommandLine.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Url.h"

#include <pthread.h>

#include <csignal>
#include <cstdio>

namespace servers {

void ServerProgram::addFlag(const std::string& flag, std::string help,
                            std::function<bool(const std::string&)> take) {
    flags_[flag] = {std::move(help), std::move(take)};
}

bool ServerProgram::parse(int argc, char** argv) {
    platform::CommandLine::set(argc, argv);
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        std::optional<std::string> value;
        // Splits at the first '=', so "--seed=a=b" gives the flag "--seed" and the value "a=b".
        if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag.resize(eq);
        } else if (i + 1 < argc) {
            value = argv[i + 1];
        }
        if (!value) {
            usage();
            return false;
        }
        // Still equal only when nothing was cut off at '=': the value was then the next argument,
        // which the loop must skip.
        const bool separate = std::string(argv[i]) == flag;
        bool ok = true;
        if (flag == "--port") {
            char* end = nullptr;
            const long n = std::strtol(value->c_str(), &end, 10);
            // "80x" stops at 'x' and fails; an empty value also leaves end on the terminator,
            // hence its own test.
            ok = !value->empty() && *end == '\0' && n >= 0 && n <= 65535;
            port_ = static_cast<int>(n);
        } else if (flag == "--database") {
            databasePath_ = *value;
        } else if (flag == "--settings" || flag == "--bundle") {
            // read by the settings and bundle readers
        } else if (auto it = flags_.find(flag); it != flags_.end()) {
            ok = it->second.take(*value);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "%s: bad argument %s %s\n", name_.c_str(), flag.c_str(), value->c_str());
            usage();
            return false;
        }
        if (separate)
            ++i;
    }
    return true;
}

int ServerProgram::portOrSetting(const std::string& baseUrlSetting) const {
    // An explicit --port 0 counts as given and wins over the setting.
    if (port_)
        return *port_;
    auto base = platform::Settings::text(baseUrlSetting);
    auto url = base ? platform::Url::parse(*base) : std::nullopt;
    return (url && url->port()) ? *url->port() : 0;
}

void ServerProgram::usage() const {
    std::fprintf(stderr, "usage: %s [--port N] [--database FILE] [--settings FILE] [--bundle DIR]",
                 name_.c_str());
    for (const auto& [flag, f] : flags_)
        std::fprintf(stderr, " [%s %s]", flag.c_str(), f.help.c_str());
    std::fprintf(stderr, "\n");
}

void ServerProgram::log(std::string_view line) const {
    std::fprintf(stderr, "%s: %.*s\n", name_.c_str(), static_cast<int>(line.size()), line.data());
}

std::function<void(std::string_view)> ServerProgram::logger() const {
    // Copies the name, so the function may outlive this object.
    return [name = name_](std::string_view line) {
        std::fprintf(stderr, "%s: %.*s\n", name.c_str(), static_cast<int>(line.size()), line.data());
    };
}

void ServerProgram::blockStopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Unblocked, either signal would by default end the process before the server is stopped.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void ServerProgram::announce(const std::string& title, const std::string& baseUrl) {
    std::printf("%s on %s\n", title.c_str(), baseUrl.c_str());
    // Output to a pipe is buffered, so without the flush a waiting script would not see the line
    // while the server runs.
    std::fflush(stdout);
}

void ServerProgram::waitForStop() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    int received = 0;
    sigwait(&signals, &received);
}

} // namespace servers
