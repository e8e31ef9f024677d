#pragma once
// URLs for tests: every URL opened is recorded (nothing is started), and the schemes that have a
// handler are the ones the test declares.

#include "platform/app/UrlSystem.h"

#include <set>
#include <vector>

namespace platform {

class ScriptedUrlSystem : public UrlSystem {
public:
    static std::shared_ptr<ScriptedUrlSystem> install();

    void addHandler(const std::string& scheme) { handlers_.insert(scheme); }
    const std::vector<std::string>& opened() const { return opened_; }
    const std::vector<std::string>& asked() const { return asked_; }

    bool open(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }
    bool hasHandler(const std::string& scheme) override {
        asked_.push_back(scheme);
        return handlers_.count(scheme) != 0;
    }

private:
    std::set<std::string> handlers_;
    std::vector<std::string> opened_;
    std::vector<std::string> asked_;
};

} // namespace platform
