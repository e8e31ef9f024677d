#pragma once
// The running program's way to the desktop for other applications' URLs, inside a test's
// PrivateDesktop: "xdg-open URL" and the handler query run with the private desktop's environment.
// The product's DesktopUrlSystem spawns the same xdg-open, but with this process's real
// environment, whose desktop knows nothing of the programs a test registers. Each xdg-open is
// kept as a RunningProgram until the object goes (ending any that still run).

#include "platform/app/UrlSystem.h"
#include "platform/testkit/PrivateDesktop.h"
#include "platform/testkit/RunningProgram.h"

#include <memory>
#include <string>
#include <vector>

namespace realhttp {

class PrivateDesktopUrls : public platform::UrlSystem {
public:
    explicit PrivateDesktopUrls(const platform::testkit::PrivateDesktop& desktop) : desktop_(desktop) {}

    bool open(const std::string& url) override {
        if (url.empty() || url[0] == '-')
            return false;
        opening_.push_back(std::make_unique<platform::testkit::RunningProgram>(
            std::vector<std::string>{"xdg-open", url}, desktop_.programEnvironment()));
        return opening_.back()->started();
    }
    bool hasHandler(const std::string& scheme) override { return !desktop_.handlerOf(scheme).empty(); }

    // Waits for every xdg-open started so far to end; false when one is still running at the limit.
    bool waitForOpeners() {
        bool ended = true;
        for (const auto& program : opening_)
            ended = program->waitForExit().has_value() && ended;
        return ended;
    }

private:
    const platform::testkit::PrivateDesktop& desktop_;
    std::vector<std::unique_ptr<platform::testkit::RunningProgram>> opening_;
};

} // namespace realhttp
