#pragma once
// The one convention for protocols with optional methods (delegates, data sources).
//
// A protocol is a class deriving from OptionalMethods whose optional methods are virtual with a
// default body that calls notImplemented() and returns the platform's default answer. An
// implementer overrides the methods it has; a test builds "a delegate that does not implement X"
// by not overriding X. A caller that must know whether the method exists uses callOptional(),
// which answers nothing for a missing delegate or a method that is not implemented.

#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

class OptionalMethods {
public:
    virtual ~OptionalMethods() = default;

protected:
    void notImplemented() const { missed_ = true; }

private:
    template <class D, class M, class... A> friend auto callOptional(D* delegate, M method, A&&... args);
    mutable bool missed_ = false;
};

// Calls delegate->*method(args...). For a method returning R: std::optional<R>, empty when the
// delegate is null or the method is not implemented. For a void method: whether it was implemented.
template <class D, class M, class... A> auto callOptional(D* delegate, M method, A&&... args) {
    using R = decltype((delegate->*method)(std::forward<A>(args)...));
    const OptionalMethods* base = delegate;
    if constexpr (std::is_void_v<R>) {
        if (!delegate)
            return false;
        const bool saved = base->missed_;
        base->missed_ = false;
        (delegate->*method)(std::forward<A>(args)...);
        const bool implemented = !base->missed_;
        base->missed_ = saved;
        return implemented;
    } else {
        if (!delegate)
            return std::optional<R>();
        const bool saved = base->missed_;
        base->missed_ = false;
        R result = (delegate->*method)(std::forward<A>(args)...);
        const bool implemented = !base->missed_;
        base->missed_ = saved;
        return implemented ? std::optional<R>(std::move(result)) : std::optional<R>();
    }
}

} // namespace platform
