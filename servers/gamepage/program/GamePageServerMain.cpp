// The stand-in game-page host as a program: serves the game page on 127.0.0.1 until SIGINT or
// SIGTERM.
//
//   game_page_server [--port N] [--site DIR]
//
//   --port: 0 (the default) picks a free port.
//   --site: the folder to serve; default the sample game page of this repository.
//
// Once it listens it prints one line "Game page on http://127.0.0.1:<port>/" on standard output;
// one line per request goes to standard error.

#include "servers/base/ServerProgram.h"
#include "servers/gamepage/GamePageServer.h"

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    servers::ServerProgram program("game_page_server");
    std::string site = servers::GamePageServer::sampleSite();
    program.addFlag("--site", "DIR", [&](const std::string& v) {
        site = v;
        return std::filesystem::is_directory(v);
    });
    if (!program.parse(argc, argv))
        return 2;

    servers::ServerProgram::blockStopSignals();
    servers::GamePageServer server(site);
    server.setLog(program.logger());
    return program.serve(server, program.port().value_or(0), "Game page");
}
