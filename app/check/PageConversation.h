#pragma once
// The conversation between the game page and the host, as the game screen logs it: each page
// message ("eventComplete  function=... params=...") and each callback ("CallbackFromIOS
// value=..."). While it lives it sees every log line of the process and passes each one on to the
// sink that was in force before (standard error), so nothing is lost. Thread-safe.

#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PageConversation {
public:
    static constexpr std::string_view kMessagePrefix = "eventComplete  function=";
    static constexpr std::string_view kCallbackPrefix = "CallbackFromIOS   value=";
    static constexpr std::string_view kAnswerPrefix = "CallbackFromIOS   Result=";

    PageConversation();
    ~PageConversation();
    PageConversation(const PageConversation&) = delete;
    PageConversation& operator=(const PageConversation&) = delete;

    // Every message and callback line so far, in order.
    std::vector<std::string> lines() const;
    // How many callbacks the page has been sent so far.
    std::size_t callbackCount() const;
    // How many callback scripts the page has run (or failed to run) so far.
    std::size_t answeredCount() const;
    // The first callback with this action from callback number `from` on, as its JSON object.
    std::optional<platform::Value> callback(std::string_view action, std::size_t from = 0) const;
    // Whether any log line so far contains the text.
    bool logContains(std::string_view text) const;
    // Called (on the logging thread) with each conversation line as it comes.
    void setListener(std::function<void(const std::string& line)> listener);

private:
    struct Shared {
        mutable std::mutex mutex;
        std::vector<std::string> log;
        std::vector<std::string> conversation;
        std::vector<platform::Value> callbacks;
        std::size_t answered = 0;
        std::function<void(const std::string&)> listener;
        platform::log::Sink next;
    };
    std::shared_ptr<Shared> shared_;
    platform::log::Sink previous_;
};
