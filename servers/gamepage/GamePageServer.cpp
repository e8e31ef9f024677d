/*
 * Serves one site folder at the root of a loopback HTTP server, with the route registered at
 * construction, before start().
 */
#include "servers/gamepage/GamePageServer.h"

namespace servers {

std::string GamePageServer::sampleSite() {
    return GH_GAMEPAGE_SITE;
}

GamePageServer::GamePageServer(std::string siteFolder) : site_(std::move(siteFolder)) {
    http_.serveFolder("/", site_);
}

bool GamePageServer::start(int port) {
    return http_.start(port);
}

void GamePageServer::stop() {
    http_.stop();
}

} // namespace servers
