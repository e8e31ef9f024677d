/*
 * Hooks the process's log sink and sorts each line by its prefix into lists that the query methods
 * read under one mutex. The sink's closure shares ownership of that state, so it stays valid for
 * as long as the sink is held anywhere.
 */
#include "app/check/PageConversation.h"

#include "platform/foundation/Json.h"

#include <cstdio>

PageConversation::PageConversation() : shared_(std::make_shared<Shared>()) {
    auto shared = shared_;
    previous_ = platform::log::setSink([shared](std::string_view line) {
        std::function<void(const std::string&)> listener;
        std::string kept(line);
        bool conversation = false;
        {
            // The lock covers only the bookkeeping. Passing the line on and calling the listener
            // happen after it is released, so a listener may call lines() or callback() without a
            // deadlock.
            std::lock_guard lock(shared->mutex);
            shared->log.push_back(kept);
            if (kept.rfind(kAnswerPrefix, 0) == 0)
                ++shared->answered;
            if (kept.rfind(kMessagePrefix, 0) == 0 || kept.rfind(kCallbackPrefix, 0) == 0) {
                conversation = true;
                shared->conversation.push_back(kept);
                listener = shared->listener;
                // Text that is not readable JSON still adds an empty Value, so callbackCount()
                // keeps matching the number of callback lines.
                if (kept.rfind(kCallbackPrefix, 0) == 0)
                    shared->callbacks.push_back(
                        platform::json::read(std::string_view(kept).substr(kCallbackPrefix.size()))
                            .value_or(platform::Value()));
            }
        }
        if (shared->next)
            shared->next(line);
        else
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        if (conversation && listener)
            listener(kept);
    });
    shared_->next = previous_;
}

PageConversation::~PageConversation() {
    // Puts back the sink found at construction, so nested conversations must end in reverse order.
    platform::log::setSink(previous_);
}

std::vector<std::string> PageConversation::lines() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->conversation;
}

std::size_t PageConversation::callbackCount() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->callbacks.size();
}

std::size_t PageConversation::answeredCount() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->answered;
}

// Callers take callbackCount() before they act and pass it as `from`: with 3 callbacks so far, the
// search starts at index 3, the fourth, and skips older ones with the same action.
std::optional<platform::Value> PageConversation::callback(std::string_view action, std::size_t from) const {
    std::lock_guard lock(shared_->mutex);
    for (std::size_t i = from; i < shared_->callbacks.size(); ++i) {
        const auto* found = shared_->callbacks[i].find("action");
        if (found && found->isText() && found->asText() == action)
            return shared_->callbacks[i];
    }
    return std::nullopt;
}

bool PageConversation::logContains(std::string_view text) const {
    std::lock_guard lock(shared_->mutex);
    for (const auto& line : shared_->log)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

void PageConversation::setListener(std::function<void(const std::string& line)> listener) {
    std::lock_guard lock(shared_->mutex);
    shared_->listener = std::move(listener);
}
