#pragma once
// A throw-away application environment for one test: a temporary main bundle folder and data
// folder, selected through environment overrides, with every singleton and cache dropped
// (ProcessScope::reset()) when it starts and when it ends. The folders are removed at the end.

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Value.h"
#include "platform/testkit/TempFolder.h"

#include <string>

namespace platform::testkit {

class TempAppEnvironment {
public:
    TempAppEnvironment();
    ~TempAppEnvironment();
    TempAppEnvironment(const TempAppEnvironment&) = delete;
    TempAppEnvironment& operator=(const TempAppEnvironment&) = delete;

    const std::string& root() const { return folder_.path(); }
    const std::string& bundlePath() const { return bundle_; }
    const std::string& dataPath() const { return data_; }

    // Writes a file into the bundle (relative path; parent folders are created); returns its path.
    std::string writeBundleFile(const std::string& relative, const std::string& contents);
    std::string writeBundlePlist(const std::string& relative, const Value& value,
                                 PropertyList::Format format = PropertyList::Format::Xml);
    std::string makeBundleFolder(const std::string& relative);
    // Writes "Settings.plist" into the bundle. Settings are read once per process: write them
    // before the first read, or start a new process (ProcessScope::reset()) after.
    std::string writeSettings(const platform::Dictionary& settings);

private:
    TempFolder folder_{"gh-app"}; // removed after the destructor has dropped the stores
    std::string bundle_;
    std::string data_;
};

} // namespace platform::testkit
