#pragma once
// The stand-in host of the game page: the files of one folder (by default the sample game page of
// this repository) served on 127.0.0.1 by the shared loopback server, "/" being its index.html.
// GET and HEAD only; the query of the start address (kt_pf=...) is not read.

#include "servers/base/LoopbackHttpServer.h"

#include <string>

namespace servers {

class GamePageServer {
public:
    // The sample game page's folder in the source tree.
    static std::string sampleSite();

    explicit GamePageServer(std::string siteFolder = sampleSite());

    // 0 picks a free port; false (reason in the log) when the port cannot be bound.
    bool start(int port = 0);
    void stop();
    int port() const { return http_.port(); }
    std::string baseUrl() const { return http_.baseUrl(); }
    const std::string& siteFolder() const { return site_; }

    // One line per request; set before start().
    void setLog(LoopbackHttpServer::Log log) { http_.setLog(std::move(log)); }
    LoopbackHttpServer& http() { return http_; }

private:
    std::string site_;
    LoopbackHttpServer http_;
};

} // namespace servers
