#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end of
// its scope.

#include <string>

namespace platform::testkit {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "gh-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace platform::testkit
