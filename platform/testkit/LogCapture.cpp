/*
 * Diverts log output into a shared buffer for as long as the object lives, then hands the log back
 * to the sink it replaced. The sink holds its own reference to the buffer, not to the object.
 * Reads go through lines(), which copies under the lock, so the searches scan their copy without
 * holding up threads that log.
 */
#include "platform/testkit/LogCapture.h"

namespace platform::testkit {

LogCapture::LogCapture() : lines_(std::make_shared<Lines>()) {
    previous_ = log::setSink([lines = lines_](std::string_view line) {
        std::lock_guard lock(lines->mutex);
        lines->lines.emplace_back(line);
    });
}

LogCapture::~LogCapture() {
    log::setSink(std::move(previous_));
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(lines_->mutex);
    return lines_->lines;
}

std::string LogCapture::text() const {
    std::string all;
    for (const auto& line : lines()) {
        all += line;
        all += '\n';
    }
    return all;
}

// An empty text matches as soon as one line exists.
bool LogCapture::contains(std::string_view text) const {
    for (const auto& line : lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

::testing::AssertionResult LogCapture::never(std::string_view text) const {
    for (const auto& line : lines())
        if (line.find(text) != std::string::npos)
            return ::testing::AssertionFailure() << "the log holds \"" << text << "\" in the line: " << line;
    return ::testing::AssertionSuccess();
}

void LogCapture::clear() {
    std::lock_guard lock(lines_->mutex);
    lines_->lines.clear();
}

} // namespace platform::testkit
