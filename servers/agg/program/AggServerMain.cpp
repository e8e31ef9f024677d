// The stand-in aggregation server as a program: serves on 127.0.0.1 until SIGINT or SIGTERM.
//
//   agg_server [--port N] [--database FILE] [--settings FILE] [--bundle DIR]
//              [--notice-type 1|2|3] [--notice-title TEXT] [--notice-content TEXT]
//              [--notice-url URL] [--notice-link-text TEXT] [--notice-link-url URL]
//
//   --port: default the port of the "AggregationServerBaseURL" setting; 0 picks one.
//   --database: the SQLite file (0600) that keeps accounts, roles and orders between runs;
//     without it the state lives in memory only.
//   --settings: the settings property list (Settings.plist format): "AggregationServerBaseURL",
//     "AggregationSignKey", "AggregationPlatformId".
//   --notice-*: the launch notice /init hands out (see servers/agg/AggNotice.h); without a title
//     there is none.
//
// Once it listens it prints one line "Aggregation server on http://127.0.0.1:<port>/" on
// standard output; everything else (requests, sign checks, refusals) goes to standard error.

#include "servers/agg/AggServices.h"
#include "servers/base/ServerProgram.h"

#include "platform/foundation/Settings.h"

#include <string>

int main(int argc, char** argv) {
    servers::ServerProgram program("agg_server");
    servers::AggNotice notice;
    auto text = [](std::string& into) {
        return [&into](const std::string& v) {
            into = v;
            return true;
        };
    };
    program.addFlag("--notice-type", "1|2|3", [&](const std::string& v) {
        notice.type = v;
        return !v.empty();
    });
    program.addFlag("--notice-title", "TEXT", text(notice.title));
    program.addFlag("--notice-content", "TEXT", text(notice.content));
    program.addFlag("--notice-url", "URL", text(notice.url));
    program.addFlag("--notice-link-text", "TEXT", text(notice.linkText));
    program.addFlag("--notice-link-url", "URL", text(notice.linkUrl));
    if (!program.parse(argc, argv))
        return 2;

    const int port = program.portOrSetting("AggregationServerBaseURL");

    servers::ServerProgram::blockStopSignals(); // every thread started from here inherits the mask

    servers::LoopbackHttpServer server;
    server.setLog(program.logger());
    servers::AggServicesOptions options;
    options.databasePath = program.databasePath();
    options.log = program.logger();
    options.signKey = platform::Settings::text("AggregationSignKey").value_or("");
    options.platformId = platform::Settings::text("AggregationPlatformId").value_or("");
    if (!notice.title.empty())
        options.notice = notice;
    if (options.signKey.empty())
        program.log("the setting AggregationSignKey is missing: role reports and orders are refused");
    std::string error;
    auto services = servers::AggServices::install(server, options, &error); // outlives server.stop()
    if (!services) {
        program.log(error);
        return 1;
    }
    return program.serve(server, port, "Aggregation server");
}
