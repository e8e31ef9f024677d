#pragma once
// A completion that reaches its receiver exactly once. Copies share one state: the first call
// goes through, later calls are ignored (and logged). When the last copy is dropped without a
// call, the receiver gets the fallback answer, so a page waiting on a panel never hangs.

#include "platform/foundation/Log.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace platform {

template <class... Args> class OnceCallback {
public:
    OnceCallback() = default;
    OnceCallback(std::string what, std::function<void(Args...)> receiver, Args... fallback)
        : state_(std::make_shared<State>(std::move(what), std::move(receiver), std::move(fallback)...)) {}

    void operator()(Args... args) const {
        if (state_)
            state_->deliver(std::move(args)...);
    }
    bool wasCalled() const { return state_ && state_->done; }
    explicit operator bool() const { return state_ != nullptr; }

private:
    struct State {
        std::string what;
        std::function<void(Args...)> receiver;
        std::tuple<Args...> fallback;
        bool done = false;

        State(std::string w, std::function<void(Args...)> r, Args... f)
            : what(std::move(w)), receiver(std::move(r)), fallback(std::move(f)...) {}
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        ~State() {
            if (!done) {
                log::write(what + ": completion dropped without a call; answering with the default");
                std::apply([this](Args... a) { deliver(std::move(a)...); }, std::move(fallback));
            }
        }
        void deliver(Args... args) {
            if (done) {
                log::write(what + ": completion called more than once; ignored");
                return;
            }
            done = true;
            auto r = std::move(receiver);
            receiver = nullptr;
            if (r)
                r(std::move(args)...);
        }
    };
    std::shared_ptr<State> state_;
};

using AlertCompletion = OnceCallback<>;
using ConfirmCompletion = OnceCallback<bool>;
using PromptCompletion = OnceCallback<std::optional<std::string>>;

} // namespace platform
