#pragma once
// What every stand-in server program shares: its flags, its log on standard error, the address
// line it prints once it listens, and waiting for SIGINT or SIGTERM.
//
//   <name> [--port N] [--database FILE] [--settings FILE] [--bundle DIR] [program's own flags]
//
// --settings and --bundle are read by the settings and bundle readers (platform::Settings) from
// the command line; the program only lets them through. Every flag takes a value, given as the
// next argument or as "--flag=value".

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace servers {

class ServerProgram {
public:
    explicit ServerProgram(std::string name) : name_(std::move(name)) {}

    // A flag of the program's own; `take` is given its value and answers false for a bad one.
    void addFlag(const std::string& flag, std::string help, std::function<bool(const std::string&)> take);

    // Reads the arguments (and hands them to platform::CommandLine); false, with the usage on
    // standard error, for an unknown flag, a flag without a value or a bad value.
    bool parse(int argc, char** argv);

    // --port, when given (0 asks for a free port).
    std::optional<int> port() const { return port_; }
    // --database, or "".
    const std::string& databasePath() const { return databasePath_; }
    // --port when given, else the port of the URL in the setting `baseUrlSetting`, else 0 (a free
    // port). Read after parse().
    int portOrSetting(const std::string& baseUrlSetting) const;

    // A line on standard error: "<name>: <line>".
    void log(std::string_view line) const;
    std::function<void(std::string_view)> logger() const;

    // Blocks SIGINT and SIGTERM in this thread and every thread started after it, so that
    // waitForStop() receives them. Call before starting any server.
    static void blockStopSignals();
    // Prints "<title> on <base URL>" on standard output and flushes: a script reads the address
    // from this line.
    static void announce(const std::string& title, const std::string& baseUrl);
    // Returns when SIGINT or SIGTERM arrives.
    static void waitForStop();

    // Starts `server` (anything with start(port), baseUrl() and stop()) on `port`, announces it
    // under `title`, waits for SIGINT or SIGTERM and stops it: 0. A port that cannot be had: a log
    // line and 1. Call blockStopSignals() before the server or its services start any thread.
    template <class Server> int serve(Server& server, int port, const std::string& title) const {
        if (!server.start(port)) {
            log("cannot listen on 127.0.0.1:" + std::to_string(port));
            return 1;
        }
        announce(title, server.baseUrl());
        waitForStop();
        server.stop();
        return 0;
    }

private:
    void usage() const;

    struct Flag {
        std::string help;
        std::function<bool(const std::string&)> take;
    };
    std::string name_;
    std::map<std::string, Flag> flags_;
    std::optional<int> port_;
    std::string databasePath_;
};

} // namespace servers
