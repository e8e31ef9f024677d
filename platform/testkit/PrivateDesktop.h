#pragma once
// A private desktop for one test: its own XDG data and config folders (in a TempFolder), so the
// desktop entries a test registers and the URL handlers that xdg-mime and xdg-open find are the
// test's alone. In this process the data folder is overridden for SchemeRegistration; programs
// started with programEnvironment() see the same folders, no desktop session (xdg-open works in
// its generic way) and BROWSER=false, so a scheme without a handler fails instead of reaching a
// browser.

#include "platform/testkit/RunningProgram.h"
#include "platform/testkit/TempFolder.h"

#include <string>
#include <vector>

namespace platform::testkit {

class PrivateDesktop {
public:
    PrivateDesktop();
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    const std::string& dataHome() const { return data_; }
    const std::string& configHome() const { return config_; }
    RunningProgram::Environment programEnvironment() const;

    // Runs `program --register-schemes arguments...` (the host and the wallet stand-in both take
    // it) in this desktop; true when it exits with 0.
    bool registerProgram(const std::string& program, const std::vector<std::string>& arguments = {}) const;
    // What `xdg-mime query default x-scheme-handler/<scheme>` answers here ("" for none).
    std::string handlerOf(const std::string& scheme) const;

private:
    TempFolder folder_{"gh-desktop"};
    std::string data_;
    std::string config_;
};

} // namespace platform::testkit
