#pragma once
// Captures every log line written while it lives (and nothing goes to standard error meanwhile);
// restores the previous sink when it goes. Thread-safe: lines may come from any thread.

#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform::testkit {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Every line, each followed by "\n".
    std::string text() const;
    // Whether some line contains the text.
    bool contains(std::string_view text) const;
    // For EXPECT_TRUE: fails, naming the offending line, when any line contains the text.
    ::testing::AssertionResult never(std::string_view text) const;
    void clear();

private:
    struct Lines {
        std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<Lines> lines_;
    platform::log::Sink previous_;
};

} // namespace platform::testkit
