// The stand-in SDK server as a program: serves on 127.0.0.1 until interrupted.
// Usage: sdk_server [--port N] [--bundle DIR] [--settings FILE] [--database FILE]
//   --port: default the port of the "SdkServerBaseURL" setting; 0 picks one.
//   --database: the SQLite file that keeps accounts, balances and orders between runs; without it
//   the state lives in memory only.

#include "servers/SdkServer.h"
#include "servers/SdkServices.h"

#include "platform/foundation/CommandLine.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Url.h"
#include "sdk/core/SdkServerAddress.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    platform::CommandLine::set(argc, argv);
    int port = -1;
    std::string databasePath;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--database") == 0 && i + 1 < argc) {
            databasePath = argv[++i];
        } else if ((std::strcmp(argv[i], "--settings") == 0 || std::strcmp(argv[i], "--bundle") == 0) &&
                   i + 1 < argc) {
            ++i; // read by the bundle and settings readers themselves
        } else {
            std::fprintf(stderr, "usage: %s [--port N] [--bundle DIR] [--settings FILE] [--database FILE]\n",
                         argv[0]);
            return 2;
        }
    }
    if (port < 0) {
        auto base = platform::Settings::text(SdkServerAddress::settingKey);
        auto url = base ? platform::Url::parse(*base) : std::nullopt;
        port = (url && url->port()) ? *url->port() : 0;
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr); // every thread started from here inherits the mask

    servers::SdkServer server;
    servers::SdkServicesOptions options;
    options.databasePath = databasePath;
    std::string error;
    auto services = servers::SdkServices::install(server, options, &error); // outlives server.stop()
    if (!services) {
        std::fprintf(stderr, "sdk_server: %s\n", error.c_str());
        return 1;
    }
    if (!server.start(port)) {
        std::fprintf(stderr, "sdk_server: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("SDK server on %s\n", server.baseUrl().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
